/*
 * Offers the installments of one document to a posting call and keeps a running sum of what it
 * accepts, until the sum reaches the total or an answer stops it. One parameter block serves all
 * the calls: the amount is replaced before each, while values 1 to 3 start from the supplier's
 * stored record and carry over from call to call as they come back. They are stored again only
 * after the last call has succeeded, so an early return leaves the memory untouched.
 */
#include "finance/invoice_payables/hand_off.h"

#include <cstdint>
#include <cstdio>

#include "common/records/supplier_memory_record.h"
#include "platform/loader/loader.h"
#include "platform/recfile/recfile.h"
#include "platform/sys/fields.h"
#include "platform/sys/files.h"

namespace qvmap05 {

namespace {

namespace rf = qv::rf;
namespace sm = qv::records::supplier_memory;
using qv::sys::GetBytes;
using qv::sys::PutBytes;

std::uint64_t Amount(std::string_view digits) {
  std::uint64_t v = 0;
  // A character that is not a digit counts as 0 but keeps its place: "1 2" gives 102.
  for (const char c : digits) v = v * 10 + static_cast<unsigned>(c >= '0' && c <= '9' ? c - '0' : 0);
  return v;
}

std::string Digits(std::uint64_t v, int width) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%0*llu", width, static_cast<unsigned long long>(v));
  // Keeps the low-order digits when the number is wider: 7 in width 2 gives "07", 123 gives "23".
  return std::string(buf).substr(std::string(buf).size() - width);
}

bool Zero(std::string_view s) { return s.find_first_not_of('0') == std::string_view::npos; }

class MemoryFile {
 public:
  MemoryFile(std::string_view path, std::string_view code) : file_(qv::records::SupplierMemoryDescriptor()) {
    file_.set_path(path);
    // Starts as zeros, so a new record has no undefined bytes beside its code.
    std::string rec(qv::records::kSupplierMemoryLength, '0');
    PutBytes(rec.data(), sm::kCode, 6, code);
    file_.SetRecord(rec);
  }
  ~MemoryFile() {
    if (open_) file_.CloseUnreported();
  }
  bool Open(rf::OpenMode mode) { return open_ = file_.Open(mode).ok(); }
  rf::RecordFile& file() { return file_; }

 private:
  rf::RecordFile file_;
  bool open_ = false;
};

}  // namespace

void ReadSupplierMemory(std::string_view path, std::string_view code, InstallmentPostingParameters* p) {
  // The zeros are set first so that each early return below leaves valid values.
  p->value1.assign(4, '0');
  p->value2.assign(4, '0');
  p->value3.assign(10, '0');
  if (qv::sys::FileExists(path) != 0) return;
  MemoryFile m(path, code);
  if (!m.Open(rf::OpenMode::kInput) || !m.file().ReadKey().ok()) return;
  const char* r = m.file().record();
  p->value1 = GetBytes(r, sm::kValue1, sm::kValue1Width);
  p->value2 = GetBytes(r, sm::kValue2, sm::kValue2Width);
  p->value3 = GetBytes(r, sm::kValue3, sm::kValue3Width);
}

void SaveSupplierMemory(std::string_view path, std::string_view code, const InstallmentPostingParameters& p) {
  if (Zero(p.value2) && Zero(p.value3)) return;
  MemoryFile m(path, code);
  if (!m.Open(rf::OpenMode::kUpdate)) return;
  // A record found replaces the buffer, so the values not overwritten below go back as they were
  // stored.
  const rf::Status s = m.file().ReadKey();
  char* r = m.file().record();
  const bool found = s.ok();
  if (!found && !s.invalid_key()) return;
  if (!found || !Zero(p.value1)) PutBytes(r, sm::kValue1, sm::kValue1Width, p.value1);
  if (!found || !Zero(p.value2)) PutBytes(r, sm::kValue2, sm::kValue2Width, p.value2);
  if (!found || !Zero(p.value3)) PutBytes(r, sm::kValue3, sm::kValue3Width, p.value3);
  if (found) {
    m.file().Rewrite();
  } else {
    m.file().Write();
  }
  // The last save of a supplier wins; a failed store leaves the values stored.
}

bool CallPostingLibrary(InstallmentPostingParameters& p) {
  // The order of the pointers is the order of the call's items. Each item points into the string's
  // own memory, so answers written there appear in p and the strings must keep their length.
  std::string* items[] = {&p.amount, &p.issue,  &p.number, &p.due,         &p.supplier, &p.total,
                          &p.value1, &p.value2, &p.value3, &p.installment, &p.nature};
  std::vector<qv::loader::Item> call;
  for (std::string* item : items) call.push_back({item->data(), static_cast<int>(item->size())});
  const int rc = qv::loader::CallProgram(kPostingLibraryPath, call);
  return rc != qv::loader::kLibraryNotFound && rc != qv::loader::kEntryNotFound;
}

HandOffResult HandOffInstallments(const FiscalDocumentData& d, std::string_view supplier,
                                  std::string_view memory_path, const PostingCall& call) {
  HandOffResult result;
  InstallmentPostingParameters p;
  p.issue = d.issue_ddmmyyyy;
  p.number = d.number;
  p.supplier = std::string(supplier);
  p.total = d.total;
  p.nature = d.nature;
  ReadSupplierMemory(memory_path, supplier, &p);

  std::array<Installment, kInstallmentRows> rows = d.installments;
  if (Zero(rows[0].amount)) rows[0] = {d.issue_ddmmyyyy, d.total};  // the total as one installment
  const std::uint64_t total = Amount(d.total);
  std::uint64_t accepted = 0;
  // Tested after the total may have become row 0, so a document without installments also counts
  // as single.
  const bool single = Zero(rows[1].amount);

  // One call; false when the hand-off stops.
  auto offer = [&](std::uint64_t amount) {
    p.amount = Digits(amount, 14);
    ++result.calls;
    if (!call(p)) {
      result.stopped = result.not_loaded = true;
      return false;
    }
    const std::uint64_t got = Amount(p.amount);
    // Stopping on zero also guarantees that the rest loop ends, as every further pass raises the
    // accepted sum.
    if (got == 0) {
      result.stopped = true;
      return false;
    }
    accepted += got;
    return true;
  };

  int counter = 0;
  for (;;) {
    ++counter;
    // Set before the end test, so a rest carries the number after the last row. With rows of 50.00
    // and 50.00, of which 50.00 and 30.00 are accepted, the rest of 20.00 goes out as "03".
    p.installment = single ? "00" : Digits(counter, 2);
    // The counter is tested first, which keeps the index inside the 36 rows when all are filled.
    if (counter > kInstallmentRows || Zero(rows[counter - 1].amount)) break;
    p.due = rows[counter - 1].due;
    if (!offer(Amount(rows[counter - 1].amount))) return result;
    if (accepted >= total) break;
  }
  while (accepted < total) {  // the rest, due with the last installment offered
    if (!offer(total - accepted)) return result;
  }
  SaveSupplierMemory(memory_path, supplier, p);
  return result;
}

}  // namespace qvmap05
