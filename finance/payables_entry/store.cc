// INCLUI-TITULO, ALTERA-TITULO and EXCLUI-TITULO. Every store is tested; a
// refused one says why and hands over no audit line; the audit line goes
// only after the store took effect: the store and its audit line are one
// run, whose refusal is said after it ended. A title is stored only under
// the number this run reserved, and altered or deleted only as re-read
// under a lock.
#include <cstring>

#include "common/audit/audit_log.h"
#include "common/file_status/file_status.h"
#include "finance/payables_entry/entry.h"
#include "finance/payables_entry/title_rules.h"
#include "platform/recfile/run.h"

namespace qvmap01 {

namespace rec = qv::records;
namespace t = qv::records::title;

namespace {

constexpr char kLocked[] = "Registro bloqueado";
constexpr char kGone[] = "Registro inexistente";

std::string StoreFailure(qv::rf::Status st) {
  return qv::common::FileFailureText(st, qv::common::FileStep::kStore);
}

}  // namespace

qv::rf::Status PayableEntry::StoreAudited(const std::function<qv::rf::Status()>& store, AuditKind kind,
                                          const char* record) {
  qv::rf::Run run;
  qv::rf::Status st = store();
  if (!st.ok()) return st;
  qv::common::AuditText text;
  TitleAuditText(text, kind, record);
  return_code_ = qv::common::WriteAuditLog(user(), text);
  return run.Commit();
}

void PayableEntry::Refuse(const std::string& text) { Message(text); }

void PayableEntry::FileImage(char* record) {
  ClearUnchargedCostCentres(image());
  std::memcpy(record, image(), rec::kPayableTitleLength);
  rec::TitleDatesToFile(record);
}

void PayableEntry::IncludeTitle() {
  const std::string refused = InsertionCheck(image());
  if (!refused.empty()) {
    Refuse(refused);
    return;
  }
  char record[rec::kPayableTitleLength];
  FileImage(record);
  const std::string_view number(record + t::kNumber.offset, 6);
  if (!s_.numbering.Holds(number)) {
    Refuse(rec::kNumberingRefusedText);
    return;
  }
  qv::rf::RecordFile& f = s_.titles;
  f.set_key_of_reference(t::kKeyNumber);
  std::memcpy(f.record(), record, 6);
  qv::rf::Status st = f.ReadKey(/*lock=*/true);
  if (st.ok() && !rec::IsPlaceholderTitle(f.record())) {
    // A title was stored under the number meanwhile.
    f.Unlock();
    Refuse(rec::kNumberingRefusedText);
    return;
  }
  if (!st.ok() && !st.is(qv::rf::st::kNotFound)) {
    Refuse(st.runtime_error() == qv::rf::rt::kRecordLocked
               ? std::string(kLocked)
               : qv::common::FileFailureText(st, qv::common::FileStep::kRead));
    return;
  }
  const bool replace = st.ok();
  st = StoreAudited(
      [&] {
        f.SetRecord(std::string_view(record, sizeof record));
        return replace ? f.Rewrite() : f.Write();
      },
      AuditKind::kInsertion, record);
  f.Unlock();
  if (!st.ok()) {
    Refuse(StoreFailure(st));
    return;
  }
  s_.numbering.Stored();
}

std::string PayableEntry::RereadLocked() {
  if (!s_.title_read) return kGone;
  qv::rf::RecordFile& f = s_.titles;
  f.set_key_of_reference(t::kKeyNumber);
  std::memcpy(f.record(), s_.read_title, 6);
  const qv::rf::Status st = f.ReadKey(/*lock=*/true);
  if (st.ok() && !rec::IsPlaceholderTitle(f.record())) return {};
  if (st.ok()) f.Unlock();
  if (st.ok() || st.is(qv::rf::st::kNotFound)) return kGone;
  if (st.runtime_error() == qv::rf::rt::kRecordLocked) return kLocked;
  return qv::common::FileFailureText(st, qv::common::FileStep::kRead);
}

void PayableEntry::AlterTitle() {
  if (!s_.title_read) {
    Refuse(kGone);
    return;
  }
  std::string refused = AlterationCheck(image(), s_.read_title);
  if (!refused.empty()) {
    Refuse(refused);
    return;
  }
  char record[rec::kPayableTitleLength];
  FileImage(record);
  // The title altered is the one read, whatever number the form now holds.
  std::memcpy(record, s_.read_title, 6);
  refused = RereadLocked();
  qv::rf::RecordFile& f = s_.titles;
  if (refused.empty() && !rec::IsZeroField(f.record(), t::kPaymentDate)) {
    // Paid on another workstation since it was read.
    f.Unlock();
    refused = kNotAllowed;
  }
  if (!refused.empty()) {
    Refuse(refused);
    return;
  }
  const qv::rf::Status st = StoreAudited(
      [&] {
        f.SetRecord(std::string_view(record, sizeof record));
        return f.Rewrite();
      },
      AuditKind::kAlteration, record);
  f.Unlock();
  if (!st.ok()) {
    Refuse(StoreFailure(st));
    return;
  }
  std::memcpy(s_.read_title, record, sizeof record);
}

void PayableEntry::DeleteTitle() {
  const std::string refused = RereadLocked();
  if (!refused.empty()) {
    Refuse(refused);
    return;
  }
  qv::rf::RecordFile& f = s_.titles;
  char stored[rec::kPayableTitleLength];
  std::memcpy(stored, f.record(), sizeof stored);
  const qv::rf::Status st = StoreAudited([&] { return f.Delete(); }, AuditKind::kDeletion, stored);
  f.Unlock();
  if (!st.ok()) {
    Refuse(StoreFailure(st));
    return;
  }
  s_.title_read = false;
}

}  // namespace qvmap01
