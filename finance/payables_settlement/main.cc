// QVMAP04's entry, its start-up and its search-form loop.
#include <cstring>

#include "common/records/payment_selection_record.h"
#include "finance/payables_settlement/settlement.h"
#include "platform/sys/dates.h"

namespace qvmap04 {

namespace rec = qv::records;

namespace {

// The blanks go in first because they would wipe the fields set after them. The document filter is
// the one filter left blank.
void SetStartingValues(char* data) {
  std::memset(data, ' ', kSize);
  std::memcpy(data + kSupplierFilter, "000000", 6);
  std::memcpy(data + kNumberFilter, "000000", 6);
  std::memset(data + kAmountFilter, '0', 11);
  std::memset(data + kCostCentreFilter, '0', 10);
  // One fill covers the three adjacent dates, offsets 263 to 286, and stops where the title begins
  // at 287, so it depends on their order in the layout.
  std::memset(data + kIssueDateFilter, '0', 24);  // issue, due, run date
  rec::StartingTitleImage(data + kTitle);
  std::memcpy(data + kLinkFilter, "0000", 4);
}

}  // namespace

SettlementState::SettlementState()
    : dialog({kDefinition, kVersion, 'S', kLeaveCode, kAction, kMessage, kMessageWidth}, data,
             kSize),
      ini(qv::common::DataRootDescriptor()),
      pass_titles(rec::PayableTitleDescriptor()),
      work(rec::PaymentSelectionDescriptor()) {
  SetStartingValues(data);
  qv::common::InitialDataRoot(data_root);
  ini.set_path(qv::common::kDataRootPath);
  work.set_path(rec::kPaymentSelectionPath);
  // The order of the close-all.
  files.Declare({&ini, &titles, &persons, &histories, &links, &cost_centres, &pass_titles, &work});
}

void PayableSettlement::Run() {
  if (qv::common::ReadDataRoot(s_.ini, s_.data_root) != qv::common::DataRootSource::kFromFile) {
    return;
  }
  s_.payables.SetPaths(s_.data_root);
  // The browse reads through this second handle on the titles file, so locking a title by number
  // on the other does not move its position. The path can be copied only after SetPaths.
  s_.pass_titles.set_path(s_.titles.path());
  const bool started = d_.StartDialog(SetStartingValues);
  return_code_ = d_.return_code();
  if (!started) return;
  // Taken once per run: a payment date typed for a title is checked with this day even when the
  // form stays open past midnight.
  s_.start_date = qv::sys::Today();
  s_.payables.Open();
  s_.pass_titles.Open(qv::rf::OpenMode::kInput, qv::rf::LockMode::kManual);
  SearchForm();
  if (s_.pass_titles.is_open()) s_.pass_titles.Close();
  s_.payables.Close();
}

void PayableSettlement::SearchForm() {
  for (;;) {
    const std::string today = qv::sys::Today();
    // Set again at each showing, so a run date typed earlier does not carry over.
    rec::DateToForm(today.data(), db() + kRunPaymentDate);
    Call("ROTINA");
    if (leaving()) return;
    switch (d_.action()) {
      case 'C':
        break;
      case 'L':
        PaymentRun();
        break;
      default:
        Search();
        break;
    }
    // Search shows forms and messages of its own; leaving from one of them ends the loop here
    // instead of bringing back the search form.
    if (leaving()) return;
  }
}

// The block keeps what was typed; only the copies of the two dates become YYYYMMDD. The amount has
// no decimal point: 150.00 is taken as 00000015000.
Filters PayableSettlement::ReadFilters() {
  Filters f;
  auto take = [this](int at, int width) { return std::string(db() + at, width); };
  f.number = take(kNumberFilter, 6);
  f.document = take(kDocumentFilter, 8);
  f.supplier = take(kSupplierFilter, 6);
  f.amount = take(kAmountFilter, 11);
  f.cost_centre = take(kCostCentreFilter, 10);
  char ymd[8];
  rec::DateToFile(db() + kIssueDateFilter, ymd);
  f.issue.assign(ymd, 8);
  rec::DateToFile(db() + kDueDateFilter, ymd);
  f.due.assign(ymd, 8);
  f.link = take(kLinkFilter, 4);
  return f;
}

}  // namespace qvmap04

namespace {

void SettlementMain(qvmap04::SettlementState& s, qv::frame::Params& p) {
  qvmap04::PayableSettlement(s, p).Run();
}

}  // namespace

// No item: the user the report launcher passes is not used.
QV_MODULE(QVMAP04, qvmap04::SettlementState, SettlementMain, qv::frame::kNoItems)
