// QVMAN14's entry, start-up and dialogue: the item (its code, or the item
// search and its pick list), "ROTINA1" and "ROTINA2", the vehicle (one, or
// all with "2" and a blank plate), the period, "IMPRIMIR", the listing;
// then the cycle again, until "Z" at "DESABILITAR".
#include <cstring>

#include "common/data_paths.h"
#include "common/missing_files.h"
#include "common/posting/posting_item.h"
#include "common/posting/posting_vehicle.h"
#include "common/posting/read_copy.h"
#include "common/records/item_record.h"
#include "common/records/posting_record.h"
#include "common/records/vehicle_record.h"
#include "maintenance/item_history/item_history.h"
#include "maintenance/item_history/work_record.h"

namespace qvman14 {

namespace rec = qv::records;
namespace vh = qv::records::vehicle;
using qv::posting::EmptyListEnding;
using qv::posting::VehicleStepPlaces;

namespace {

bool Blank(const char* field, int width) {
  return std::string_view(field, width).find_first_not_of(' ') == std::string_view::npos;
}

}  // namespace

void SetStartingValues(char* d) {
  std::memset(d, ' ', kSize);
  std::memset(d + kPickCount, '0', 3);
  std::memset(d + kStartDate, '0', 16);
}

HistoryState::HistoryState()
    : dialog({kDefinition, kVersion, 'S', kLeaveCode, kAction, kMessage, kMessageWidth}, data,
             kSize),
      ini(qv::common::DataRootDescriptor()),
      vehicles(rec::VehicleFileDescriptor()),
      items(rec::ItemFileDescriptor()),
      postings(rec::PostingFileDescriptor()),
      work(WorkFileDescriptor()) {
  SetStartingValues(data);
  qv::common::InitialDataRoot(data_root);
  ini.set_path(qv::common::kDataRootPath);
  work.set_path(kWorkPath);
  files.Declare({&ini, &vehicles, &items, &postings, &work});
  qv::posting::ClearItemCopy(item);
  qv::posting::ClearVehicleCopy(vehicle);
}

qv::rf::FileDescriptor WorkFileDescriptor() {
  qv::rf::FileDescriptor d;
  d.select_name = "TRABALHO";
  d.organization = qv::rf::Organization::kIndexed;
  d.record_length = kWorkLength;
  d.keys = {qv::rf::Key({{0, 39}})};
  d.has_status_item = false;
  return d;
}

bool ItemHistory::Call(std::string_view procedure) {
  s_.return_code = d_.CallDialog(procedure);
  return !Failed();
}

bool ItemHistory::Message(std::string_view utf8) {
  s_.return_code = d_.ShowMessage(utf8);
  return !Failed();
}

void ItemHistory::Run() {
  BuildPaths();
  const bool started = d_.StartDialog(SetStartingValues);
  s_.return_code = d_.return_code();
  if (!started) return;
  qv::common::CreateMissingFiles({&s_.vehicles, &s_.postings, &s_.items});
  Dialogue();
}

void ItemHistory::BuildPaths() {
  qv::common::ReadDataRoot(s_.ini, s_.data_root);
  struct Path {
    char* field;
    const char* suffix;
    qv::rf::RecordFile* file;
  };
  const Path paths[] = {{s_.vehicle_path, rec::kVehicleFileSuffix, &s_.vehicles},
                        {s_.item_path, rec::kItemFileSuffix, &s_.items},
                        {s_.posting_path, rec::kPostingFileSuffix, &s_.postings}};
  for (const Path& p : paths) {
    qv::common::BuildDataPaths(s_.data_root, p.field, p.suffix);
    p.file->set_path(std::string_view(p.field, 100));
  }
}

// A failed form call ends the dialogue where it stands: nothing further is
// shown or printed (a failed "IMPRIMIR" prints nothing).
void ItemHistory::Dialogue() {
  for (;;) {
    if (!Call("DESABILITAR") || action() == 'Z') return;
    if (Blank(db() + kItemCode, 20)) {
      if (!Call("ROTINA0")) return;
      qv::posting::SearchPostingItem(s_.items, d_);
      if (Failed()) return;
      if (action() == 'D') continue;
    }
    // Only a good read is the item: not on file "Ítem não cadastrado", any
    // other failure its file-failure text; the copy then stays blank.
    qv::posting::ClearItemCopy(s_.item);
    const bool read = qv::posting::ReadIntoCopy(
        s_.items, std::string_view(db() + kItemCode, 20), d_, "Ítem não cadastrado", nullptr,
        s_.item);
    if (Failed()) return;
    if (!read || Blank(s_.item, 20)) continue;
    std::memcpy(db() + kItemName, s_.item + rec::item::kDescription.offset, 50);
    if (!Call("ROTINA1") || !Call("ROTINA2")) return;
    if (action() == 'D') continue;
    const bool vehicle = ChooseVehicle();
    if (Failed()) return;
    if (!vehicle) continue;
    if (!Call("ROTINA4") || !Call("ROTINA5")) return;
    if (action() == 'D') continue;
    if (!Call("IMPRIMIR")) return;
    if (action() == 'D') continue;
    if (!Listing()) return;
  }
}

bool ItemHistory::ChooseVehicle() {
  const VehicleStepPlaces places{kPlate, EmptyListEnding::kActionBack};
  if (Blank(db() + kPlate, 9)) {
    if (action() == '2') {
      qv::posting::ClearVehicleCopy(s_.vehicle);  // all vehicles
      return true;
    }
    if (!Call("ROTINA3")) return false;
    // An empty list sets "D" without a form call; the blank plate then
    // reads as a vehicle not on file.
    qv::posting::LookUpVehicleList(s_.vehicles, d_, places);
    if (Failed()) return false;
  }
  if (!qv::posting::ReadPostingVehicle(s_.vehicles, d_, places, s_.vehicle,
                                       /*repair_numbers=*/false)) {
    return false;
  }
  std::memcpy(db() + kFleetNumber, s_.vehicle + vh::kFleetNumber.offset, 9);
  std::memcpy(db() + kVehicleName, s_.vehicle + vh::kDescription.offset, 20);
  return true;
}

}  // namespace qvman14

namespace {

void ItemHistoryMain(qvman14::HistoryState& s, qv::frame::Params& p) {
  qvman14::ItemHistory(s, p).Run();
}

// Item 1: the value factor (10 digits, 4 decimals), never changed.
constexpr qv::frame::ItemDecl kItems[] = {{10}};

}  // namespace

QV_MODULE(QVMAN14, qvman14::HistoryState, ItemHistoryMain, kItems)
