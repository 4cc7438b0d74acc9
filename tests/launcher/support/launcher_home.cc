/*
 * Builds a workstation tree for one test, runs the main program in it and reads back what the run
 * left behind. The constructor lays out the programs and data folders; the Install and Add methods
 * and PutConfig then change that state, so they have to be called before Run. Run hands over to
 * RunProgram, which points the log settings into the tree and splits the transcript into form
 * lines. Calls and LauncherLines read those logs afterwards, while the user methods read the
 * record files directly.
 */
#include "tests/launcher/support/launcher_home.h"

#include "platform/sys/files.h"

#include <chrono>
#include <sstream>
#include <thread>

#include "common/passwords/passwords.h"
#include "common/records/menu_user_record.h"
#include "common/records/report_user_record.h"
#include "tests/support/test_records.h"
#include "tests/support/text_files.h"

namespace qv::launcher_test {
namespace fs = std::filesystem;

namespace {

// QVMANSC.so is left out because the constructor takes it from the test programs;
// InstallSetupLibrary puts the real one in its place.
const char* const kPrgFiles[] = {
    "QVMAN00",   "QVMAN00.qvf", "libQVPLATFORM.so", "libQVCOMMON.so", "QVTASK.so",
    "QVMANAS.so", "QVMANPS.so",       "TAB01.INI",      "TAB02.INI",
    "TAB03.INI", "TAB04.INI",   "TAB05.INI",        "QV.BMP",         "QV.DLL",
    "QV.ICN",    "QV.RC",       "QV.RES",           "VERDE.BMP",      "VERMELHO.BMP"};

// Both paths assume the data root C:. A test that sets another root in QVMAN.INI has to look at
// the files there itself, as the user methods read only these two.
constexpr char kMenuUsers[] = "C/QV/DTA/QVMAN00.DTA";
constexpr char kReportUsers[] = "C/QV/DTA/QVMAP00.DTA";

// The quoted value after `key` ("message=\"...\""), escapes undone.
bool QuotedAfter(const std::string& line, const std::string& key, std::string* value) {
  // The leading blank keeps the key from matching the tail of a longer word. It is also why the
  // value starts at key.size() + 3: for message, 7 + 3 skips the blank, the key, the equals sign
  // and the quote.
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

// Gives one entry per line, in order. A key that is not on the line leaves its field empty, so an
// empty message and a missing one look the same here; raw keeps the line for telling them apart.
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

// Also cuts: a text longer than n loses its end, so the result has exactly n characters.
std::string Padded(std::string_view s, std::size_t n) {
  std::string out(s);
  out.resize(n, ' ');
  return out;
}

// Returns an empty string in three cases: no file, a file that does not open, and a user who is
// not on file.
std::string ReadRecord(const fs::path& file, const rf::FileDescriptor& d, std::string_view user) {
  rf::RecordFile f(d);
  f.set_path(file.string());
  // The programs' existence check, which knows the files on a server.
  if (qv::sys::FileExists(file.string()) != 0) return "";
  if (!f.Open(rf::OpenMode::kInput).ok()) return "";
  f.SetRecord(Padded(user, 10));
  const bool found = f.ReadKey().ok();
  // The record is copied out of the record area before the file is closed.
  std::string rec = found ? std::string(f.record_view()) : "";
  f.Close();
  return rec;
}

}  // namespace

fs::path TestPrograms() { return QV_TEST_PROGRAMS_DIR; }

std::string RunResult::Describe() const {
  return "exit code " + std::to_string(exit_code) + "\n--- stdout\n" + out + "--- stderr\n" +
         err + "--- transcript\n" + transcript;
}

// The digits are filled with zeros on the left, so 1234 is encoded as 0000001234; more than ten
// digits are not allowed. The user name goes into the encoding, so the result belongs with that
// user's record.
std::string StoredPassword(std::string_view user, std::string_view digits) {
  const std::string user10 = Padded(user, 10);
  std::string typed(10 - digits.size(), '0');
  typed += digits;
  std::string stored(10, ' ');
  qv::passwords::EncodePassword(user10.data(), typed.data(), stored.data());
  return stored;
}

LauncherHome::LauncherHome() : TempWorkstation("launcher", {"C/QV/PRG", "C/QV/DTA"}) {
  for (const char* name : kPrgFiles) Install(name);
  Install("QVMANSC.so", TestPrograms());
}

// Has to follow the constructor, whose QVMANSC.so it replaces under the same name.
void LauncherHome::InstallSetupLibrary() const {
  for (const char* name : {"QVMANSC.so", "QVMANSC.qvf", "UNRAR", "F0000000.BMP"}) Install(name);
}

LauncherHome::~LauncherHome() {
  // A test launcher still waiting ends once its hold file is gone.
  std::error_code ec;
  // The error_code form does not throw when the removal fails, which matters inside a destructor.
  fs::remove(Host("hold"), ec);
}

void LauncherHome::InstallRecorders(const std::vector<std::string>& names) const {
  for (const std::string& name : names) Install(name + ".so", TestPrograms());
}

// Takes no .so ending, since the report launcher is a program of its own and not a library.
void LauncherHome::InstallLauncher() const { Install("QVMAP00", TestPrograms()); }

// The password goes in as it stands, so it must already be the ten characters from StoredPassword
// or kUnset; any other length would shift the rights behind it.
void LauncherHome::AddMenuUser(std::string_view user, std::string_view password,
                               std::string_view rights) const {
  qv::testing::PutRecords(qv::records::menu_user::Descriptor(), Host(kMenuUsers).string(),
                          {Padded(user, 10) + std::string(password) + std::string(rights)});
}

void LauncherHome::AddReportUser(std::string_view user, std::string_view password,
                                 std::string_view rights) const {
  qv::testing::PutRecords(qv::records::report_user::Descriptor(), Host(kReportUsers).string(),
                          {Padded(user, 10) + std::string(password) + std::string(rights)});
}

void LauncherHome::PutConfig(const std::string& factor, int record_number) const {
  rf::FileDescriptor d;
  d.organization = rf::Organization::kRelative;
  // 28 is the sum of the leading 10 digits, the factor of 10 and the date of 8, so the factor must
  // have exactly ten digits.
  d.record_length = 28;
  d.has_status_item = false;
  rf::RecordFile f(d);
  f.set_path(Host("C/QV/PRG/QVMAN.DTA").string());
  f.Open(rf::OpenMode::kOutput, rf::LockMode::kAutomatic);
  f.SetRecord("0001000002" + factor + "20240301");
  // Passing 2 writes the record at number 2 and leaves number 1 empty, which the value factor test
  // uses for its case without record 1.
  f.set_relative_key(record_number);
  f.Write();
  f.Close();
}

std::string LauncherHome::MenuUser(std::string_view user) const {
  return ReadRecord(Host(kMenuUsers), qv::records::menu_user::Descriptor(), user);
}

std::string LauncherHome::ReportUser(std::string_view user) const {
  return ReadRecord(Host(kReportUsers), qv::records::report_user::Descriptor(), user);
}

std::vector<std::string> LauncherHome::MenuUsers() const {
  return qv::testing::ReadRecords(qv::records::menu_user::Descriptor(), Host(kMenuUsers).string());
}

std::vector<std::string> LauncherHome::ReportUsers() const {
  return qv::testing::ReadRecords(qv::records::report_user::Descriptor(),
                                  Host(kReportUsers).string());
}

RunResult LauncherHome::Run(std::string_view script,
                            const std::vector<std::string>& settings) const {
  return RunProgram(Host("C/QV/PRG/QVMAN00").string(), script, settings);
}

RunResult LauncherHome::RunProgram(const std::string& program, std::string_view script,
                                   const std::vector<std::string>& settings) const {
  // The settings given come first (the first of two equal names wins), then
  // the workstation's.
  std::vector<std::string> all(settings.begin(), settings.end());
  const std::string r = root().string();
  // Date and time are fixed so that runs repeat exactly; a test can pass its own QV_TODAY or
  // QV_TIME, which then comes first. The logs lie under the root, so each workstation has its own.
  for (const std::string& s :
       {"QV_SIGNON_DIR=" + r + "/run", "QV_TEST_CALL_LOG=" + r + "/calls.txt",
        "QV_TEST_LAUNCHER_LOG=" + r + "/launchers.txt", std::string("QV_TODAY=20240315"),
        std::string("QV_TIME=120000")}) {
    all.push_back(s);
  }
  RunResult result;
  // Assigns only the base part of the result; forms is filled from the transcript on the next
  // line.
  static_cast<qv::testing::ProcessResult&>(result) = RunWithScript({program}, script, all);
  result.forms = ParseTranscript(qv::testing::Lines(result.transcript));
  return result;
}

std::vector<std::string> LauncherHome::Calls() const {
  return qv::testing::Lines(Read("calls.txt"));
}

// Returns whatever lines are there when the time is up, possibly fewer than n, so the caller still
// has to check the count.
std::vector<std::string> LauncherHome::LauncherLines(std::size_t n) const {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  std::vector<std::string> lines = qv::testing::Lines(Read("launchers.txt"));
  while (lines.size() < n && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    lines = qv::testing::Lines(Read("launchers.txt"));
  }
  return lines;
}

}  // namespace qv::launcher_test
