// PostFinancingPeriod and its steps: the checks before anything is written,
// the movement, the monthly totals, the roll forward and the record stored.
//
// Order of the writes, all in one run (a failure at any of them rolls back
// the others; the reason is said once the run has ended):
//   1. a new record (new-record loop) is written as proposed and read back
//      under its lock, so that two workstations never post one vehicle's
//      new period twice: a record written meanwhile is "Registro já existe"
//      and nothing is posted;
//   2. the movement, through the common append (the next number on a
//      duplicate, no room past 9999): not written, the posting stops with
//      the reason and nothing is posted;
//   3. the month slot (a short wait for a record another run holds): not
//      updated, the posting stands and says so after its success message;
//   4. the record rolled forward and rewritten: not rewritten, or the run
//      not committed, the reason instead of the success message and nothing
//      posted. The record's lock is released after the run.
#include <cstring>

#include "common/file_status/file_status.h"
#include "common/posting/monthly_totals.h"
#include "common/posting/movements.h"
#include "common/records/account_movement_record.h"
#include "common/records/operation_account_record.h"
#include "finance/operation_posting/posting.h"
#include "platform/recfile/run.h"
#include "platform/sys/dates.h"
#include "platform/sys/text.h"

namespace qvman81 {

namespace rec = qv::records;
namespace mv = qv::records::movement;
using qv::common::FileFailureText;
using qv::common::FileStep;

namespace {

qv::posting::MonthlyPosting MonthOf(std::string_view plate9, const std::string& today,
                                    const qv::sys::Wide& amount) {
  qv::posting::MonthlyPosting m;
  m.plate9 = plate9;
  m.date8 = today;
  m.kind = ' ';  // no cost of a parts or services posting
  m.fuel_kind = '0';
  m.revenue = amount;
  return m;
}

}  // namespace

OperationPosting::Posted OperationPosting::PostFinancingPeriod(bool new_record) {
  const PeriodPosting posting = ComputePosting(image());
  if (!posting.refused.empty()) {
    Message(posting.refused);
    return Posted::kRefused;
  }
  const std::string today = qv::sys::Today();
  const qv::posting::MonthlyOutcome month =
      qv::posting::CheckMonthlyTotals(s_.totals, MonthOf(plate(), today, posting.amount));
  if (month.result == qv::posting::MonthlyResult::kTooLarge) {
    Message("Valores inválidos");
    return Posted::kRefused;
  }

  // The new record, the movement, the month slot and the record rolled
  // forward are one run: all of them are on file, or none. So a period is
  // credited once and rolls forward with its credit, even when the posting
  // is cut off and made again. The run ends before any message.
  qv::rf::RecordFile& f = s_.financing;
  std::string failure;
  Posted refused = Posted::kEnd;  // what a failure leads to
  bool month_added = false;
  {
    qv::rf::Run run;
    if (new_record) {
      ImageToRecord();
      const qv::rf::Status written = f.Write();
      if (!written.ok()) {
        failure = FileFailureText(written, FileStep::kStore);
        refused = Posted::kNewPass;
      } else {
        std::memcpy(f.record(), plate().data(), 9);
        f.set_key_of_reference(0);
        const qv::rf::Status locked = f.ReadKey(/*lock=*/true);
        if (!locked.ok()) failure = FileFailureText(locked, FileStep::kRead);
      }
    }
    if (failure.empty()) failure = WriteOperationMovement(posting.amount);
    if (failure.empty()) {
      month_added = AddToMonthlyTotals(posting.amount);
      RollForward(image(), posting);
      ImageToRecord();
      qv::rf::Status stored = f.Rewrite();
      if (stored.ok()) stored = run.Commit();
      if (!stored.ok()) failure = FileFailureText(stored, FileStep::kStore);
    }
    if (!failure.empty()) run.Abort();
  }
  f.Unlock();
  if (refused == Posted::kNewPass && !failure.empty()) {
    Message(failure);
    return Posted::kNewPass;
  }
  if (!failure.empty()) {
    Terminate(failure);
    return Posted::kEnd;
  }
  Message("Lançamento executado com sucesso");
  if (!month_added && !failed()) Message("Acumulado mensal não atualizado");
  if (!failed()) Call("TERMINA");
  return Posted::kEnd;
}

std::string OperationPosting::WriteOperationMovement(const qv::sys::Wide& amount) {
  qv::rf::RecordFile& caixa = s_.movements;
  const std::string today = qv::sys::Today();
  char* m = caixa.record();
  std::memset(m, ' ', rec::kAccountMovementRecordLength);
  std::memcpy(m + mv::kDate, today.data(), mv::kDateWidth);
  std::memcpy(m + mv::kEntry, "0000", mv::kEntryWidth);
  qv::sys::StoreLast(m + mv::kValue, mv::kValueWidth, amount);
  m[mv::kType] = 'C';
  // The document: the plate and 21 blanks; the history text the account's
  // description; the person its owner.
  std::memcpy(m + mv::kDocument, plate().data(), 9);
  std::memcpy(m + mv::kHistory, s_.account.data() + rec::account::kDescription,
              rec::account::kDescriptionWidth);
  std::memcpy(m + mv::kPerson, s_.account.data() + rec::account::kOwner,
              rec::account::kOwnerWidth);
  m[mv::kMark] = '0';
  const qv::posting::AppendOutcome out = qv::posting::AppendMovement(caixa);
  if (out.written) return {};
  return out.full ? std::string("Lançamentos excederam limite do dia") : FileFailureText(out.status, FileStep::kStore);
}

bool OperationPosting::AddToMonthlyTotals(const qv::sys::Wide& amount) {
  const std::string today = qv::sys::Today();
  const qv::posting::MonthlyOutcome out =
      qv::posting::AddPostingToMonthlyTotals(s_.totals, MonthOf(plate(), today, amount));
  return out.result == qv::posting::MonthlyResult::kAdded ||
         out.result == qv::posting::MonthlyResult::kUnchanged;
}

}  // namespace qvman81
