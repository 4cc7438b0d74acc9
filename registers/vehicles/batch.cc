// Action "M": RECALCULA-VEICULOS, for the administrators only. Every vehicle
// gets its readings, their dates, its fuel quantity and its consumption rate
// rebuilt from its fuel postings, and field 331 (the consumption-check
// tolerance of the fuel posting) set to the value of the batch window.
//
// One vehicle at a time: it is read with lock, its fuel postings (part and
// supply postings of items marked as fuel) go through the work file, which
// brings them into date order, and it is rewritten and unlocked.
//   * A vehicle that another workstation holds locked is passed over: the
//     read moves past it and nothing is written for it. At the end, before
//     the general screen, one message names every vehicle passed over.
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
#include "platform/sys/digits.h"
#include "registers/vehicles/batch_rules.h"
#include "registers/vehicles/digit_fields.h"
#include "registers/vehicles/recalc_work.h"
#include "registers/vehicles/register.h"

namespace qvman01 {
namespace {

namespace vf = qv::records::vehicle;
namespace pf = qv::records::posting;
using qv::common::FileFailureText;
using qv::common::FileStep;
using qv::rf::OpenMode;
using qv::rf::Status;
using qv::sys::ReadDigits;
using qv::sys::Wide;

// YYYYMMDD to DDMMYYYY.
void PutDdmmyyyy(char* field, const char* yyyymmdd) {
  std::memcpy(field, yyyymmdd + 6, 2);
  std::memcpy(field + 2, yyyymmdd + 4, 2);
  std::memcpy(field + 4, yyyymmdd, 4);
}

// The fuel period of one vehicle, from its work records in date order.
struct FuelPeriod {
  bool any = false;            // at least one fuel posting
  char first_reading[8];
  char last_reading[8];
  char first_date[8];
  char last_date[8];
  Wide quantity;               // 10 digits, 4 decimals; a carry beyond is lost
};

}  // namespace

void VehicleRegister::RecalculateVehicles() {
  s_.maintenance.Forget();
  if (!qv::common::SupervisorCheck(user())) {
    Message("Usuário não autorizado");
    if (leaving()) return;
    SetState('1');
    Call("SHOW-GERAL");
    return;
  }
  std::memcpy(db() + kBatchTolerance, "00", 2);
  Call("INI-TELA3");
  if (leaving()) return;
  Call("FIM-TELA3");
  if (leaving()) return;

  qv::rf::RecordFile& vehicles = s_.vehicles;
  qv::rf::RecordFile& items = s_.items;
  qv::rf::RecordFile& postings = s_.postings;
  qv::rf::RecordFile& work = s_.work;
  std::optional<std::string> stopped;
  std::vector<std::string> passed_over;  // plates another workstation held
  for (const auto& [file, mode] : {std::pair{&vehicles, OpenMode::kUpdate},
                                   std::pair{&items, OpenMode::kInput},
                                   std::pair{&postings, OpenMode::kUpdate}}) {
    const Status opened = file->Open(mode, qv::rf::LockMode::kManual);
    if (!opened.ok() && !stopped) stopped = FileFailureText(opened, FileStep::kRead);
  }
  // The work file is emptied and left open for update before the first
  // vehicle and after each one read back, so a vehicle passed over finds it
  // open and empty.
  auto empty_work = [&work] {
    if (work.is_open()) work.Close();
    work.Open(OpenMode::kOutput, qv::rf::LockMode::kManual);
    work.Close();
    work.Open(OpenMode::kUpdate, qv::rf::LockMode::kManual);
  };
  empty_work();

  vehicles.set_key_of_reference(qv::records::kVehicleKeyPlate);
  postings.set_key_of_reference(qv::records::kPostingKeyPrime);
  items.set_key_of_reference(qv::records::kItemKeyCode);
  while (!stopped) {
    // The next plate, then its vehicle under a lock: a vehicle held
    // elsewhere is passed over by that plate, one gone meanwhile without a
    // word.
    Status read = vehicles.ReadNext(false);
    if (read.at_end()) break;
    if (read.ok()) read = vehicles.ReadKey(true);
    if (read.runtime_error() == qv::rf::rt::kRecordLocked) {
      passed_over.emplace_back(vehicles.record(), vf::kPlate.width);
      continue;
    }
    if (read.invalid_key()) continue;
    if (!read.ok()) {
      stopped = FileFailureText(read, FileStep::kRead);
      break;
    }
    char* v = vehicles.record();
    char* progress = db() + kSearchText;
    std::memcpy(progress, v, 9);
    std::memcpy(progress + 9, " - ", 3);
    std::memcpy(progress + 12, v + vf::kFleetNumber.offset, 8);
    Call("MOSTRA-PROC");
    if (leaving()) {
      vehicles.Unlock();
      break;
    }

    // The vehicle's postings: the first key above plate + 20 blanks + ten
    // zeros, read while the plate is the vehicle's.
    char* p = postings.record();
    std::memcpy(p, v, 9);
    std::memset(p + 9, ' ', 20);
    std::memset(p + 29, '0', 10);
    const Status started = postings.Start(qv::rf::Relation::kGreater);
    bool scan_failed = false;
    if (started.error()) {
      stopped = FileFailureText(started, FileStep::kRead);
      scan_failed = true;
    } else if (started.ok()) {
      for (;;) {
        const Status next = postings.ReadNext(false);
        if (next.at_end()) break;
        if (!next.ok()) {
          stopped = FileFailureText(next, FileStep::kRead);
          scan_failed = true;
          break;
        }
        if (std::memcmp(p, v, 9) != 0) break;
        if (p[pf::kType.offset] == '2') continue;
        std::memcpy(items.record(), p + pf::kItemCode.offset, pf::kItemCode.width);
        const Status item = items.ReadKey(false);
        if (item.invalid_key()) continue;
        if (!item.ok()) {
          stopped = FileFailureText(item, FileStep::kRead);
          scan_failed = true;
          break;
        }
        if (items.record()[qv::records::item::kFuelKind.offset] == '0') continue;
        char* w = work.record();
        std::memcpy(w + work::kDate, p + pf::kDate.offset, 8);
        std::memcpy(w + work::kDaySequence, p + pf::kDaySequence.offset, 2);
        std::memcpy(w + work::kItemCode, p + pf::kItemCode.offset, 20);
        std::memcpy(w + work::kReading, p + pf::kReading.offset, 8);
        std::memcpy(w + work::kQuantity, p + pf::kQuantity.offset, 10);
        std::memcpy(w + work::kUnitValue, p + pf::kUnitValue.offset, 10);
        work.Write();
      }
    }
    if (scan_failed) {
      vehicles.Unlock();
      break;
    }

    // Back in date order: the first fuel posting with a reading opens the
    // period (its litres were taken before it); the others close it.
    FuelPeriod period;
    std::memset(period.first_reading, '0', 8);
    std::memset(period.last_reading, '0', 8);
    std::memset(period.first_date, '0', 8);
    std::memset(period.last_date, '0', 8);
    work.Close();
    work.Open(OpenMode::kInput, qv::rf::LockMode::kManual);
    while (work.ReadNext(false).ok()) {
      const char* w = work.record();
      period.any = true;
      if (std::memcmp(period.first_reading, "00000000", 8) == 0) {
        std::memcpy(period.first_reading, w + work::kReading, 8);
        std::memcpy(period.first_date, w + work::kDate, 8);
      } else {
        std::memcpy(period.last_reading, w + work::kReading, 8);
        period.quantity = (period.quantity + ReadDigits(w + work::kQuantity, 10)) % Wide::Pow10(10);
        std::memcpy(period.last_date, w + work::kDate, 8);
      }
    }
    empty_work();

    if (period.any) {
      if (!AllDigits(v + vf::kKmhOffset.offset, 6)) std::memcpy(v + vf::kKmhOffset.offset, "000000", 6);
      std::memcpy(v + vf::kCurrentReading.offset, period.last_reading, 8);
      std::memcpy(v + vf::kInitialReading.offset, period.first_reading, 8);
      const Wide fuel = period.quantity / 100;
      qv::sys::StoreLast(v + vf::kFuelQuantity.offset, 8, fuel);
      PutDdmmyyyy(v + vf::kInitialReadingDate.offset, period.first_date);
      PutDdmmyyyy(v + vf::kCurrentReadingDate.offset, period.last_date);
      if (!fuel.zero()) {
        const Wide distance = ReadDigits(period.last_reading, 8) +
                              ReadDigits(v + vf::kKmhOffset.offset, 6) -
                              ReadDigits(period.first_reading, 8);
        qv::sys::StoreLast(v + vf::kConsumptionRate.offset, 4, distance * 100 / fuel);
      }
    }
    std::memcpy(v + vf::kConsumptionTolerance.offset, db() + kBatchTolerance, 2);
    const Status rewrote = vehicles.Rewrite();
    vehicles.Unlock();
    if (!rewrote.ok()) stopped = FileFailureText(rewrote, FileStep::kStore);
  }

  for (qv::rf::RecordFile* file : {&vehicles, &items, &postings, &work}) {
    if (file->is_open()) file->Close();
  }
  if (leaving()) return;
  if (stopped) Message(*stopped);
  if (leaving()) return;
  if (!passed_over.empty()) Message(PassedOverText(passed_over, kMessageWidth));
  if (leaving()) return;
  SetState('1');
  Call("SHOW-GERAL");
}

}  // namespace qvman01
