// QVMAN01's entry and VehicleRegisterMain: the module skeleton, then the main
// dispatch until the leave code "Z".
#include <cstring>

#include "common/code_tables/code_tables.h"
#include "common/data_paths.h"
#include "common/dialog/dispatch.h"
#include "common/missing_files.h"
#include "common/records/export_file.h"
#include "common/records/item_record.h"
#include "common/records/posting_record.h"
#include "common/records/vehicle_record.h"
#include "registers/vehicles/initial_block.h"
#include "registers/vehicles/recalc_work.h"
#include "registers/vehicles/register.h"

namespace qvman01 {

namespace rec = qv::records;

// The work record starts with its key, and the date leads the key as YYYYMMDD, so plain character
// order is date order. The day sequence and then the item code separate postings of the same day.
qv::rf::FileDescriptor RecalcWorkDescriptor() {
  qv::rf::FileDescriptor d;
  d.select_name = "QVMAN01.TMP";
  d.organization = qv::rf::Organization::kIndexed;
  d.record_length = kWorkRecordLength;
  // One key over bytes 0 to 29: 8 of date, 2 of day sequence and 20 of item code. A change to the
  // offsets in recalc_work.h has to keep these three together at the front.
  d.keys = {qv::rf::Key({{0, kWorkKeyLength}})};
  d.has_status_item = false;
  return d;
}

// Members are built in the order register.h declares them, not the order written here.
// `maintenance` takes references to `vehicles` and `dialog`, so it has to stay declared after
// both.
RegisterState::RegisterState()
    : dialog({kDefinition, kVersion, 'S', kLeaveCode, kAction, kMessage, kMessageWidth}, data,
             kSize),
      ini(qv::common::DataRootDescriptor()),
      vehicles(rec::VehicleFileDescriptor()),
      items(rec::ItemFileDescriptor()),
      postings(rec::PostingFileDescriptor()),
      work(RecalcWorkDescriptor()),
      tables{qv::rf::RecordFile(qv::common::CodeTableDescriptor("TAB1")),
             qv::rf::RecordFile(qv::common::CodeTableDescriptor("TAB2")),
             qv::rf::RecordFile(qv::common::CodeTableDescriptor("TAB3")),
             qv::rf::RecordFile(qv::common::CodeTableDescriptor("TAB4")),
             qv::rf::RecordFile(qv::common::CodeTableDescriptor("TAB5"))},
      export_file(rec::ExportFileDescriptor("FROTA.CSV")),
      maintenance(kVehicleMaintenance, vehicles, dialog, return_code) {
  // `dialog` already holds the address of this block, which is only blanked here. The zeros of the
  // digit fields come later, from SetStartingValues during the first form call.
  std::memset(data, ' ', kSize);
  qv::common::InitialDataRoot(data_root);
  for (char* path : {vehicle_path, posting_path, item_path}) std::memset(path, ' ', kPathWidth);
  for (char* path : table_paths) std::memset(path, ' ', kPathWidth);
  // Only these three files have fixed paths. The others lie under the data root, which is not
  // known until Run has read it, so their paths are set there.
  ini.set_path(qv::common::kDataRootPath);
  work.set_path(kWorkPath);
  export_file.set_path("C:\\QV\\TMP\\FROTA.CSV");
  // The sequence of Declare and the two Add steps repeats the member order in register.h, which is
  // the order of the close-all; a new file belongs at the same place in both.
  files.Declare({&ini, &vehicles, &items, &postings, &work});
  for (qv::rf::RecordFile& t : tables) files.Add(t);
  files.Add(export_file);
}

// Start-up runs in a fixed order: the data root is read first because each shared path is built
// from it, the paths are set before missing files are created, and the dialog starts before the
// code tables load, since loading works through it.
void VehicleRegister::Run() {
  // Data root and the shared paths, then the shared files this register
  // needs, created empty when missing.
  qv::common::ReadDataRoot(s_.ini, s_.data_root);
  qv::common::BuildDataPaths(s_.data_root, s_.vehicle_path, rec::kVehicleFileSuffix);
  qv::common::BuildDataPaths(s_.data_root, s_.posting_path, rec::kPostingFileSuffix);
  qv::common::BuildDataPaths(s_.data_root, s_.item_path, rec::kItemFileSuffix);
  for (int t = 0; t < kCodeTableCount; ++t) {
    qv::common::BuildDataPaths(s_.data_root, s_.table_paths[t], kCodeTables[t].suffix);
    // The view spans the whole fixed-width path area, with whatever blanks follow the path.
    s_.tables[t].set_path(std::string_view(s_.table_paths[t], kPathWidth));
  }
  s_.vehicles.set_path(std::string_view(s_.vehicle_path, kPathWidth));
  s_.postings.set_path(std::string_view(s_.posting_path, kPathWidth));
  s_.items.set_path(std::string_view(s_.item_path, kPathWidth));
  // The code tables, the work file and the export file are not in this list, so they are not
  // created at this point.
  qv::common::CreateMissingFiles({&s_.vehicles, &s_.postings, &s_.items});

  // The first form call's answer is not dispatched: the register always
  // opens on its general screen.
  const bool started = d_.StartDialog(SetStartingValues);
  // Copied before the test, so that a start that fails still hands its code back to the caller.
  s_.return_code = d_.return_code();
  if (!started) return;
  // Replaces whatever action the first form call left; 'F' leads to General in Dispatch.
  d_.set_action('F');
  LoadCodeTables();
  Dispatch();
}

void VehicleRegister::LoadCodeTables() {
  for (int t = 0; t < kCodeTableCount; ++t) {
    // After a failed form call the module is leaving: no more messages.
    if (leaving()) return;
    // List places come from the table and cannot be computed from `t`, because TAB03's list lies
    // before TAB02's: for `t` 1 the list is at 23737 and its count at 43720.
    const CodeTablePlace& place = kCodeTables[t];
    // Only a true result copies the dialog's return code, so a later table that returns false
    // leaves an earlier code standing.
    if (qv::common::LoadCodeTable(d_, s_.tables[t], place.name, db() + place.list,
                                  db() + place.count)) {
      s_.return_code = d_.return_code();
    }
  }
}

// Maps each action code of the general screen to its routine. CallSubmodule sets 'F' as the next
// action, so the general screen returns after a sub-module; both are called here without the
// plate, as no vehicle is shown. A code handled elsewhere, such as 'J', is unknown to this table
// and takes the fallback.
void VehicleRegister::Dispatch() {
  qv::dialog::DispatchLoop(d_,
                           {{'A', [this] { SearchVehicle(); }},
                            {'1', [this] { ShowVehicle(); }},
                            {'B', [this] { InsertVehicle(); }},
                            {'C', [this] { ChangeVehicle(); }},
                            {'D', [this] { DeleteVehicle(); }},
                            {'E', [this] { ExportFleet(); }},
                            {'M', [this] { RecalculateVehicles(); }},
                            {'Q', [this] { CallSubmodule("C:\\QV\\PRG\\QVMAN61.DLL", false); }},
                            {'H', [this] { CallSubmodule("C:\\QV\\PRG\\QVMAN21.DLL", false); }},
                            {'F', [this] { General(); }}},
                           // An unknown code brings back the general screen.
                           [this] { General(); });
}

}  // namespace qvman01

namespace {

// The VehicleRegister lives for one call and holds only references; whatever must last between
// routines belongs in RegisterState.
void VehicleRegisterMain(qvman01::RegisterState& s, qv::frame::Params& p) {
  qvman01::VehicleRegister(s, p).Run();
}

// Item 1: the signed-on user (10 characters); item 2: the value factor (10
// digits, 4 decimals). Neither is ever changed.
constexpr qv::frame::ItemDecl kItems[] = {{10}, {10}};

}  // namespace

// The order of kItems is the numbering that user() and factor() rely on, as items 1 and 2.
QV_MODULE(QVMAN01, qvman01::RegisterState, VehicleRegisterMain, kItems)
