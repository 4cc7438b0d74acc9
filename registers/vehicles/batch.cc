// Action "M": RECALCULA-VEICULOS, for the administrators only. Every vehicle
// gets its readings, their dates, its fuel quantity and its consumption rate
// rebuilt from its fuel postings, and field 331 (the consumption-check
// tolerance of the fuel posting) set to the value of the batch window; the
// rules are batch_rules.h, this file moves the records.
//
// One vehicle at a time: it is read with lock, its fuel postings (part and
// supply postings of items marked as fuel) are brought into date order, and
// it is rewritten and unlocked.
//   * The fuel postings are put into the work file's key order (date, day
//     sequence, item code) in memory. The work file is emptied before the
//     first vehicle and is empty at the end; a run that stops while it
//     gathers a vehicle's postings leaves the ones gathered in it.
//   * Each item code is read once in a run: whether it is fuel, or gone,
//     holds for the rest of the run.
//   * A vehicle that another workstation holds locked is passed over: nothing
//     is written for it. At the end, before the general screen, one message
//     names every vehicle passed over.
//   * A vehicle without fuel postings keeps its readings, dates and fuel
//     quantity; only field 331 is rewritten.
//   * A shared file that did not open, or a read of the vehicles, postings or
//     items that fails, ends the run with a message, and the vehicle whose
//     postings were being read is not rewritten: readings are never rebuilt
//     from a scan that did not finish. A rewrite that fails ends it too.
// The work file has no status item: a failure on it ends the program through
// the error report.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "common/file_status/file_status.h"
#include "common/records/item_record.h"
#include "common/records/posting_record.h"
#include "common/records/vehicle_record.h"
#include "common/supervisor/supervisor.h"
#include "registers/vehicles/batch_rules.h"
#include "registers/vehicles/recalc_work.h"
#include "registers/vehicles/register.h"

