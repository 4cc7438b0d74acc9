#include "tests/items/qvman02_home.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "common/records/item_record.h"
#include "platform/forms/forms.h"
#include "platform/loader/loader.h"
#include "platform/sys/text.h"

namespace qv::items::testing {

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

}  // namespace

Qvman02Home::Qvman02Home() {
  Install("QVMAN02.so");
  Install("QVMAN02.qvf");
  std::filesystem::copy_file(std::filesystem::path(QV_TEST_ITEMS_DIR) / "QVMANAU.so",
                             Host("C/QV/PRG/QVMANAU.so"));
}

int Qvman02Home::Run(const std::string& script, const std::string& user) {
  Write("script.txt", script);
  ::setenv("QV_DIALOG_SCRIPT", Host("script.txt").c_str(), 1);
  ::setenv("QV_TRANSCRIPT", Host("transcript.txt").c_str(), 1);
  ::setenv("QV_SCRIPT_FAILURE", "error", 1);
  qv::forms::ResetForms();
  return Call(user);
}

int Qvman02Home::Call(const std::string& user) {
  std::string item = user;
  item.resize(10, ' ');
  return qv::loader::CallProgram("C:\\QV\\PRG\\QVMAN02", {{item.data(), 10}});
}

std::vector<std::string> Qvman02Home::Transcript() const { return Lines(Read("transcript.txt")); }

std::vector<std::string> Qvman02Home::Failures() const {
  std::vector<std::string> out;
  for (const std::string& line : Transcript()) {
    if (line.rfind("FAILED", 0) == 0) out.push_back(line);
  }
  return out;
}

std::vector<std::string> Qvman02Home::Procedures() const {
  std::vector<std::string> out;
  for (const std::string& line : Transcript()) {
    if (line.rfind("QVMAN02 ", 0) != 0) continue;
    const std::size_t end = line.find(' ', 8);
    out.push_back(line.substr(8, end - 8));
  }
  return out;
}

std::vector<std::string> Qvman02Home::AuditLines() const {
  return Lines(Read("C/QV/TMP/AUDIT.TXT"));
}

std::vector<std::string> Qvman02Home::Items() const {
  return ReadAll(qv::records::ItemFileDescriptor(), kItemFile);
}

void Qvman02Home::PutItems(const std::vector<std::string>& records) const {
  WriteRecords(qv::records::ItemFileDescriptor(), kItemFile, records);
}

std::string AuditText(const char* prefix_utf8, const std::string& code20,
                      const std::string& description50) {
  std::string text = qv::sys::FromUtf8(prefix_utf8) + code20 + qv::sys::FromUtf8(" DESCRIÇÃO: ") +
                     description50;
  text.resize(102, ' ');
  return text;
}

}  // namespace qv::items::testing
