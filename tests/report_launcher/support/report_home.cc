/*
 * Builds a disposable workstation tree for the launcher's tests and runs the launcher inside it.
 * The constructor lays down the program, its screen definition, the data root and the sign-on
 * folder setting, and the install methods add test libraries. Launch then writes the dialog
 * script, starts the process under the chosen parent and joins its result with the transcript.
 * Runs of one object share the tree, so what one run leaves behind is there for the next.
 */
#include "tests/report_launcher/support/report_home.h"

#include <filesystem>

#include "common/signon_channel/channel_server.h"
#include "tests/launcher/support/scripts.h"
#include "tests/support/process_run.h"
#include "tests/support/text_files.h"

namespace qv::report_test {
namespace fs = std::filesystem;

namespace {

const char* const kReportLibraries[] = {
    "QVMAP05", "QVMAP01", "QVMAP03", "QVMAP04", "QVMAP06", "QVMAP10", "QVMAP11",
    "QVMAP12", "QVMAP14", "QVMAP13", "QVMAP21", "QVMAP02", "QVMAP07", "QVMAP08",
    "QVMAP20", "QVMAP22", "QVMAP23", "QVMAP24", "QVMAP19", "QVMAP18", "QVMAP25"};

}  // namespace

fs::path ReportPrograms() { return QV_REPORT_PROGRAMS_DIR; }

ReportHome::ReportHome() {
  Install("QVMAP00");
  Install("QVMAP00.qvf");
  PutDataRoot("C:\r\n");
  Set("QV_SIGNON_DIR", Host("run").string());
}

void ReportHome::InstallReportLibraries(const std::vector<std::string>& names) const {
  for (const std::string& name : names) Install(name + ".so", ReportPrograms());
}

void ReportHome::InstallAllReportLibraries() const {
  InstallReportLibraries(std::vector<std::string>(std::begin(kReportLibraries),
                                                  std::end(kReportLibraries)));
}

void ReportHome::PutDataRoot(std::string_view bytes) const { Write("C/QV/PRG/QVMAN.INI", bytes); }

void ReportHome::RemoveDataRoot() const { fs::remove(Host("C/QV/PRG/QVMAN.INI")); }

launcher_test::RunResult ReportHome::Launch(std::string_view argument, std::string_view signed_on,
                                            std::string_view script,
                                            const std::vector<std::string>& settings,
                                            Parent parent) const {
  const std::string r = root().string();
  const fs::path transcript = Host("transcript.txt");
  Write("script.txt", script);
  // Without this, a launcher that ends before writing a transcript would seem to have produced the
  // one of an earlier Launch.
  fs::remove(transcript);
  std::vector<std::string> all(settings.begin(), settings.end());
  for (const std::string& s :
       {"QV_HOME=" + r, "QV_SIGNON_DIR=" + r + "/run", "QV_TEST_CALL_LOG=" + r + "/calls.txt",
        "QV_TEST_LAUNCHER_LOG=" + r + "/launchers.txt",
        "QV_DIALOG_SCRIPT=" + Host("script.txt").string(),
        "QV_TRANSCRIPT=" + transcript.string()}) {
    all.push_back(s);
  }
  std::vector<std::string> argv = {Host("C/QV/PRG/QVMAP00").string(), std::string(argument)};
  if (parent == Parent::kMainProgram) {
    Install("main_stand_in", ReportPrograms());
    // The rename replaces a QVMAN00 already in place, so Launch can be repeated on one home.
    fs::rename(Host("C/QV/PRG/main_stand_in"), Host("C/QV/PRG/QVMAN00"));
    // The command becomes QVMAN00, user, QVMAP00, argument.
    argv.insert(argv.begin(), {Host("C/QV/PRG/QVMAN00").string(), std::string(signed_on)});
  }

  // Declared outside the branch so that it outlives the launched process; it stays unstarted for
  // kMainProgram and kNone.
  signon::ChannelServer server;
  if (parent == Parent::kUnregistered || parent == Parent::kFakeMain) {
    server.Start();
    std::string user10(signed_on);
    // "TESTE" gains five blanks; a longer name is cut to ten.
    user10.resize(10, ' ');
    server.SetSignedOnUser(user10.data());
  }
  const testing::Starter start = [&](const std::function<pid_t()>& spawn) {
    if (parent == Parent::kFakeMain) {
      server.StartAsker(spawn);
    } else {
      spawn();
    }
  };
  launcher_test::RunResult result;
  static_cast<testing::ProcessResult&>(result) = testing::RunProcess(argv, all, root(), start);
  result.transcript = testing::ReadHostFile(transcript);
  return result;
}

std::string ReportMenu(char letter) {
  return "expect SHOW-GERAL\n  check TIPO 1\n  action " + std::string(1, letter) + "\n";
}

std::string ReportRefusal(const std::string& message) {
  return "expect SHOW-GERAL\n  check TIPO X\n  message " + launcher_test::Quote(message) + "\n";
}

}  // namespace qv::report_test