namespace qvman01 {
namespace {

namespace vf = qv::records::vehicle;
namespace pf = qv::records::posting;
using qv::common::FileFailureText;
using qv::common::FileStep;
using qv::rf::LockMode;
using qv::rf::OpenMode;
using qv::rf::Status;

}  // namespace

// What one run has met so far.
struct VehicleRegister::BatchRun {
  std::optional<std::string> stopped;    // the reason the run ended early
  std::vector<std::string> passed_over;  // plates another workstation held
  explicit BatchRun(qv::rf::RecordFile& items) : fuel_items(items) {}
  // The item codes met, each with whether it is fuel.
  qv::records::FuelItemsOfRun fuel_items;
  // The fuel postings of the vehicle at hand, as work records.
  std::vector<std::string> fuel_postings;
};

void VehicleRegister::RecalculateVehicles() {
  s_.maintenance.Forget();
  if (!AskBatchTolerance()) return;
  BatchRun run(s_.items);
  OpenBatchFiles(run);
  while (!run.stopped) {
    const BatchStep step = ReadNextVehicle(run);
    if (step == BatchStep::kEnd) break;
    if (step == BatchStep::kSkip) continue;
    ShowProgress(s_.vehicles.record());
    if (leaving() || !CollectFuelPostings(run)) {
      s_.vehicles.Unlock();
      break;
    }
    const FuelPeriod period = ReadFuelPeriod(run);
    ApplyFuelPeriod(s_.vehicles.record(), period, db() + kBatchTolerance);
    const Status rewrote = s_.vehicles.Rewrite();
    s_.vehicles.Unlock();
    if (!rewrote.ok()) run.stopped = FileFailureText(rewrote, FileStep::kStore);
  }
  for (qv::rf::RecordFile* file : {&s_.vehicles, &s_.items, &s_.postings, &s_.work}) {
    if (file->is_open()) file->Close();
  }
  EndBatch(run);
}

// The administrators only; then the batch window with the tolerance "00".
bool VehicleRegister::AskBatchTolerance() {
  if (!qv::common::SupervisorCheck(user())) {
    Message("Usuário não autorizado");
    if (leaving()) return false;
    General();
    return false;
  }
  std::memcpy(db() + kBatchTolerance, "00", 2);
  Call("INI-TELA3");
  if (leaving()) return false;
  Call("FIM-TELA3");
  return !leaving();
}

void VehicleRegister::OpenBatchFiles(BatchRun& run) {
  for (const auto& [file, mode] : {std::pair{&s_.vehicles, OpenMode::kUpdate},
                                   std::pair{&s_.items, OpenMode::kInput},
                                   std::pair{&s_.postings, OpenMode::kUpdate}}) {
    const Status opened = file->Open(mode, LockMode::kManual);
    if (!opened.ok() && !run.stopped) run.stopped = FileFailureText(opened, FileStep::kRead);
  }
  EmptyWorkFile();
  s_.vehicles.set_key_of_reference(qv::records::kVehicleKeyPlate);
  s_.postings.set_key_of_reference(qv::records::kPostingKeyPrime);
  s_.items.set_key_of_reference(qv::records::kItemKeyCode);
}

// The work file is emptied and left open for update before the first vehicle.
void VehicleRegister::EmptyWorkFile() {
  qv::rf::RecordFile& work = s_.work;
  if (work.is_open()) work.Close();
  work.Open(OpenMode::kOutput, LockMode::kManual);
  work.Close();
  work.Open(OpenMode::kUpdate, LockMode::kManual);
}

// The next plate, then its vehicle under a lock: a vehicle held elsewhere is
// passed over by that plate, one deleted meanwhile without a word.
VehicleRegister::BatchStep VehicleRegister::ReadNextVehicle(BatchRun& run) {
  qv::rf::RecordFile& vehicles = s_.vehicles;
  Status read = vehicles.ReadNext(false);
  if (read.at_end()) return BatchStep::kEnd;
  if (read.ok()) read = vehicles.ReadKey(true);
  if (read.runtime_error() == qv::rf::rt::kRecordLocked) {
    run.passed_over.emplace_back(vehicles.record(), vf::kPlate.width);
    return BatchStep::kSkip;
  }
  if (read.invalid_key()) return BatchStep::kSkip;
  if (!read.ok()) {
    run.stopped = FileFailureText(read, FileStep::kRead);
    return BatchStep::kEnd;
  }
  return BatchStep::kVehicle;
}

// Plate " - " fleet number in the search field, through "MOSTRA-PROC".
void VehicleRegister::ShowProgress(const char* vehicle) {
  char* progress = db() + kSearchText;
  std::memcpy(progress, vehicle, 9);
  std::memcpy(progress + 9, " - ", 3);
  std::memcpy(progress + 12, vehicle + vf::kFleetNumber.offset, 8);
  Call("MOSTRA-PROC");
}

// The vehicle's fuel postings, as work records: the first key above plate
// + 20 blanks + ten zeros, read while the plate is the vehicle's; services,
// items gone and items not marked as fuel are left out. False, with the run
// stopped and the records gathered so far in the work file, when a read
// failed.
bool VehicleRegister::CollectFuelPostings(BatchRun& run) {
  run.fuel_postings.clear();
  const char* v = s_.vehicles.record();
  qv::rf::RecordFile& postings = s_.postings;
  char* p = postings.record();
  std::memcpy(p, v, 9);
  std::memset(p + 9, ' ', 20);
  std::memset(p + 29, '0', 10);
  const Status started = postings.Start(qv::rf::Relation::kGreater);
  if (started.error()) {
    run.stopped = FileFailureText(started, FileStep::kRead);
    return false;
  }
  if (!started.ok()) return true;
  for (;;) {
    const Status next = postings.ReadNext(false);
    if (next.at_end()) return true;
    if (!next.ok()) return StopGathering(run, next);
    if (std::memcmp(p, v, 9) != 0) return true;
    if (p[pf::kType.offset] == '2') continue;
    bool fuel = false;
    const Status item =
        run.fuel_items.Find(std::string_view(p + pf::kItemCode.offset, pf::kItemCode.width), &fuel);
    if (!item.ok()) return StopGathering(run, item);
    if (!fuel) continue;
    std::string w(kWorkRecordLength, ' ');
    std::memcpy(w.data() + work::kDate, p + pf::kDate.offset, 8);
    std::memcpy(w.data() + work::kDaySequence, p + pf::kDaySequence.offset, 2);
    std::memcpy(w.data() + work::kItemCode, p + pf::kItemCode.offset, 20);
    std::memcpy(w.data() + work::kReading, p + pf::kReading.offset, 8);
    std::memcpy(w.data() + work::kQuantity, p + pf::kQuantity.offset, 10);
    std::memcpy(w.data() + work::kUnitValue, p + pf::kUnitValue.offset, 10);
    run.fuel_postings.push_back(std::move(w));
  }
}

// A read that failed while the vehicle's postings were gathered: the run
// stops, and the records gathered so far go to the work file, which is where
// the run leaves them.
bool VehicleRegister::StopGathering(BatchRun& run, Status failed) {
  run.stopped = FileFailureText(failed, FileStep::kRead);
  for (const std::string& w : run.fuel_postings) {
    s_.work.SetRecord(w);
    s_.work.Write();
  }
  return false;
}

// The fuel postings in the work file's key order (date, day sequence, item
// code: unique, as the posting key holds the same fields), into the period.
FuelPeriod VehicleRegister::ReadFuelPeriod(BatchRun& run) {
  std::vector<std::string>& ordered = run.fuel_postings;
  std::sort(ordered.begin(), ordered.end(), [](const std::string& a, const std::string& b) {
    return std::memcmp(a.data(), b.data(), kWorkKeyLength) < 0;
  });
  FuelPeriod period;
  for (const std::string& w : ordered) {
    AddFuelPosting(period, w.data() + work::kDate, w.data() + work::kReading,
                   w.data() + work::kQuantity);
  }
  return period;
}

// Why the run ended early, then the vehicles passed over, then the general
// screen; a failed form call ends it at once.
void VehicleRegister::EndBatch(const BatchRun& run) {
  if (leaving()) return;
  if (run.stopped) Message(*run.stopped);
  if (leaving()) return;
  if (!run.passed_over.empty()) Message(PassedOverText(run.passed_over, kMessageWidth));
  if (leaving()) return;
  General();
}

}  // namespace qvman01
