/*
 * Installs QVMAN02 in the temporary tree, calls it through the loader, then reads back what the
 * run left: transcript, recorder output and item file. Tests seed items before a run and use the
 * readers after it.
 */
#include "tests/items/qvman02_home.h"

#include "common/records/item_record.h"
#include "platform/loader/loader.h"
#include "platform/sys/text.h"
#include "tests/support/text_files.h"

namespace qv::items::testing {

Qvman02Home::Qvman02Home() {
  Install("QVMAN02.so");
  Install("QVMAN02.qvf");
  Install("QVMANAU.so", QV_TEST_ITEMS_DIR);
}

int Qvman02Home::Run(const std::string& script, const std::string& user) {
  UseScript(script);
  return Call(user);
}

int Qvman02Home::Call(const std::string& user) {
  std::string item = user;
  // The parameter is exactly 10 bytes: "JOAO" gains six blanks, and a longer user is cut.
  item.resize(10, ' ');
  return qv::loader::CallProgram("C:\\QV\\PRG\\QVMAN02", {{item.data(), 10}});
}

std::vector<std::string> Qvman02Home::Failures() const {
  std::vector<std::string> out;
  for (const std::string& line : Transcript()) {
    if (line.rfind("FAILED", 0) == 0) out.push_back(line);
  }
  return out;
}

std::vector<std::string> Qvman02Home::AuditLines() const {
  // The recorder ends each call with a LF alone: any CR is the program's.
  return qv::testing::Lines(Read("C/QV/TMP/AUDIT.TXT"));
}

std::vector<std::string> Qvman02Home::Items() const {
  return qv::testing::ReadRecords(qv::records::ItemFileDescriptor(), kItemFile);
}

void Qvman02Home::PutItems(const std::vector<std::string>& records) const {
  qv::testing::PutRecords(qv::records::ItemFileDescriptor(), kItemFile, records);
}

std::string AuditText(const char* prefix_utf8, const std::string& code20,
                      const std::string& description50) {
  std::string text = qv::sys::FromUtf8(prefix_utf8) + code20 + qv::sys::FromUtf8(" DESCRIÇÃO: ") +
                     description50;
  // Cuts after conversion, when each accented letter is one byte: the 30-byte insert prefix, 20 of
  // code and 12 of label leave 40 for the description. The caller pads the code.
  text.resize(102, ' ');
  return text;
}

}  // namespace qv::items::testing
