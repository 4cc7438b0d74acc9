/*
 * Decides, on fixed-width title records held as text, which titles a search or payment run takes
 * and what a settlement writes. ChooseMode picks the key from the filters, and StartOf turns that
 * mode into a starting position. EndsPass and then PassesOver judge each record read, and
 * StillKept repeats both on the copy read under lock. The same filters, mode and pass must go to
 * all of them. Nothing here reads or writes a file: BuildWorkRecord and SettleRecord only fill the
 * caller's buffers.
 */
#include "finance/payables_settlement/settlement_rules.h"

#include <cstring>

#include "common/edited_numbers/edited_number.h"
#include "common/records/payable_title_record.h"
#include "common/records/payment_selection_record.h"

namespace qvmap04 {

namespace rec = qv::records;
namespace t = qv::records::title;

namespace {

std::string FieldOf(const char* r, t::Field f) { return std::string(r + f.offset, f.width); }

// An empty string also counts as zeros, but a field holding spaces does not and so acts as a
// filled filter.
bool IsZeros(const std::string& s) { return s.find_first_not_of('0') == std::string::npos; }
bool IsBlank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

}  // namespace

// Amount, cost centre and link never choose a key; alone they give kAll, and PassesOver filters
// the titles.
SearchMode ChooseMode(const Filters& f) {
  if (!IsZeros(f.number)) return SearchMode::kNumber;
  if (!IsBlank(f.document)) return SearchMode::kDocument;
  if (!IsZeros(f.supplier)) return SearchMode::kSupplier;
  if (!IsZeros(f.issue)) return SearchMode::kIssueDate;
  if (!IsZeros(f.due)) return SearchMode::kDueDate;
  return SearchMode::kAll;
}

Position StartOf(SearchMode mode, const Filters& f, Pass pass) {
  // With 20240110, a browse starts at the first title on or after that day; a payment run needs a
  // title on the day itself.
  const qv::rf::Relation on_date =
      pass == Pass::kBrowse ? qv::rf::Relation::kNotLess : qv::rf::Relation::kEqual;
  switch (mode) {
    case SearchMode::kNumber:
      return {t::kKeyNumber, t::kNumber.offset, f.number, qv::rf::Relation::kEqual};
    case SearchMode::kDocument:
      return {t::kKeyDocument, t::kDocument.offset, f.document, qv::rf::Relation::kEqual};
    case SearchMode::kSupplier:
      return {t::kKeySupplier, t::kSupplier.offset, f.supplier, qv::rf::Relation::kEqual};
    case SearchMode::kIssueDate:
      return {t::kKeyIssueDate, t::kIssueDate.offset, f.issue, on_date};
    case SearchMode::kDueDate:
      return {t::kKeyDueDate, t::kDueDate.offset, f.due, on_date};
    case SearchMode::kAll:
      break;
  }
  return {t::kKeyNumber, t::kNumber.offset, t::kNoNumber, qv::rf::Relation::kGreater};
}

bool EndsPass(SearchMode mode, const Filters& f, Pass pass, const char* r) {
  switch (mode) {
    case SearchMode::kNumber:
      return FieldOf(r, t::kNumber) != f.number;
    case SearchMode::kDocument:
      return FieldOf(r, t::kDocument) != f.document;
    case SearchMode::kSupplier:
      return FieldOf(r, t::kSupplier) != f.supplier;
    case SearchMode::kIssueDate:
      // A browse by date runs on into later dates, so only the payment run stops at the first
      // different one.
      return pass == Pass::kPaymentRun && FieldOf(r, t::kIssueDate) != f.issue;
    case SearchMode::kDueDate:
      return pass == Pass::kPaymentRun && FieldOf(r, t::kDueDate) != f.due;
    case SearchMode::kAll:
      break;
  }
  return false;
}

bool PassesOver(SearchMode mode, const Filters& f, Pass pass, const char* r) {
  if (r[t::kStatus.offset] == t::kPaid) return true;
  // A number reserved by a running entry is not a title yet.
  if (rec::IsPlaceholderTitle(r)) return true;
  if (pass == Pass::kPaymentRun && !IsZeros(f.link) && FieldOf(r, t::kLink) != f.link) return true;
  // Supplier is tested only here: supplier mode already holds it through EndsPass, and a search by
  // number ignores it.
  if (mode == SearchMode::kDocument && !IsZeros(f.supplier) &&
      FieldOf(r, t::kSupplier) != f.supplier) {
    return true;
  }
  if (!IsZeros(f.amount) && FieldOf(r, t::kAmount) != f.amount) return true;
  if (!IsZeros(f.cost_centre) && FieldOf(r, t::kCostCentre1) != f.cost_centre &&
      FieldOf(r, t::kCostCentre2) != f.cost_centre &&
      FieldOf(r, t::kCostCentre3) != f.cost_centre) {
    return true;
  }
  const bool run = pass == Pass::kPaymentRun;
  // Elsewhere the date is a lower bound: 20240110 drops a title issued on 20240109 and keeps later
  // ones. A run keyed on this date already has equality from EndsPass.
  if (!IsZeros(f.issue) && FieldOf(r, t::kIssueDate) < f.issue &&
      !(run && mode == SearchMode::kIssueDate)) {
    return true;
  }
  if (!IsZeros(f.due) && FieldOf(r, t::kDueDate) < f.due &&
      !(run && mode == SearchMode::kDueDate)) {
    return true;
  }
  return false;
}

bool StillKept(SearchMode mode, const Filters& f, Pass pass, const Position& at,
               const char* seen, const char* now) {
  // The key comparison catches a title moved within a date browse: due 20240112 when seen,
  // 20240120 now, it would still pass the other two tests.
  return std::memcmp(now + at.offset, seen + at.offset, at.value.size()) == 0 &&
         !EndsPass(mode, f, pass, now) && !PassesOver(mode, f, pass, now);
}

bool SingleDateAccepted(const std::string& payment, const std::string& start_date,
                        const char* r) {
  return !(payment < start_date) && payment == FieldOf(r, t::kDueDate);
}

bool RunDateSettles(const std::string& run_date, const std::string& start_date, const char* r) {
  // With start day 20240110, a run dated 20240110 settles any due date, while one dated 20240108
  // settles only titles due on 20240108.
  if (!(run_date < start_date)) return true;
  return FieldOf(r, t::kDueDate) == run_date;
}

void SettleRecord(char* r, const std::string& payment_date, const char* paid11) {
  // The copies are unchecked: the date must hold 8 characters and the amount 11.
  std::memcpy(r + t::kPaymentDate.offset, payment_date.data(), 8);
  std::memcpy(r + t::kPaidAmount.offset, paid11, 11);
  r[t::kStatus.offset] = t::kPaid;
}

void BuildWorkRecord(char* w, const char* r, const char* name30, const char* link20) {
  namespace s = rec::selection;
  // Blanks first, so bytes no field covers are never left over from the previous record.
  std::memset(w, ' ', rec::kPaymentSelectionLength);
  std::memcpy(w + s::kNumber, r + t::kNumber.offset, 6);
  std::memcpy(w + s::kSupplierName, name30, s::kSupplierNameWidth);
  std::memcpy(w + s::kLinkText, link20, s::kLinkTextWidth);
  const std::string amount = qv::edit::EditDigits(r + t::kAmount.offset, 11, 2, s::kAmountMask);
  std::memcpy(w + s::kAmountText, amount.data(), s::kAmountTextWidth);
  const std::string issue = qv::edit::EditDateSlashes(FieldOf(r, t::kIssueDate));
  const std::string due = qv::edit::EditDateSlashes(FieldOf(r, t::kDueDate));
  std::memcpy(w + s::kIssueDate, issue.data(), 10);
  std::memcpy(w + s::kDueDate, due.data(), 10);
  // The unedited digits are kept beside the printable amount because the write-back passes them to
  // SettleRecord as the paid amount.
  std::memcpy(w + s::kAmountToPay, r + t::kAmount.offset, 11);
  // Starts unmarked; the write-back skips '0', so a title is settled only if its mark is changed.
  w[s::kMark] = '0';
}

}  // namespace qvmap04
