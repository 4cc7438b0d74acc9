// QVMAN15's entry, start-up and option loop: the data root and the file
// names, the first form call, the missing shared files created, the code
// tables loaded; then "INICIA" at every turn and the option dispatched, until
// the option code "0".
#include <cstring>

#include "common/code_tables/code_tables.h"
#include "common/data_paths.h"
#include "common/file_status/file_status.h"
#include "common/missing_files.h"
#include "common/records/dated_entry_records.h"
#include "common/records/export_file.h"
#include "common/records/item_record.h"
#include "common/records/operation_account_record.h"
#include "common/records/person_record.h"
#include "common/records/posting_record.h"
#include "common/records/service_record.h"
#include "common/records/vehicle_operation_record.h"
#include "common/records/vehicle_record.h"
#include "common/vehicle_filter/vehicle_filter.h"
#include "maintenance/lists/lists.h"
#include "maintenance/lists/export_files.h"

namespace qvman15 {

namespace rec = qv::records;
using qv::rf::RecordFile;

void SetStartingValues(char* d) {
  std::memset(d, ' ', kSize);
  std::memset(d + kGarageFlags, '0', 8);    // garage and kind flags
  std::memset(d + kFromDate, '0', 16);
  std::memset(d + 236, '0', 5);             // the unused 2 digits and the file count
  for (int a = 0; a < 5; ++a) {
    for (int row = 0; row < qv::common::kCodeTableEntries; ++row) {
      std::memset(d + kCodeAreas + a * kCodeAreaWidth + row * qv::common::kCodeTableEntryWidth,
                  '0', 3);
    }
  }
  std::memset(d + 65681, '0', 15);          // unused digits
  std::memset(d + kSelectedCodes, '0', 30);  // selected codes and row counts
  std::memset(d + 65843, '0', 12);          // fuel and type selectors
}

ListsState::ListsState()
    : dialog({kDefinition, kVersion, 'S', kLeaveCode, kOption, kMessage, kMessageWidth}, data,
             kSize),
      ini(qv::common::DataRootDescriptor()),
      vehicles(rec::VehicleFileDescriptor()),
      items(rec::ItemFileDescriptor()),
      services(rec::ServiceFileDescriptor()),
      postings(rec::PostingFileDescriptor()),
      hours(rec::HourTypeFileDescriptor()),
      accounts(rec::OperationAccountDescriptor()),
      operations(rec::VehicleOperationDescriptor()),
      persons(rec::PersonFileDescriptor()),
      vehicle_entries(rec::VehicleDatedEntryDescriptor()),
      group_entries(rec::GroupDatedEntryDescriptor()),
      tab1(qv::common::CodeTableDescriptor("TAB1")),
      tab2(qv::common::CodeTableDescriptor("TAB2")),
      tab3(qv::common::CodeTableDescriptor("TAB3")),
      tab4(qv::common::CodeTableDescriptor("TAB4")),
      tab5(qv::common::CodeTableDescriptor("TAB5")),
      agenda(ScheduleFileDescriptor()),
      frota(rec::ExportFileDescriptor("FROTA.CSV")) {
  SetStartingValues(data);
  qv::common::InitialDataRoot(data_root);
  ini.set_path(qv::common::kDataRootPath);
  agenda.set_path(kSchedulePath);
  frota.set_path(kFleetFuelPath);
  files.Declare({&ini, &vehicles, &items, &services, &postings, &hours, &accounts, &operations,
                 &persons, &vehicle_entries, &group_entries, &tab1, &tab2, &tab3, &tab4, &tab5,
                 &agenda, &frota});
}

bool Lists::Call(std::string_view procedure) {
  s_.return_code = d_.CallDialog(procedure);
  return !Failed();
}

bool Lists::Message(std::string_view utf8) {
  s_.return_code = d_.ShowMessage(utf8);
  return !Failed();
}

void Lists::ReportFailure(const qv::listing::PassFailure& run) {
  if (run.failed) Message(qv::common::FileFailureText(run.status, qv::common::FileStep::kRead));
}

bool Lists::OpenSpool(qv::common::PrintSpool& spool) {
  if (spool.Open() == qv::common::SpoolOpen::kOpen) return true;
  Message(qv::common::kSpoolBusyText);
  return false;
}

void Lists::HandOff(qv::common::PrintSpool& spool, const qv::listing::PassFailure& run) {
  s_.return_code = spool.HandOff();
  ReportFailure(run);
}

bool Lists::ReadByKey(RecordFile& f, std::string_view key, qv::listing::PassFailure& run) {
  std::memset(f.record(), ' ', f.record_length());
  if (run.failed || !f.is_open()) return false;
  std::memcpy(f.record(), key.data(), key.size());
  f.set_key_of_reference(0);
  const qv::rf::Status s = f.ReadKey();
  if (!run.Keep(s) || !s.ok()) {
    std::memset(f.record(), ' ', f.record_length());
    return false;
  }
  return true;
}

bool Lists::VehicleRejected(char* vehicle) {
  return qv::common::VehicleFilter(vehicle, db(), qv::common::kListSelection);
}

void WriteExportLine(RecordFile& out, const std::string& line) {
  std::memset(out.record(), ' ', out.record_length());
  std::memcpy(out.record(), line.data(),
              std::min<std::size_t>(line.size(), static_cast<std::size_t>(out.record_length())));
  out.Write();
}

void Lists::Run() {
  BuildPaths();
  const bool started = d_.StartDialog(SetStartingValues);
  s_.return_code = d_.return_code();
  if (!started) return;
  StartUp();
  OptionLoop();
}

void Lists::BuildPaths() {
  qv::common::ReadDataRoot(s_.ini, s_.data_root);
  struct Path {
    char* field;
    const char* suffix;
    RecordFile* file;
  };
  const Path paths[] = {
      {s_.vehicle_path, rec::kVehicleFileSuffix, &s_.vehicles},
      {s_.service_path, rec::kServiceFileSuffix, &s_.services},
      {s_.posting_path, rec::kPostingFileSuffix, &s_.postings},
      {s_.item_path, rec::kItemFileSuffix, &s_.items},
      {s_.hour_path, rec::kHourTypeFileSuffix, &s_.hours},
      {s_.operation_path, rec::kVehicleOperationFileSuffix, &s_.operations},
      {s_.account_path, rec::kOperationAccountFileSuffix, &s_.accounts},
      {s_.person_path, rec::kPersonFileSuffix, &s_.persons},
      {s_.vehicle_entry_path, rec::kVehicleDatedEntryFileSuffix, &s_.vehicle_entries},
      {s_.group_entry_path, rec::kGroupDatedEntryFileSuffix, &s_.group_entries},
      {s_.table_path[0], "\\QV\\DTA\\TAB01.INI", &s_.tab1},
      {s_.table_path[1], "\\QV\\DTA\\TAB02.INI", &s_.tab2},
      {s_.table_path[2], "\\QV\\DTA\\TAB03.INI", &s_.tab3},
      {s_.table_path[3], "\\QV\\DTA\\TAB04.INI", &s_.tab4},
      {s_.table_path[4], "\\QV\\DTA\\TAB05.INI", &s_.tab5},
  };
  for (const Path& p : paths) {
    qv::common::BuildDataPaths(s_.data_root, p.field, p.suffix);
    p.file->set_path(std::string_view(p.field, 100));
  }
}

// The eight files the module may create, in this order; the two files of
// dated entries are kept outside the system and never created here. The
// code tables fill their areas in the order TAB01, TAB03, TAB02, TAB04,
// TAB05, their counts in the order TAB01 to TAB05.
void Lists::StartUp() {
  qv::common::CreateMissingFiles({&s_.services, &s_.vehicles, &s_.postings, &s_.items,
                                  &s_.operations, &s_.accounts, &s_.hours, &s_.persons});
  RecordFile* tables[] = {&s_.tab1, &s_.tab2, &s_.tab3, &s_.tab4, &s_.tab5};
  const int area_of_table[] = {0, 2, 1, 3, 4};
  const char* names[] = {"TAB01", "TAB02", "TAB03", "TAB04", "TAB05"};
  for (int t = 0; t < 5; ++t) {
    qv::common::LoadCodeTable(d_, *tables[t], names[t],
                              db() + kCodeAreas + area_of_table[t] * kCodeAreaWidth,
                              db() + kRowCounts + 3 * t);
    s_.return_code = d_.return_code();
  }
}

// A forms failure on "INICIA" ends the loop at once (the option code is then
// the leave code); one inside an option lets the option end and the loop
// call "INICIA" again.
void Lists::OptionLoop() {
  for (;;) {
    if (!Call("INICIA")) return;
    const char option = db()[kOption];
    if (option == '0') return;
    Dispatch(option);
  }
}

// The option code is compared exactly: lower-case letters, blanks and codes
// not listed run nothing and the form comes back.
void Lists::Dispatch(char option) {
  switch (option) {
    case '1': return ListProducts();
    case '2': return ListStockTurnover();
    case '3': return ListProductMovements();
    case '4': return ListServices();
    case '5': return ListServiceMovements();
    case '6': return ExportSchedule();
    case '7': return ListGroupDatedEntries();
    case '8': return ListVehicleDatedEntries();
    case '9': return ViewCsvFolder("\\QV\\LOG\\", "C:\\QV\\TMP\\LOG.CSV");
    case 'A': return ViewCsvFolder("\\QV\\MOV\\", "C:\\QV\\TMP\\MOV.CSV");
    case 'K': return ExportFleetFuel();
    default: return;
  }
}

void ListPage::Heading() {
  spool_.line().Bytes(0, header_);
  spool_.Write(2);
  counter_.Set(2);
}

void ListPage::Detail(std::string_view line) {
  spool_.line().Bytes(0, line);
  spool_.Write(1);
  if (counter_.Add(1)) {
    spool_.WritePage();
    Heading();
  }
}

void ListPage::Extra(std::string_view line) {
  spool_.line().Bytes(0, line);
  spool_.Write(1);
}

}  // namespace qvman15

namespace {

void ListsMain(qvman15::ListsState& s, qv::frame::Params&) { qvman15::Lists(s).Run(); }

}  // namespace

QV_MODULE(QVMAN15, qvman15::ListsState, ListsMain, qv::frame::kNoItems)
