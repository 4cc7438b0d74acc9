/*
 * Prepares a temporary workstation for whole runs of the import and reads back what a run left
 * behind. Documents, records and posting answers have to be in place before the program is called;
 * afterwards the transcript, the posting log and the data files show the outcome. Seeding, reading
 * and holding a data file all take its descriptor from one lookup, so they agree on its layout.
 */
#include "tests/invoice_payables/import_home.h"

#include <cstring>

#include "common/records/imported_document_record.h"
#include "common/records/person_record.h"
#include "common/records/supplier_memory_record.h"
#include "platform/loader/loader.h"
#include "platform/sys/fields.h"
#include "tests/support/test_records.h"
#include "tests/support/text_files.h"

namespace qvmap05::testing {

namespace rec = qv::records;

namespace {

// The string_view makes the comparisons go by content, where bare char pointers would compare
// addresses. A path that matches neither name gets the register's layout, so another data file
// needs its own branch.
qv::rf::FileDescriptor DescriptorOf(const char* file) {
  const std::string_view f = file;
  if (f == kPersonFile) return rec::PersonFileDescriptor();
  if (f == kMemoryFile) return rec::SupplierMemoryDescriptor();
  return rec::ImportedDocumentDescriptor();
}

}  // namespace

std::string PublicDocument(const std::string& name) {
  return qv::testing::ReadHostFile(std::string(QV_NFE_FIXTURES) + "/" + name);
}

ImportHome::ImportHome() : TempWorkstation("payimp") {
  FixClock("20240315", "103000");
  Write("C/QV/PRG/QVMAN.INI", "C:\r\n");
  for (const char* name : {"QVMAP05.so", "QVMAP05.qvf", "QVMAP05A.so"}) Install(name);
}

int ImportHome::Run(const std::string& script) {
  UseScript(script);
  return Call();
}

int ImportHome::Call() {
  // Exactly ten bytes with no terminating null; the length travels beside the pointer.
  char user[10];
  std::memcpy(user, "JOAO      ", 10);  // the launcher's item, which QVMAP05 never sees
  return qv::loader::CallProgram("C:\\QV\\PRG\\QVMAP05", {{user, 10}});
}

std::vector<std::string> ImportHome::Failures() const {
  std::vector<std::string> out;
  for (const std::string& line : Transcript()) {
    if (line.rfind("FAILED", 0) == 0) out.push_back(line);
  }
  return out;
}

void ImportHome::Drop(const std::string& name, std::string_view bytes) const {
  Write("C/QV/XML/" + name, bytes);
}

void ImportHome::PostingAnswers(const std::string& lines) const {
  Set("QV_QVMAP05A_SCRIPT", Write("C/QV/TMP/QVMAP05A.TXT", lines).string());
}

std::vector<std::string> ImportHome::PostingCalls() const {
  std::vector<std::string> calls;
  for (const std::string& line : qv::testing::LinesWithoutCr(Read("C/QV/LOG/QVMAP05A.LOG"))) {
    // The search starts at 9, past an eight-digit date and its blank, and so finds the blank after
    // the time: in "20240315 103000 000..." that is 15, and the items start at 16. A line without
    // that blank is kept whole, because npos + 1 wraps to 0.
    calls.push_back(line.substr(line.find(' ', 9) + 1));  // after the date and the time
  }
  return calls;
}

std::vector<std::string> ImportHome::Records(const char* file) const {
  return qv::testing::ReadRecords(DescriptorOf(file), file);
}

void ImportHome::Put(const char* file, const std::vector<std::string>& records) const {
  qv::testing::PutRecords(DescriptorOf(file), file, records);
}

std::string Person(const std::string& code, const std::string& digits, const std::string& display,
                   const std::string& name) {
  std::string r(rec::kPersonRecordLength, ' ');
  rec::NewPersonRecord(r.data(), code);
  qv::sys::PutBytes(r.data(), 6, 14, digits);
  qv::sys::PutBytes(r.data(), 20, 40, name);
  qv::sys::PutBytes(r.data(), 165, 18, display);
  return r;
}

std::string TwoInstallmentsCall(const std::string& amount, const std::string& due,
                                const std::string& installment, const std::string& supplier,
                                const std::string& remembered) {
  // The trailing blanks count: the last item is padded to 50 bytes, and `remembered` brings three
  // items already separated by blanks.
  return amount + " 16082018 001687 " + due + " " + supplier + " 00000000578000 " + remembered + " " +
         installment + " VENDA" + std::string(45, ' ');
}

FileHolder::FileHolder(const char* file) : qv::testing::FileHolder(DescriptorOf(file), file) {}

}  // namespace qvmap05::testing
