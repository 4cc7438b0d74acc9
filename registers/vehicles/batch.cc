// Action "M": RECALCULA-VEICULOS, for the administrators only. Every vehicle
// gets its readings, their dates, its fuel quantity and its consumption rate
// rebuilt from its fuel postings, and field 331 (the consumption-check
// tolerance of the fuel posting) set to the value of the batch window; the
// rules are batch_rules.h, this file moves the records.
//
// One vehicle at a time: it is read with lock, its fuel postings (part and
// supply postings of items marked as fuel) go through the work file, which
// brings them into date order, and it is rewritten and unlocked.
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
};

void VehicleRegister::RecalculateVehicles() {
  s_.maintenance.Forget();
  if (!AskBatchTolerance()) return;
  BatchRun run;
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
    if (run.stopped) {  // a vehicle is never rewritten from a partial period
      s_.vehicles.Unlock();
      break;
    }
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

// The work file is emptied and left open for update before the first vehicle
// and after each one read back, so a vehicle passed over finds it open and
// empty.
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

// The vehicle's fuel postings into the work file: the first key above plate
// + 20 blanks + ten zeros, read while the plate is the vehicle's; services,
// items gone and items not marked as fuel are left out. False, with the run
// stopped, when a read failed.
bool VehicleRegister::CollectFuelPostings(BatchRun& run) {
  const char* v = s_.vehicles.record();
  qv::rf::RecordFile& postings = s_.postings;
  qv::rf::RecordFile& items = s_.items;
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
    if (!next.ok()) {
      run.stopped = FileFailureText(next, FileStep::kRead);
      return false;
    }
    if (std::memcmp(p, v, 9) != 0) return true;
    if (p[pf::kType.offset] == '2') continue;
    std::memcpy(items.record(), p + pf::kItemCode.offset, pf::kItemCode.width);
    const Status item = items.ReadKey(false);
    if (item.invalid_key()) continue;
    if (!item.ok()) {
      run.stopped = FileFailureText(item, FileStep::kRead);
      return false;
    }
    if (items.record()[qv::records::item::kFuelKind.offset] == '0') continue;
    char* w = s_.work.record();
    std::memcpy(w + work::kDate, p + pf::kDate.offset, 8);
    std::memcpy(w + work::kDaySequence, p + pf::kDaySequence.offset, 2);
    std::memcpy(w + work::kItemCode, p + pf::kItemCode.offset, 20);
    std::memcpy(w + work::kReading, p + pf::kReading.offset, 8);
    std::memcpy(w + work::kQuantity, p + pf::kQuantity.offset, 10);
    std::memcpy(w + work::kUnitValue, p + pf::kUnitValue.offset, 10);
    s_.work.Write();
  }
}

// The work file back in date order, into the period; it is emptied after. A
// failure of the work file stops the run.
FuelPeriod VehicleRegister::ReadFuelPeriod(BatchRun& run) {
  FuelPeriod period;
  qv::rf::RecordFile& work = s_.work;
  work.Close();
  work.Open(OpenMode::kInput, LockMode::kManual);
  qv::common::ReadPass pass;
  while (pass.Next(work)) {
    const char* w = work.record();
    AddFuelPosting(period, w + work::kDate, w + work::kReading, w + work::kQuantity);
  }
  if (pass.failed()) run.stopped = pass.FailureText();
  EmptyWorkFile();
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
