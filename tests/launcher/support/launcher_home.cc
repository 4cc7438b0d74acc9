#include "tests/launcher/support/launcher_home.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "common/passwords/passwords.h"
#include "common/records/menu_user_record.h"
#include "common/records/report_user_record.h"

extern char** environ;

namespace qv::launcher_test {
namespace fs = std::filesystem;

namespace {

const char* const kPrgFiles[] = {
    "QVMAN00",   "QVMAN00.qvf", "libQVPLATFORM.so", "libQVCOMMON.so", "QVTASK.so",
    "QVMANSC.so", "QVMANAS.so", "QVMANPS.so",       "TAB01.INI",      "TAB02.INI",
    "TAB03.INI", "TAB04.INI",   "TAB05.INI",        "QV.BMP",         "QV.DLL",
    "QV.ICN",    "QV.RC",       "QV.RES",           "VERDE.BMP",      "VERMELHO.BMP"};

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> Lines(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The quoted value after `key` ("message=\"...\""), escapes undone.
bool QuotedAfter(const std::string& line, const std::string& key, std::string* value) {
  const std::size_t at = line.find(" " + key + "=\"");
  if (at == std::string::npos) return false;
  value->clear();
  for (std::size_t i = at + key.size() + 3; i < line.size(); ++i) {
    if (line[i] == '\\' && i + 1 < line.size()) {
      value->push_back(line[++i]);
    } else if (line[i] == '"') {
      return true;
    } else {
      value->push_back(line[i]);
    }
  }
  return true;
}

std::vector<FormLine> ParseTranscript(const std::vector<std::string>& lines) {
  std::vector<FormLine> forms;
  for (const std::string& line : lines) {
    FormLine f;
    f.raw = line;
    std::istringstream words(line);
    std::string program;
    words >> program >> f.procedure;
    QuotedAfter(line, "message", &f.message);
    QuotedAfter(line, "action", &f.action);
    f.failed = line.find(" error=") != std::string::npos;
    forms.push_back(f);
  }
  return forms;
}

std::string Padded(std::string_view s, std::size_t n) {
  std::string out(s);
  out.resize(n, ' ');
  return out;
}

void AddRecord(const fs::path& file, const rf::FileDescriptor& d, const std::string& record) {
  rf::RecordFile f(d);
  f.set_path(file.string());
  f.Open(rf::OpenMode::kUpdate);
  f.SetRecord(record);
  f.Write();
  f.Close();
}

std::string ReadRecord(const fs::path& file, const rf::FileDescriptor& d, std::string_view user) {
  if (!fs::exists(file)) return "";
  rf::RecordFile f(d);
  f.set_path(file.string());
  if (!f.Open(rf::OpenMode::kInput).ok()) return "";
  f.SetRecord(Padded(user, 10));
  const bool found = f.ReadKey().ok();
  std::string rec = found ? std::string(f.record_view()) : "";
  f.Close();
  return rec;
}

std::vector<std::string> ReadAll(const fs::path& file, const rf::FileDescriptor& d) {
  std::vector<std::string> all;
  if (!fs::exists(file)) return all;
  rf::RecordFile f(d);
  f.set_path(file.string());
  if (!f.Open(rf::OpenMode::kInput).ok()) return all;
  while (f.ReadNext().ok()) all.emplace_back(f.record_view());
  f.Close();
  return all;
}

}  // namespace

fs::path BuildPrg() { return QV_TEST_PRG_DIR; }
fs::path TestPrograms() { return QV_TEST_PROGRAMS_DIR; }

std::string RunResult::Describe() const {
  return "exit code " + std::to_string(exit_code) + "\n--- stdout\n" + out + "--- stderr\n" +
         err + "--- transcript\n" + transcript;
}

std::string StoredPassword(std::string_view user, std::string_view digits) {
  const std::string user10 = Padded(user, 10);
  std::string typed(10 - digits.size(), '0');
  typed += digits;
  std::string stored(10, ' ');
  qv::passwords::EncodePassword(user10.data(), typed.data(), stored.data());
  return stored;
}

LauncherHome::LauncherHome() {
  std::string tmpl = (fs::temp_directory_path() / "qv-launcher-XXXXXX").string();
  root_ = ::mkdtemp(tmpl.data());
  const fs::path prg = root_ / "C/QV/PRG";
  fs::create_directories(prg);
  fs::create_directories(root_ / "C/QV/DTA");
  for (const char* name : kPrgFiles) fs::copy_file(BuildPrg() / name, prg / name);
}

LauncherHome::~LauncherHome() {
  // A test launcher still waiting ends once its hold file is gone.
  std::error_code ec;
  fs::remove(root_ / "hold", ec);
  fs::remove_all(root_, ec);
}

void LauncherHome::Write(std::string_view relative, std::string_view bytes) const {
  const fs::path p = root_ / relative;
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

std::string LauncherHome::Read(std::string_view relative) const { return Slurp(root_ / relative); }

bool LauncherHome::Exists(std::string_view relative) const { return fs::exists(root_ / relative); }

void LauncherHome::InstallRecorders(const std::vector<std::string>& names) const {
  for (const std::string& name : names) {
    fs::copy_file(TestPrograms() / (name + ".so"), root_ / "C/QV/PRG" / (name + ".so"),
                  fs::copy_options::overwrite_existing);
  }
}

void LauncherHome::InstallLauncher() const {
  fs::copy_file(TestPrograms() / "QVMAP00", root_ / "C/QV/PRG/QVMAP00",
                fs::copy_options::overwrite_existing);
}

void LauncherHome::AddMenuUser(std::string_view user, std::string_view password,
                               std::string_view rights) const {
  AddRecord(root_ / "C/QV/DTA/QVMAN00.DTA", qv::records::menu_user::Descriptor(),
            Padded(user, 10) + std::string(password) + std::string(rights));
}

void LauncherHome::AddReportUser(std::string_view user, std::string_view password,
                                 std::string_view rights) const {
  AddRecord(root_ / "C/QV/DTA/QVMAP00.DTA", qv::records::report_user::Descriptor(),
            Padded(user, 10) + std::string(password) + std::string(rights));
}

std::string LauncherHome::MenuUser(std::string_view user) const {
  return ReadRecord(root_ / "C/QV/DTA/QVMAN00.DTA", qv::records::menu_user::Descriptor(), user);
}

std::string LauncherHome::ReportUser(std::string_view user) const {
  return ReadRecord(root_ / "C/QV/DTA/QVMAP00.DTA", qv::records::report_user::Descriptor(),
                    user);
}

std::vector<std::string> LauncherHome::MenuUsers() const {
  return ReadAll(root_ / "C/QV/DTA/QVMAN00.DTA", qv::records::menu_user::Descriptor());
}

std::vector<std::string> LauncherHome::ReportUsers() const {
  return ReadAll(root_ / "C/QV/DTA/QVMAP00.DTA", qv::records::report_user::Descriptor());
}

RunResult LauncherHome::Run(std::string_view script,
                            const std::vector<std::string>& settings) const {
  return RunProgram((root_ / "C/QV/PRG/QVMAN00").string(), script, settings);
}

RunResult LauncherHome::RunProgram(const std::string& program, std::string_view script,
                                   const std::vector<std::string>& settings) const {
  const fs::path script_file = root_ / "script.txt";
  const fs::path transcript = root_ / "transcript.txt";
  std::ofstream(script_file, std::ios::binary) << script;
  fs::remove(transcript);

  // The settings given come first (the first of two equal names wins), then
  // the workstation's, then the environment without any QV_ setting of its
  // own.
  std::vector<std::string> env(settings.begin(), settings.end());
  const std::string r = root_.string();
  for (const std::string& s :
       {"QV_HOME=" + r, "QV_DIALOG_SCRIPT=" + script_file.string(),
        "QV_TRANSCRIPT=" + transcript.string(), "QV_SIGNON_DIR=" + r + "/run",
        "QV_TEST_CALL_LOG=" + r + "/calls.txt", "QV_TEST_LAUNCHER_LOG=" + r + "/launchers.txt",
        std::string("QV_TODAY=20240315"), std::string("QV_TIME=120000")}) {
    env.push_back(s);
  }
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::string_view(*e).substr(0, 3) != "QV_") env.emplace_back(*e);
  }
  std::vector<char*> envp;
  for (std::string& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);

  const std::string out_file = r + "/stdout.txt";
  const std::string err_file = r + "/stderr.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&actions, r.c_str());
  std::string prog = program;
  char* argv[] = {prog.data(), nullptr};
  pid_t pid = 0;
  RunResult result;
  if (::posix_spawn(&pid, prog.c_str(), &actions, nullptr, argv, envp.data()) == 0) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  result.out = Slurp(out_file);
  result.err = Slurp(err_file);
  result.transcript = Slurp(transcript);
  result.forms = ParseTranscript(Lines(transcript));
  return result;
}

std::vector<std::string> LauncherHome::Calls() const { return Lines(root_ / "calls.txt"); }

std::vector<std::string> LauncherHome::LauncherLines(std::size_t n) const {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  std::vector<std::string> lines = Lines(root_ / "launchers.txt");
  while (lines.size() < n && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    lines = Lines(root_ / "launchers.txt");
  }
  return lines;
}

}  // namespace qv::launcher_test
