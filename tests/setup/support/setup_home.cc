/*
 * Gives a set-up test its workstation: installs the program files, fixes the clock, prepares the
 * configuration and reads back what a run left. A test first writes the state it wants, then calls
 * Run, then looks at the record, log, transcript or file errors. The file errors sit in one list
 * for the whole process, which the constructor empties and the record-file library's error handler
 * fills until the destructor removes that handler. Two homes alive at once would therefore share
 * the list.
 */
#include "tests/setup/support/setup_home.h"

#include <cstdlib>

#include "common/records/local_config_record.h"
#include "platform/loader/loader.h"
#include "platform/recfile/recfile.h"
#include "platform/sys/text.h"
#include "tests/support/text_files.h"

namespace qvmansc::testing {
namespace {

std::vector<std::string>& TheFileErrors() {
  static std::vector<std::string> errors;
  return errors;
}

}  // namespace

// Backslashes are doubled within the quoted text, so C:\QV is written as C:\\QV.
std::string PathAnswer(const std::string& path) {
  std::string quoted;
  for (char c : path) quoted += c == '\\' ? std::string("\\\\") : std::string(1, c);
  return "expect CAMINHO\n  set CAMINHO \"" + quoted + "\"\n  action 0\n";
}

std::string W(std::string_view utf8) { return qv::sys::FromUtf8(utf8); }

std::string LogLine(std::string_view utf8) {
  std::string line = W(utf8);
  // Padding comes after the conversion, so the 80 counts Windows-1252 bytes: an accented letter
  // takes one, not two. A longer message is cut to 80.
  line.resize(80, ' ');
  return line;
}

SetupHome::SetupHome(std::initializer_list<std::string_view> folders)
    : TempWorkstation("setup", folders) {
  FixClock(kToday, "083000");
  TheFileErrors().clear();
  qv::rf::SetErrorReport([](const qv::rf::RecordFile& file, qv::rf::Status status) {
    TheFileErrors().push_back(file.descriptor().select_name + " " + status.text());
  });
  for (const char* name : {"QVMANSC.so", "QVMANSC.qvf", "UNRAR", "F0000000.BMP",
                           "libQVPLATFORM.so"}) {
    Install(name);
  }
}

// An empty handler ends the recording, so later file errors do not land in the list of a finished
// test.
SetupHome::~SetupHome() { qv::rf::SetErrorReport({}); }

char SetupHome::Run(std::string_view script) {
  UseScript(script);
  // The X shows whether the program set the flag at all, since a run left to itself would return
  // it unchanged.
  char flag = 'X';
  qv::loader::CallProgram("C:\\QV\\PRG\\QVMANSC.DLL", {{&flag, 1}});
  return flag;
}

void SetupHome::PutDataRoot(const char* line) const {
  Write("C/QV/PRG/QVMAN.INI", line ? std::string(line) + "\r\n" : "");
}

// The file is opened for output even when record is null, so the result is a file without record 1
// rather than no file.
void SetupHome::PutConfig(const char* record) const {
  qv::rf::RecordFile f(qv::records::local_config::Descriptor());
  f.set_path(Host("C/QV/PRG/QVMAN.DTA").string());
  f.Open(qv::rf::OpenMode::kOutput, qv::rf::LockMode::kAutomatic);
  if (record) {
    f.SetRecord(record);
    f.set_relative_key(1);
    f.Write();
  }
  f.Close();
}

std::string SetupHome::Config() const {
  if (!Exists("C/QV/PRG/QVMAN.DTA")) return "";
  qv::rf::RecordFile f(qv::records::local_config::Descriptor());
  f.set_path(Host("C/QV/PRG/QVMAN.DTA").string());
  f.Open(qv::rf::OpenMode::kInput, qv::rf::LockMode::kAutomatic);
  f.set_relative_key(1);
  const bool found = f.ReadKey().ok();
  // The record is copied into a string before the file is closed.
  std::string rec = found ? std::string(f.record_view()) : "";
  f.Close();
  return rec;
}

void SetupHome::PutMarker() const { Write("C/QV/DTA/QVMAN.DTA", ""); }

void SetupHome::SetUp(const char* record) const {
  PutDataRoot("C:");
  PutMarker();
  PutConfig(record);
}

void SetupHome::UseServer(const TestFtpServer& server) const {
  for (const auto& [name, value] : server.Settings()) Set(name, value);
}

std::vector<std::string> SetupHome::LogLines(bool* exists) const {
  // A missing log and an empty one both give no lines; exists tells them apart.
  if (exists) *exists = Exists("C/QV/PRG/LOG_ERRO.TXT");
  std::vector<std::string> out;
  for (const std::string& line : qv::testing::LinesWithoutCr(LogBytes())) {
    // For a line of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is
    // an empty line.
    out.push_back(qv::sys::ToUtf8(line.substr(0, line.find_last_not_of(' ') + 1)));
  }
  return out;
}

std::vector<std::string> SetupHome::Procedures() const {
  std::vector<std::string> out;
  for (const std::string& p : TempWorkstation::Procedures("QVMANSC")) {
    if (p != "-") out.push_back(p);  // the first call of a start, which names none
  }
  return out;
}

std::vector<std::string> SetupHome::PromptMessages() const {
  std::vector<std::string> out;
  for (const std::string& line : Transcript()) {
    if (line.rfind("QVMANSC CAMINHO ", 0) != 0) continue;
    // The 9 is the length of message=" and moves at to the first character of the text, which runs
    // to the next quote.
    const std::size_t at = line.find("message=\"") + 9;
    out.push_back(line.substr(at, line.find('"', at) - at));
  }
  return out;
}

std::vector<std::string> SetupHome::FileErrors() const { return TheFileErrors(); }

}  // namespace qvmansc::testing
