/*
 * Gives the payables tests a temporary workstation with the programs installed and the clock
 * fixed, and builders for the records they put and expect. A test puts records under a program
 * path, runs a program by a script, then reads back the transcript, the audit lines and the stored
 * records. The path alone picks the record layout, both for writing and for reading. The builders
 * return whole record images, so a test can compare a file byte for byte.
 */
#include "tests/payables/payables_home.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "common/records/payable_title_record.h"
#include "common/records/payment_selection_record.h"
#include "common/records/person_record.h"
#include "common/records/text_register_records.h"
#include "platform/loader/loader.h"
#include "platform/sys/text.h"
#include "tests/support/test_records.h"
#include "tests/support/text_files.h"

namespace qv::payables::testing {

namespace rec = qv::records;

namespace {

// Compares the text of the path, not the pointer. A path not named here falls through to the
// payment selection layout, so a new file needs a line of its own before the last return.
qv::rf::FileDescriptor DescriptorOf(const char* file) {
  const std::string_view f = file;
  if (f == kTitleFile) return rec::PayableTitleDescriptor();
  if (f == kPersonFile) return rec::PersonFileDescriptor();
  if (f == kHistoryFile) return rec::HistoryTextDescriptor();
  if (f == kLinkFile) return rec::LinkTextDescriptor();
  if (f == kCostCentreFile) return rec::CostCentreDescriptor();
  return rec::PaymentSelectionDescriptor();
}

// The width is a minimum: 2000 at width 11 gives "00000002000", but a value with more digits comes
// out longer than asked.
std::string Digits(long long v, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*lld", width, v);
  return buf;
}

}  // namespace

PayablesHome::PayablesHome() : TempWorkstation("payables") {
  FixClock("20240315", "103000");
  Write("C/QV/PRG/QVMAN.INI", "C:\r\n");
  for (const char* name :
       {"QVMAP01.so", "QVMAP01.qvf", "QVMAP04.so", "QVMAP04.qvf", "QVMAP04A.so", "QVIMP.so"}) {
    // A program not yet built is passed over, so a build with only some of them can still run the
    // tests of those it has.
    if (std::filesystem::exists(qv::testing::BuildProgramFolder() / name)) Install(name);
  }
  Install("QVMANAU.so", QV_TEST_AUDIT_DIR);
}

// The script has to be in place before the program starts. Call by itself leaves the script as the
// test set it.
int PayablesHome::Run(std::string_view program, const std::string& script) {
  UseScript(script);
  return Call(program);
}

int PayablesHome::Call(std::string_view program) {
  char user[10];
  // Copies the ten characters without the closing zero. The audit lines begin with this same
  // padded name.
  std::memcpy(user, "JOAO      ", 10);
  return qv::loader::CallProgram("C:\\QV\\PRG\\" + std::string(program), {{user, 10}});
}

std::vector<std::string> PayablesHome::Failures() const {
  std::vector<std::string> out;
  for (const std::string& line : Transcript()) {
    // Searching backwards from position 0 matches at the start of the line only, so FAILED further
    // along a line does not count.
    if (line.rfind("FAILED", 0) == 0) out.push_back(line);
  }
  return out;
}

std::vector<std::string> PayablesHome::AuditLines() const {
  return qv::testing::Lines(Read("C/QV/TMP/AUDIT.TXT"));
}

std::vector<std::string> PayablesHome::Records(const char* file) const {
  return qv::testing::ReadRecords(DescriptorOf(file), file);
}

void PayablesHome::Put(const char* file, const std::vector<std::string>& records) const {
  qv::testing::PutRecords(DescriptorOf(file), file, records);
}

// Starts from the program's own image of a new title and lays the fields of the spec over it, so a
// byte that no field here covers stays as NewTitleImage left it.
std::string Title(const TitleSpec& t) {
  namespace f = rec::title;
  std::string r(rec::kPayableTitleLength, '0');
  rec::NewTitleImage(r.data(), t.number);
  auto put = [&r](f::Field fl, const std::string& v) {
    std::string s = v;
    // Pads with blanks or cuts to the field's width, so the replace never moves the fields after
    // it. A number with too many digits would lose its last ones here.
    s.resize(fl.width, ' ');
    r.replace(fl.offset, fl.width, s);
  };
  put(f::kSupplier, t.supplier);
  put(f::kDocument, t.document);
  put(f::kIssueDate, t.issue);
  put(f::kDueDate, t.due);
  put(f::kPaymentDate, t.payment);
  put(f::kAmount, Digits(t.amount, 11));
  put(f::kPaidAmount, Digits(t.paid, 11));
  r[f::kStatus.offset] = t.status;
  put(f::kCostCentre1, t.cost_centre1);
  put(f::kCostCentre1Amount, Digits(t.share1, 11));
  put(f::kCostCentre2, t.cost_centre2);
  put(f::kCostCentre2Amount, Digits(t.share2, 11));
  put(f::kCostCentre3, t.cost_centre3);
  put(f::kCostCentre3Amount, Digits(t.share3, 11));
  put(f::kHistory, t.history);
  put(f::kLink, t.link);
  return r;
}

std::string Placeholder(const std::string& number) {
  std::string r(rec::kPayableTitleLength, '0');
  rec::PlaceholderTitle(r.data(), number);
  return r;
}

std::string TextRecord(const std::string& code4, std::string_view text) {
  std::string r(rec::kTextRegisterLength, ' ');
  // The code must have exactly four characters: a shorter one would shorten the record and shift
  // the text after it.
  r.replace(0, 4, code4);
  qv::sys::PutText(r.data() + 4, 30, text);
  return r;
}

std::string CostCentre(const std::string& code10, std::string_view text, char flag) {
  std::string r(rec::kCostCentreLength, ' ');
  r.replace(0, 10, code10);
  qv::sys::PutText(r.data() + 10, 30, text);
  // The code is held twice, at 0 and again at 68, and both copies must be ten characters wide to
  // keep the record's length.
  r.replace(68, 10, code10);
  r[rec::cost_centre::kPostingFlag] = flag;
  return r;
}

std::string Person(const std::string& code6, std::string_view name, std::string_view document) {
  namespace p = rec::person;
  std::string r(rec::kPersonRecordLength, ' ');
  rec::NewPersonRecord(r.data(), code6);
  qv::sys::PutText(r.data() + p::kName.offset, p::kName.width, name);
  qv::sys::PutText(r.data() + p::kDocumentText.offset, p::kDocumentText.width, document);
  // Read from the record and not from the argument, so the digits come from the text as stored;
  // the document text must therefore be put first.
  rec::PersonDocumentDigits(std::string_view(r.data() + p::kDocumentText.offset, 18),
                            r.data() + p::kDocumentNumber.offset);
  return r;
}

std::string AuditText(const char* prefix_utf8, const std::string& fields) {
  // Only the prefix is converted; the fields are joined as given. Padding comes after the
  // conversion, so the 102 counts bytes of the converted text, where an accented letter no longer
  // takes its UTF-8 length.
  std::string text = qv::sys::FromUtf8(prefix_utf8) + fields;
  text.resize(102, ' ');
  return text;
}

TitleLockHolder::TitleLockHolder(std::string_view number6)
    : RecordHolder(rec::PayableTitleDescriptor(), kTitleFile, std::string(number6), -1) {}

}  // namespace qv::payables::testing
