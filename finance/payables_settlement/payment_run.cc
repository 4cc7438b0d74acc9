// The payment run: the unpaid titles of the search fields copied into the
// work file, QVMAP04A marking the ones to pay, then each marked title
// re-read under its lock and settled with the run's date, all in one run. A
// failure of the titles file in the selection, or of the work file in the
// write-back, settles nothing and is named with the file-failure text.
//
// The selection's pass over the titles takes no locks (a locked read and its
// release for every title met made a run over the whole file several times
// slower); the work records are held until the pass has ended and written
// in one run.
#include <cstring>
#include <string>
#include <vector>

#include "common/records/payment_selection_record.h"
#include "common/records/person_record.h"
#include "common/records/text_register_records.h"
#include "finance/payables_settlement/settlement.h"
#include "common/file_status/file_status.h"
#include "platform/loader/loader.h"
#include "platform/recfile/run.h"

namespace qvmap04 {

namespace rec = qv::records;
namespace t = qv::records::title;

void PayableSettlement::PaymentRun() {
  char ymd[8];
  rec::DateToFile(db() + kRunPaymentDate, ymd);
  const std::string run_date(ymd, 8);
  if (!SelectForPayment(ReadFilters())) return;
  // No file of the run is open and no title is locked while it runs.
  const int rc = qv::loader::CallProgram(kMarkingProgramPath, {});
  if (rc == qv::loader::kLibraryNotFound || rc == qv::loader::kEntryNotFound) {
    // Nothing is settled; the work records stay for the next run to empty.
    return;
  }
  return_code_ = rc;
  WriteBackPayments(run_date);
}

bool PayableSettlement::SelectForPayment(const Filters& f) {
  qv::rf::RecordFile& work = s_.work;
  work.Open(qv::rf::OpenMode::kOutput);
  work.Close();
  work.Open(qv::rf::OpenMode::kUpdate);
  std::vector<std::string> selected;  // the work records, written after the pass
  const SearchMode mode = ChooseMode(f);
  const Position at = StartOf(mode, f, Pass::kPaymentRun);
  // The pass reads without locks; only a title it selects is read again
  // under its lock, by number, and taken as it stands then. Held elsewhere
  // it is left out; changed meanwhile so that the run would not select it
  // here, likewise.
  qv::rf::RecordFile& pass_titles = s_.pass_titles;
  qv::rf::RecordFile& titles = s_.titles;
  pass_titles.set_key_of_reference(at.key);
  std::memcpy(pass_titles.record() + at.offset, at.value.data(), at.value.size());
  qv::common::ReadPass pass;
  if (pass_titles.Start(at.relation).ok()) {
    while (pass.Next(pass_titles)) {
      const char* seen = pass_titles.record();
      if (EndsPass(mode, f, Pass::kPaymentRun, seen)) break;
      if (PassesOver(mode, f, Pass::kPaymentRun, seen)) continue;
      const qv::rf::Status st = LockTitleSeen(seen);
      if (st.runtime_error() == qv::rf::rt::kRecordLocked) continue;  // left out
      if (st.is(qv::rf::st::kNotFound)) continue;  // gone meanwhile
      // A class "9" status is the pass's failure; any other ends the pass, as
      // a locked read of the pass did.
      if (!pass.Record(st)) break;
      const char* r = titles.record();
      if (StillKept(mode, f, Pass::kPaymentRun, at, seen, r)) {
        char name[30], link[20];
        TextOf(s_.persons, r + t::kSupplier.offset, 6, rec::person::kName.offset, 30, name);
        TextOf(s_.links, r + t::kLink.offset, 4, rec::text_register::kText, 20, link);
        BuildWorkRecord(work.record(), r, name, link);
        selected.emplace_back(work.record(), work.record_length());
      }
      titles.Unlock();
    }
  }
  titles.Unlock();
  // The work records in one run, no title locked: one commit for the whole
  // selection instead of one a record; the file holds them all or none.
  qv::rf::Status stored;
  if (!selected.empty()) {
    qv::rf::Run run;
    for (const std::string& w : selected) {
      work.SetRecord(w);
      work.Write();
    }
    stored = run.Commit();
  }
  work.Close();
  if (pass.failed()) {
    Message(pass.FailureText());
    return false;  // no marking of a partial selection
  }
  if (!stored.ok()) {
    Message(qv::common::FileFailureText(stored, qv::common::FileStep::kStore));
    return false;
  }
  return !selected.empty();
}

void PayableSettlement::WriteBackPayments(const std::string& run_date) {
  // The write-back is one run: every title it settles, with its work record
  // gone, or none of them. What the run could not store is said after it.
  qv::rf::Status stored;
  {
    qv::rf::Run run;
    const qv::rf::Status read = WriteBackMarked(run_date);
    if (!read.ok()) {
      run.Abort();
      return Message(qv::common::FileFailureText(read, qv::common::FileStep::kRead));
    }
    stored = run.Commit();
  }
  if (!stored.ok()) Message(qv::common::FileFailureText(stored, qv::common::FileStep::kStore));
}

qv::rf::Status PayableSettlement::WriteBackMarked(const std::string& run_date) {
  namespace s = rec::selection;
  qv::rf::RecordFile& work = s_.work;
  qv::rf::RecordFile& titles = s_.titles;
  work.Open(qv::rf::OpenMode::kUpdate);
  qv::common::ReadPass pass;
  while (pass.Next(work)) {
    const char* w = work.record();
    if (w[s::kMark] == '0') continue;
    titles.set_key_of_reference(t::kKeyNumber);
    std::memcpy(titles.record(), w + s::kNumber, 6);
    // Locked elsewhere, gone, or failing: the work record stays.
    if (!titles.ReadKey(/*lock=*/true).ok()) continue;
    char record[rec::kPayableTitleLength];
    std::memcpy(record, titles.record(), sizeof record);
    // Paid meanwhile on another workstation: that payment stands.
    const bool paid = record[t::kStatus.offset] == t::kPaid ||
                      !rec::IsZeroField(record, t::kPaymentDate);
    if (paid || rec::IsPlaceholderTitle(record) ||
        !RunDateSettles(run_date, s_.start_date, record)) {
      titles.Unlock();
      continue;
    }
    SettleRecord(record, run_date, w + s::kAmountToPay);
    titles.SetRecord(std::string_view(record, sizeof record));
    const qv::rf::Status st = titles.Rewrite();
    titles.Unlock();
    if (st.ok()) work.Delete();
  }
  work.Close();
  return pass.failed() ? pass.failure() : qv::rf::Status();
}

}  // namespace qvmap04
