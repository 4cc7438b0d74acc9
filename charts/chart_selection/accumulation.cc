/*
 * Sums one vehicle at a time into a MonthTable. AccumulateMonthlyTotals gets vehicle records by
 * key or in sequence; AddVehicle then looks up the totals record by the same plate and chooses
 * AddVehicleMonths or AddVehicleAges, which share AddAge. The work is done in the record buffers
 * of the two files, so a vehicle must be finished before the next read. NormaliseManufacture has
 * to run before AgeAt, which reads the manufacture fields without checking them.
 */
#include "charts/chart_selection/accumulation.h"

#include <cstring>

#include "common/records/vehicle_monthly_totals_record.h"
#include "common/records/vehicle_record.h"
#include "common/vehicle_filter/vehicle_filter.h"
#include "platform/sys/digits.h"

namespace qvman20 {
namespace {

namespace vf = qv::records::vehicle;
namespace tf = qv::records::totals;

bool AllDigits(const char* field, int width) {
  for (int i = 0; i < width; ++i) {
    if (field[i] < '0' || field[i] > '9') return false;
  }
  return true;
}

// Does not check the characters: the caller must know that they are digits, as
// NormaliseManufacture ensures for month and year.
int Number(const char* field, int width) {
  int n = 0;
  for (int i = 0; i < width; ++i) n = n * 10 + (field[i] - '0');
  return n;
}

// The field's offset counts from the start of the month's slot, not of the record.
std::int64_t SlotNumber(const char* slot, tf::SlotField f) {
  std::int64_t n = 0;
  qv::sys::ReadDigits(slot + f.offset, f.width).ToInt64(&n);
  return n;
}

int DaysOfMonth(int m, const char* slot, const Today& today) {
  // Tested before the month lengths, so an April still running gives its last posted day and not
  // 30.
  if (m == today.month) return static_cast<int>(SlotNumber(slot, tf::kLastDay));
  if (m == 4 || m == 6 || m == 9 || m == 11) return 30;
  if (m == 2) return 28;
  return 31;
}

// Sum and count change together or not at all, so a vehicle that does not count leaves the average
// age as it was.
void AddAge(MonthRow& row, const char* vehicle, int m, int y) {
  int age = 0;
  if (!AgeAt(vehicle, m, y, &age)) return;
  Add(row.age_sum, age, kAgeSumDigits);
  Add(row.age_count, 1, kAgeCountDigits);
}

bool IsBlank(const char* field, int width) {
  for (int i = 0; i < width; ++i) {
    if (field[i] != ' ') return false;
  }
  return true;
}

// One vehicle just read: its totals record by its plate, then the pass that
// fits. False (with the status) when the totals read failed.
bool AddVehicle(qv::rf::RecordFile& totals, char* vehicle, const Today& today, MonthTable* table,
                qv::rf::Status* failure) {
  // The plate goes into the key field of the totals buffer, where ReadKey looks for it.
  std::memcpy(totals.record() + tf::kPlate, vehicle + vf::kPlate.offset, tf::kPlateWidth);
  const qv::rf::Status s = totals.ReadKey();
  if (s.ok()) {
    AddVehicleMonths(*table, vehicle, totals.record(), today);
  } else if (s.invalid_key()) {
    // No totals record is a normal case: the vehicle adds to the ages but gives no vehicle-days.
    AddVehicleAges(*table, vehicle, today);
  } else {
    *failure = s;
    return false;
  }
  return true;
}

}  // namespace

void NormaliseManufacture(char* vehicle) {
  char* month = vehicle + vf::kManufactureMonth.offset;
  // Non-digits pass through "00" on their way to "01", so the order of these two steps matters.
  // Two digits above 12 are left alone, and AgeAt deals with them.
  if (!AllDigits(month, 2)) std::memcpy(month, "00", 2);
  if (std::memcmp(month, "00", 2) == 0) std::memcpy(month, "01", 2);
  char* year = vehicle + vf::kManufactureYear.offset;
  if (!AllDigits(year, 4)) std::memcpy(year, "0000", 4);
}

// Made in 11/2020, a vehicle at month 3 of 2023 is 12 * 3 + 3 - 11 = 28 months old; in its own
// month of manufacture it is 0.
bool AgeAt(const char* vehicle, int m, int y, int* age) {
  const int fy = Number(vehicle + vf::kManufactureYear.offset, 4);
  const int fm = Number(vehicle + vf::kManufactureMonth.offset, 2);
  int months;
  // The test fy > 0 keeps out the year "0000", which would otherwise give an age of some two
  // thousand years.
  if (y > fy && fy > 0) {
    months = 12 * (y - fy) + m - fm;
  } else if (y == fy && m >= fm) {
    months = m - fm;
  } else {
    return false;
  }
  *age = months < 0 ? 0 : months % 10000;
  return true;
}

void AddVehicleMonths(MonthTable& table, const char* vehicle, const char* totals,
                      const Today& today) {
  for (int m = 1; m <= 12; ++m) {
    const int y = YearOfMonth(m, today);
    const char* slot = totals + qv::records::MonthSlotOffset(m);
    MonthRow& row = table.month(m);
    Add(row.vehicle_days, DaysOfMonth(m, slot, today), kVehicleDaysDigits);
    AddAge(row, vehicle, m, y);
    // Days and age are already added here, so a slot of another year loses only its posted
    // figures. With today in May 2024, August belongs to 2023: a slot holding 2022 still gives 31
    // days.
    if (SlotNumber(slot, tf::kYear) != y) continue;
    Add(row.fuel_quantity, SlotNumber(slot, tf::kFuelQuantity), kFuelQuantityDigits);
    Add(row.kmh_run, SlotNumber(slot, tf::kKmhRun), kKmhRunDigits);
    Add(row.downtime, SlotNumber(slot, tf::kInactiveDays), kDowntimeDigits);
    Add(row.fuel_cost, SlotNumber(slot, tf::kFuelCost), kMoneyDigits);
    Add(row.preventive_cost, SlotNumber(slot, tf::kPreventiveCost), kMoneyDigits);
    Add(row.corrective_cost, SlotNumber(slot, tf::kCorrectiveCost), kMoneyDigits);
    Add(row.revenue, SlotNumber(slot, tf::kRevenue), kMoneyDigits);
  }
}

void AddVehicleAges(MonthTable& table, const char* vehicle, const Today& today) {
  for (int m = 1; m <= 12; ++m) AddAge(table.month(m), vehicle, m, YearOfMonth(m, today));
}

qv::rf::Status AccumulateMonthlyTotals(qv::rf::RecordFile& vehicles, qv::rf::RecordFile& totals,
                                       const char* block, const char* vehicle_code,
                                       const Today& today, MonthTable* table) {
  *table = MonthTable{};
  qv::rf::Status failure = qv::rf::Status::Of(qv::rf::st::kOk);
  // Input mode takes no record locks, so nothing here waits for a posting.
  qv::rf::Status s = vehicles.Open(qv::rf::OpenMode::kInput);
  if (s.error()) failure = s;
  s = totals.Open(qv::rf::OpenMode::kInput);
  // Both opens are tried, but the first failure is the one reported.
  if (s.error() && failure.ok()) failure = s;

  if (failure.ok() && !IsBlank(vehicle_code, vf::kPlate.width)) {
    // One vehicle, by the code as typed, without the filter.
    char* vehicle = vehicles.record();
    std::memcpy(vehicle + vf::kPlate.offset, vehicle_code, vf::kPlate.width);
    s = vehicles.ReadKey();
    // A plate that is not found is neither ok nor an error: the table stays at zero and the caller
    // gets an ok status.
    if (s.ok()) {
      NormaliseManufacture(vehicle);
      AddVehicle(totals, vehicle, today, table, &failure);
    } else if (s.error()) {
      failure = s;
    }
  } else if (failure.ok()) {
    for (;;) {
      s = vehicles.ReadNext();
      // Tested before ok(), because the end of the file is the normal way out and must not be
      // reported as a failure.
      if (s.at_end()) break;
      if (!s.ok()) {
        failure = s;
        break;
      }
      char* vehicle = vehicles.record();
      qv::common::ZeroNonDigitFuelFlags(vehicle);
      NormaliseManufacture(vehicle);
      // True from the filter means that the vehicle is left out.
      if (qv::common::VehicleFilter(vehicle, block, qv::common::kChartSelection)) continue;
      if (!AddVehicle(totals, vehicle, today, table, &failure)) break;
    }
  }
  // Reached on every path, also after a failed open, hence the test of each file.
  if (vehicles.is_open()) vehicles.Close();
  if (totals.is_open()) totals.Close();
  return failure;
}

}  // namespace qvman20
