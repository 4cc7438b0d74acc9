// QVMAP04's entry, its start-up and its search-form loop.
#include <cstring>

#include "common/missing_files.h"
#include "common/records/payment_selection_record.h"
#include "common/records/person_record.h"
#include "common/records/text_register_records.h"
#include "finance/payables_settlement/settlement.h"
#include "platform/sys/dates.h"

namespace qvmap04 {

namespace rec = qv::records;

namespace {

void SetStartingValues(char* data) {
  std::memset(data, ' ', kSize);
  std::memcpy(data + kSupplierFilter, "000000", 6);
  std::memcpy(data + kNumberFilter, "000000", 6);
  std::memset(data + kAmountFilter, '0', 11);
  std::memset(data + kCostCentreFilter, '0', 10);
  std::memset(data + kIssueDateFilter, '0', 24);  // issue, due, run date
  rec::StartingTitleImage(data + kTitle);
  std::memcpy(data + kLinkFilter, "0000", 4);
}

}  // namespace

SettlementState::SettlementState()
    : dialog({kDefinition, kVersion, 'S', kLeaveCode, kAction, kMessage, kMessageWidth}, data,
             kSize),
      ini(qv::common::DataRootDescriptor()),
      titles(rec::PayableTitleDescriptor()),
      persons(rec::PersonFileDescriptor()),
      histories(rec::HistoryTextDescriptor()),
      links(rec::LinkTextDescriptor()),
      cost_centres(rec::CostCentreDescriptor()),
      work(rec::PaymentSelectionDescriptor()) {
  SetStartingValues(data);
  qv::common::InitialDataRoot(data_root);
  for (char* path : {person_path, title_path, link_path, cost_centre_path, history_path}) {
    std::memset(path, ' ', kPathWidth);
  }
  ini.set_path(qv::common::kDataRootPath);
  work.set_path(rec::kPaymentSelectionPath);
  files.Declare({&ini, &titles, &persons, &histories, &links, &cost_centres, &work});
}

void PayableSettlement::Run() {
  if (qv::common::ReadDataRoot(s_.ini, s_.data_root) != qv::common::DataRootSource::kFromFile) {
    return;
  }
  struct {
    char* path;
    const char* suffix;
    qv::rf::RecordFile* file;
  } paths[] = {{s_.person_path, rec::kPersonFileSuffix, &s_.persons},
               {s_.title_path, rec::kPayableTitleFileSuffix, &s_.titles},
               {s_.link_path, rec::kLinkTextFileSuffix, &s_.links},
               {s_.cost_centre_path, rec::kCostCentreFileSuffix, &s_.cost_centres},
               {s_.history_path, rec::kHistoryTextFileSuffix, &s_.histories}};
  for (const auto& p : paths) {
    qv::common::BuildDataPaths(s_.data_root, p.path, p.suffix);
    p.file->set_path(std::string_view(p.path, kPathWidth));
  }
  const bool started = d_.StartDialog(SetStartingValues);
  return_code_ = d_.return_code();
  if (!started) return;
  s_.start_date = qv::sys::Today();
  qv::common::CreateMissingFiles({&s_.histories, &s_.links, &s_.cost_centres, &s_.persons});
  s_.titles.Open(qv::rf::OpenMode::kUpdate, qv::rf::LockMode::kManual);
  for (qv::rf::RecordFile* f : {&s_.persons, &s_.histories, &s_.links, &s_.cost_centres}) {
    f->Open(qv::rf::OpenMode::kInput, qv::rf::LockMode::kManual);
  }
  SearchForm();
  for (qv::rf::RecordFile* f :
       {&s_.titles, &s_.persons, &s_.histories, &s_.links, &s_.cost_centres}) {
    if (f->is_open()) f->Close();
  }
}

void PayableSettlement::SearchForm() {
  for (;;) {
    const std::string today = qv::sys::Today();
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
    if (leaving()) return;
  }
}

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
