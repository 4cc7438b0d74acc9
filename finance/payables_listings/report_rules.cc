/*
 * Turns the screen block of a listing run into typed options, then decides from them where reading
 * starts and what becomes of each title read. StartOf gives the key and start value, and
 * TitleFilter then expects the titles in ascending order of that key until it answers kEndOfRange.
 * Bounds and record fields are digit strings of equal width, dates as YYYYMMDD, so comparing text
 * gives numeric and date order.
 */
#include "finance/payables_listings/report_rules.h"

#include "common/edited_numbers/edited_number.h"
#include "common/records/payable_title_record.h"
#include "finance/payables_listings/layout.h"

namespace qvmap06 {

namespace t = qv::records::title;

namespace {

std::string Take(const char* block, block::Field f) { return std::string(block + f.offset, f.width); }

// DDMMYYYY as typed to YYYYMMDD.
std::string TypedDate(const char* block, block::Field f) {
  // Typed 25122023 gives 2023, 12 and 25, so 20231225. A date left at zeros stays at zeros, which
  // Above takes as no bound.
  const std::string d = Take(block, f);
  return d.substr(4, 4) + d.substr(2, 2) + d.substr(0, 2);
}

// A view into the record, not a copy: it holds only until the buffer is next read into.
std::string_view Of(const char* title, t::Field f) {
  return {title + f.offset, static_cast<std::size_t>(f.width)};
}

bool Zero(std::string_view v) { return v.find_first_not_of('0') == std::string_view::npos; }

// An upper bound that is set and passed.
bool Above(std::string_view value, const std::string& bound) {
  // The bound itself is still inside the range: 000120 is not above 000120, 000121 is.
  return !Zero(bound) && value > std::string_view(bound);
}

}  // namespace

ReportOptions ReadOptions(const char* b) {
  ReportOptions o;
  o.kind = b[block::kReportKind.offset];
  o.order = AdjustedOrder(o.kind, b[block::kReportOrder.offset]);
  o.date_subtotals = b[block::kDateSubtotals.offset] == '1';
  const char* gap = b + block::kSubtotalGap.offset;
  // A character that is not a digit counts as 0 in its place: "07" gives 7, " 5" gives 5 and "5 "
  // gives 50.
  o.subtotal_gap = (gap[0] >= '0' && gap[0] <= '9' ? gap[0] - '0' : 0) * 10 +
                   (gap[1] >= '0' && gap[1] <= '9' ? gap[1] - '0' : 0);
  o.export_file = Take(b, block::kExportFileName);
  o.history_from = Take(b, block::kHistoryFrom);
  o.history_to = Take(b, block::kHistoryTo);
  o.selection_code = Take(b, block::kSelectionCode);
  o.selection_item = Take(b, block::kSelectionItem);
  o.cost_centre_from = Take(b, block::kCostCentreFrom);
  o.cost_centre_to = Take(b, block::kCostCentreTo);
  o.supplier_from = Take(b, block::kSupplierFrom);
  o.supplier_to = Take(b, block::kSupplierTo);
  o.issue_from = TypedDate(b, block::kIssueFrom);
  o.issue_to = TypedDate(b, block::kIssueTo);
  o.number_from = Take(b, block::kNumberFrom);
  o.number_to = Take(b, block::kNumberTo);
  o.due_from = TypedDate(b, block::kDueFrom);
  o.due_to = TypedDate(b, block::kDueTo);
  o.payment_from = TypedDate(b, block::kPaymentFrom);
  o.payment_to = TypedDate(b, block::kPaymentTo);
  // Kept as characters because TitleFilter excludes on '0' alone; any other character, a blank
  // included, lets the titles in.
  o.include_credits = b[block::kIncludeCredits.offset];
  o.include_debits = b[block::kIncludeDebits.offset];
  o.include_paid = b[block::kIncludePaid.offset];
  o.include_flagged = b[block::kIncludeFlagged.offset];
  o.include_unflagged = b[block::kIncludeUnflagged.offset];
  o.include_open = b[block::kIncludeOpen.offset];
  o.use_title_amount = b[block::kUseTitleAmount.offset] == '1';
  o.report_title = Take(b, block::kReportTitle);
  return o;
}

char AdjustedOrder(char kind, char order) {
  if (kind == '5') return '4';
  if (kind == '3') return '2';
  return order;
}

bool IsForecast(char kind) { return kind < '1' || kind > '4'; }

// The start value is the lower bound of the field the ordering reads by, so an unset bound of
// zeros starts at the lowest key.
Position StartOf(const ReportOptions& o) {
  switch (o.order) {
    case '1': return {t::kKeyNumber, t::kNumber.offset, o.number_from};
    case '3': return {t::kKeyIssueDate, t::kIssueDate.offset, o.issue_from};
    case '4': return {t::kKeyDueDate, t::kDueDate.offset, o.due_from};
    case '5': return {t::kKeyPaymentDate, t::kPaymentDate.offset, o.payment_from};
    default: return {t::kKeySupplier, t::kSupplier.offset, o.supplier_from};
  }
}

// The end-of-range test must come first, since step 2 would only skip the same title and reading
// would go on. It looks only at the ordering's own field: with order '4' and due_to 20240131, a
// title due 20240201 ends the reading, as later ones are due no earlier; under order '1' it is
// skipped. Lower bounds need no test for being set, as no digits sort below zeros.
FilterResult TitleFilter(const char* title, const ReportOptions& o) {
  const auto number = Of(title, t::kNumber), supplier = Of(title, t::kSupplier),
             issue = Of(title, t::kIssueDate), due = Of(title, t::kDueDate),
             payment = Of(title, t::kPaymentDate), history = Of(title, t::kHistory);
  // 1. Past the ordering's own key: stop reading.
  if ((o.order == '1' && Above(number, o.number_to)) ||
      ((o.order == '2' || o.kind == '3') && Above(supplier, o.supplier_to)) ||
      (o.order == '3' && Above(issue, o.issue_to)) || (o.order == '4' && Above(due, o.due_to)) ||
      (o.order == '5' && Above(payment, o.payment_to)))
    return FilterResult::kEndOfRange;
  // 2. Upper bounds.
  if (Above(number, o.number_to) || Above(supplier, o.supplier_to) || Above(issue, o.issue_to) ||
      Above(due, o.due_to) || Above(payment, o.payment_to))
    return FilterResult::kSkip;
  // 3. Lower bounds and the history range.
  if (number < std::string_view(o.number_from) || supplier < std::string_view(o.supplier_from) ||
      due < std::string_view(o.due_from) || issue < std::string_view(o.issue_from) ||
      payment < std::string_view(o.payment_from) || history < std::string_view(o.history_from) ||
      (o.history_to != "0000" && history > std::string_view(o.history_to)))
    return FilterResult::kSkip;
  // 4. Selection flag; a paid title counts as unflagged.
  const char status = title[t::kStatus.offset];
  // A paid title with selection '1' therefore follows include_unflagged, not include_flagged. A
  // flag other than '0' and '1' passes both tests.
  const char flag = status == t::kPaid ? '0' : title[t::kSelection.offset];
  if ((flag == '1' && o.include_flagged == '0') || (flag == '0' && o.include_unflagged == '0'))
    return FilterResult::kSkip;
  // 5. Cost centres: one of the three slots in the range.
  if (o.cost_centre_to != "0000000000") {
    // Only the upper bound switches this test on; with it at zeros, cost_centre_from is not looked
    // at here. Both ends are inclusive.
    bool in = false;
    for (const t::Field f : t::kCostCentres) {
      const auto code = Of(title, f);
      if (code >= std::string_view(o.cost_centre_from) && code <= std::string_view(o.cost_centre_to)) {
        in = true;
        break;
      }
    }
    if (!in) return FilterResult::kSkip;
  }
  // 6. Situation, 7. nature.
  if ((status == t::kOpen && o.include_open == '0') || (status == t::kPaid && o.include_paid == '0'))
    return FilterResult::kSkip;
  // A nature other than 'C' and 'D' is not excluded by either switch.
  const char nature = title[t::kNature.offset];
  if ((nature == 'C' && o.include_credits == '0') || (nature == 'D' && o.include_debits == '0'))
    return FilterResult::kSkip;
  return FilterResult::kReport;
}

bool SelectionOn(const ReportOptions& o) {
  return o.selection_code != "0000" || o.selection_item != "0000";
}

std::string ShortDateText(std::string_view d) { return qv::edit::EditShortDate(d); }

}  // namespace qvmap06
