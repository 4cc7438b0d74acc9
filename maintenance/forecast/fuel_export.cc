// The daily fuel projection (ExportFuelDays): for every day from today to
// DATA-LIMITE, the km|h, km|h per litre and litres of each of six fuels over
// the vehicles that count that day, and the projected stock of each fuel in
// the chosen garages, written to C:\QV\TMP\COMB.CSV and shown in the
// program configured for CSV files.
//
// The vehicles (and, with OPCAO-OPERACAO "1", their operations) are read
// once at the start of the run, then the days are worked from memory: the
// day records are those a day-by-day reading of unchanged files gives. A
// plate not on file, or a vehicle file without records, ends the days after
// the first one (its record with zero figures). A DATA-LIMITE that is not a
// date gives no day; the loop also ends where the calendar does. A failure
// of a file read (a damaged vehicle, operation, item or day) ends the run
// with the file-failure text: no day is worked from a partial fleet, and a
// file cut short is not shown.
#include <cstring>
#include <vector>

#include "common/file_status/file_status.h"
#include "common/records/item_record.h"
#include "common/records/export_file.h"
#include "common/records/vehicle_operation_record.h"
#include "common/viewer/viewer.h"
#include "maintenance/forecast/forecast.h"
#include "maintenance/forecast/work_files.h"
#include "platform/sys/dates.h"

namespace qvman13 {

namespace rec = qv::records;
namespace vh = qv::records::vehicle;
namespace it = qv::records::item;
using qv::rf::LockMode;
using qv::rf::OpenMode;
using qv::rf::Relation;

namespace {

struct FleetVehicle {
  std::string record;                   // cleaned
  std::vector<std::string> operations;  // its operation records, in key order
};

void WriteCsvLine(qv::rf::RecordFile& out, const std::string& line) {
  std::memset(out.record(), ' ', rec::kExportRecordLength);
  std::memcpy(out.record(), line.data(), line.size());
  out.Write();
}

}  // namespace

// False when a form call failed.
bool Forecast::ExportFuelDays() {
  const std::string start = qv::sys::Today();
  const std::string end = AmdOf(db() + kLimitDate);
  const bool one = !PlateBlank();
  const bool by_operation = db()[kOperationOption] == '1';
  const bool stored = db()[kStoredFigures] == '1';
  const Wide percent = qv::sys::ReadSigned(db() + kFuelPercent, 3);

  // CollectFuelDays.
  qv::rf::RecordFile& days = s_.fuel_days;
  days.Open(OpenMode::kOutput, LockMode::kAutomatic);
  days.Close();
  days.Open(OpenMode::kUpdate, LockMode::kAutomatic);
  qv::rf::RecordFile& vehicles = s_.vehicles;
  qv::rf::RecordFile& operations = s_.operations;
  vehicles.Open(OpenMode::kInput, LockMode::kManual);
  operations.Open(OpenMode::kInput, LockMode::kManual);
  std::vector<FleetVehicle> fleet;
  qv::common::ReadPass pass;
  bool first_day_only = false;
  vehicles.set_key_of_reference(rec::kVehicleKeyPlate);
  std::memset(vehicles.record(), ' ', rec::kVehicleRecordLength);
  if (one) {
    std::memcpy(vehicles.record(), db() + kPlate, 9);
    if (vehicles.is_open() && vehicles.ReadKey().ok()) {
      fleet.push_back({std::string(vehicles.record(), rec::kVehicleRecordLength), {}});
    } else {
      first_day_only = true;
    }
  } else if (!vehicles.is_open() || !vehicles.Start(Relation::kNotLess).ok()) {
    first_day_only = true;
  } else {
    while (pass.Next(vehicles)) {
      const char garage = vehicles.record()[vh::kGarage.offset];
      if (garage >= '1' && garage <= '6' && db()[kGarages + (garage - '1')] == '0') continue;
      fleet.push_back({std::string(vehicles.record(), rec::kVehicleRecordLength), {}});
    }
  }
  for (FleetVehicle& v : fleet) {
    CleanVehicle(v.record.data());
    if (!by_operation || !operations.is_open()) continue;
    std::memset(operations.record(), '0', operations.record_length());
    std::memcpy(operations.record(), v.record.data(), 9);
    operations.set_key_of_reference(0);
    if (!operations.Start(Relation::kNotLess).ok()) continue;
    while (pass.Next(operations) &&
           std::memcmp(operations.record(), v.record.data(), 9) == 0) {
      v.operations.emplace_back(operations.record(), operations.record_length());
    }
  }
  if (pass.failed()) {
    if (operations.is_open()) operations.Close();
    if (vehicles.is_open()) vehicles.Close();
    days.Close();
    return Message(pass.FailureText());
  }
  if (qv::sys::IsCalendarDate(end)) {
    std::string day = start;
    while (day <= end) {
      char* d = days.record();
      std::memset(d, '0', fuel_day::kLength);
      std::memcpy(d, day.data(), 8);
      for (const FleetVehicle& v : fleet) {
        if (by_operation) {
          bool covered = false;
          for (const std::string& op : v.operations) {
            if (OperationCovers(op.data(), day)) {
              covered = true;
              break;
            }
          }
          if (!covered) continue;
        }
        const int k = FuelOfVehicle(v.record.data());
        if (k == 0) continue;
        AccumulateVehicle(d, k, VehicleDayFigures(v.record.data(), stored, start));
      }
      days.Write();
      if (first_day_only) break;
      const std::string next = qv::sys::DateOfDay(qv::sys::DayNumber(day) + 1);
      if (next == "00000000") break;
      day = next;
    }
  }
  if (operations.is_open()) operations.Close();
  if (vehicles.is_open()) vehicles.Close();
  days.Close();

  // SumFuelStock.
  std::array<Wide, kFuels> stock{};
  qv::rf::RecordFile& items = s_.items;
  items.Open(OpenMode::kInput, LockMode::kManual);
  items.set_key_of_reference(rec::kItemKeyCode);
  while (items.is_open() && pass.Next(items)) {
    const char code = items.record()[it::kFuelKind.offset];
    if (code < '1' || code > '6') continue;
    for (int g = 1; g <= 6; ++g) {
      if (db()[kGarages + g - 1] != '1') continue;
      stock[code - '1'] +=
          qv::sys::ReadSigned(items.record() + rec::ItemGarageField(g, it::kGarageStock), 10);
    }
  }
  if (items.is_open()) items.Close();
  if (pass.failed()) return Message(pass.FailureText());
  for (Wide& s : stock) s = NextStock(s, 0, 0);  // its low 10 digits and the sign

  // The CSV.
  days.Open(OpenMode::kInput, LockMode::kAutomatic);
  s_.csv.Open(OpenMode::kOutput, LockMode::kAutomatic);
  WriteCsvLine(s_.csv, FuelHeaderLine());
  FuelTotals totals;
  bool written = false;
  while (pass.Next(days)) {
    WriteCsvLine(s_.csv, Trimmed(FuelDayLine(days.record(), stock, percent, totals)));
    written = true;
  }
  WriteCsvLine(s_.csv, Trimmed(FuelTotalsLine(totals)));
  days.Close();
  s_.csv.Close();
  if (pass.failed()) return Message(pass.FailureText());
  if (!written) return true;
  qv::common::OpenExportInViewer(d_, kFuelCsvPath);
  s_.return_code = d_.return_code();
  return !Failed();
}

}  // namespace qvman13
