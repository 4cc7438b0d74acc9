// QVMAN12's entry, start-up and dialogue: the vehicle step, "ROTINA1",
// "ROTINA2" (the period and the choices), "PROCESSAR", the listing; then the
// cycle again, until "Z" at "DESABILITAR".
#include <cstring>

#include "common/data_paths.h"
#include "common/missing_files.h"
#include "common/posting/posting_vehicle.h"
#include "common/records/item_record.h"
#include "common/records/posting_record.h"
#include "common/records/service_record.h"
#include "common/records/vehicle_record.h"
#include "maintenance/vehicle_history/vehicle_history.h"
#include "maintenance/vehicle_history/work_record.h"

namespace qvman12 {

namespace rec = qv::records;
namespace vh = qv::records::vehicle;
using qv::posting::EmptyListEnding;
using qv::posting::VehicleStepPlaces;

// The sixteen zeros cover both dates, which lie side by side, so the period starts without limits.
// The three choices start off, and with all of them off SelectPosting skips types "1" and "2".
void SetStartingValues(char* d) {
  std::memset(d, ' ', kSize);
  std::memset(d + kPickCount, '0', 3);
  std::memset(d + kStartDate, '0', 16);
  std::memset(d + kChoices, '0', 3);
}

HistoryState::HistoryState()
    : dialog({kDefinition, kVersion, 'S', kLeaveCode, kAction, kMessage, kMessageWidth}, data,
             kSize),
      ini(qv::common::DataRootDescriptor()),
      vehicles(rec::VehicleFileDescriptor()),
      items(rec::ItemFileDescriptor()),
      services(rec::ServiceFileDescriptor()),
      postings(rec::PostingFileDescriptor()),
      work(WorkFileDescriptor()) {
  SetStartingValues(data);
  qv::common::InitialDataRoot(data_root);
  ini.set_path(qv::common::kDataRootPath);
  // The work file has a fixed path, while the four shared files get theirs in BuildPaths, once the
  // data root is known.
  work.set_path(kWorkPath);
  files.Declare({&ini, &vehicles, &items, &services, &postings, &work});
  qv::posting::ClearVehicleCopy(vehicle);
}

// The single key is the first 30 bytes, as wide as the date, day sequence and item code together.
// Reading the work file in key order is what gives the listing its date order, without a separate
// sort.
qv::rf::FileDescriptor WorkFileDescriptor() {
  qv::rf::FileDescriptor d;
  d.select_name = "TRABALHO";
  d.organization = qv::rf::Organization::kIndexed;
  d.record_length = kWorkLength;
  d.keys = {qv::rf::Key({{0, 30}})};
  d.has_status_item = false;
  return d;
}

// Stores the form's return code before testing it, so a caller that gets false can simply return
// and leave the code in the state.
bool VehicleHistory::Call(std::string_view procedure) {
  s_.return_code = d_.CallDialog(procedure);
  return !Failed();
}

bool VehicleHistory::Message(std::string_view utf8) {
  s_.return_code = d_.ShowMessage(utf8);
  return !Failed();
}

// Paths must be set before CreateMissingFiles uses the files. The work file is not in that list
// because Listing creates it anew each time.
void VehicleHistory::Run() {
  BuildPaths();
  const bool started = d_.StartDialog(SetStartingValues);
  s_.return_code = d_.return_code();
  if (!started) return;
  qv::common::CreateMissingFiles({&s_.services, &s_.vehicles, &s_.postings, &s_.items});
  Dialogue();
}

void VehicleHistory::BuildPaths() {
  qv::common::ReadDataRoot(s_.ini, s_.data_root);
  struct Path {
    char* field;
    const char* suffix;
    qv::rf::RecordFile* file;
  };
  // Each row ties a path field to its suffix and its file, so a further shared file needs one row
  // here and its own field in the state.
  const Path paths[] = {{s_.service_path, rec::kServiceFileSuffix, &s_.services},
                        {s_.vehicle_path, rec::kVehicleFileSuffix, &s_.vehicles},
                        {s_.posting_path, rec::kPostingFileSuffix, &s_.postings},
                        {s_.item_path, rec::kItemFileSuffix, &s_.items}};
  for (const Path& p : paths) {
    qv::common::BuildDataPaths(s_.data_root, p.field, p.suffix);
    p.file->set_path(std::string_view(p.field, 100));
  }
}

// A failed form call ends the dialogue where it stands: nothing further is
// shown or printed (a failed "PROCESSAR" prints nothing).
void VehicleHistory::Dialogue() {
  const VehicleStepPlaces places{kPlate, EmptyListEnding::kDisable};
  for (;;) {
    if (!Call("DESABILITAR") || action() == 'Z') return;
    // Only a blank plate opens the vehicle list; a plate already on the screen goes straight to
    // ReadPostingVehicle.
    if (std::string_view(db() + kPlate, 9).find_first_not_of(' ') == std::string_view::npos) {
      if (!Call("ROTINA0")) return;
      qv::posting::LookUpVehicleList(s_.vehicles, d_, places);
      if (Failed()) return;
      if (action() == 'D') continue;
    }
    const bool read = qv::posting::ReadPostingVehicle(s_.vehicles, d_, places, s_.vehicle,
                                                      /*repair_numbers=*/false);
    if (Failed()) return;
    // No failure, but no vehicle either: the cycle starts over at "DESABILITAR".
    if (!read) continue;
    // The fleet number and name go into the data block before "ROTINA1", so the form is called
    // with those of the vehicle just read.
    std::memcpy(db() + kFleetNumber, s_.vehicle + vh::kFleetNumber.offset, 9);
    std::memcpy(db() + kVehicleName, s_.vehicle + vh::kDescription.offset, 20);
    if (!Call("ROTINA1")) return;
    if (!Call("ROTINA2")) return;
    if (action() == 'D') continue;
    if (!Call("PROCESSAR")) return;
    if (action() == 'D') continue;
    // Listing returns false only when showing its message failed. After a busy spool or a file
    // failure whose text was shown, the dialogue goes on with another cycle.
    if (!Listing()) return;
  }
}

}  // namespace qvman12

namespace {

// The VehicleHistory object lasts only for this call; the data block, files and return code stay
// in s.
void VehicleHistoryMain(qvman12::HistoryState& s, qv::frame::Params& p) {
  qvman12::VehicleHistory(s, p).Run();
}

// Item 1: the value factor (10 digits, 4 decimals), never changed.
constexpr qv::frame::ItemDecl kItems[] = {{10}};

}  // namespace

QV_MODULE(QVMAN12, qvman12::HistoryState, VehicleHistoryMain, kItems)
