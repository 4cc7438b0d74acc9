/*
 * Computes a vehicle's figures from its record without changing it. Cost and day count come first
 * because later figures divide or are divided by them, and the estimate builds on the per-day
 * figure already stored in the result. A zero divisor gives a zero figure.
 */
#include "registers/vehicles/figures.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "common/records/vehicle_record.h"
#include "platform/sys/dates.h"
#include "platform/sys/digits.h"
#include "registers/vehicles/digit_fields.h"

namespace qvman01 {
namespace {

namespace vf = qv::records::vehicle;
using qv::sys::ReadDigits;
using qv::sys::StoreLast;
using qv::sys::Wide;

Wide Field(const char* r, qv::records::VehicleField f) { return ReadDigits(r + f.offset, f.width); }

// Year first is the order DayNumber is given, and the form in which today's date arrives.
std::string ToYyyymmdd(const char* ddmmyyyy) {
  return std::string(ddmmyyyy + 4, 4) + std::string(ddmmyyyy + 2, 2) + std::string(ddmmyyyy, 2);
}

// |day(a) - day(b)|, 0 when either is no calendar date.
std::int64_t DaysBetween(std::int64_t a, std::int64_t b) {
  if (a == 0 || b == 0) return 0;
  return a > b ? a - b : b - a;
}

}  // namespace

VehicleFigures ComputeFigures(const char* r, char basis, const char* factor10,
                              std::string_view today) {
  VehicleFigures out;
  Wide cost;
  if (basis == kRecordedCost) {
    cost = ReadDigits(r + vf::kAccumulatedCost.offset + 3, 8);
  } else {
    // A factor of 1.0000 (0000010000) turns an indexed 1500000000 into 150000, which is 1500.00;
    // only the last 8 digits are kept.
    cost = (Field(r, vf::kIndexedCost) * ReadDigits(factor10, 10) / Wide::Pow10(8)) %
           Wide::Pow10(8);
  }

  const std::string start = ToYyyymmdd(r + vf::kInitialReadingDate.offset);
  std::string end = ToYyyymmdd(r + vf::kCurrentReadingDate.offset);
  if (end == "00000000") end = std::string(today);
  const std::int64_t end_day = qv::sys::DayNumber(end);
  std::int64_t days = DaysBetween(end_day, qv::sys::DayNumber(start));
  const Wide inactive = Field(r, vf::kInactiveDays);
  // Must come before the inactive days are taken off, as the share is of the full count: 30 of 400
  // days gives 7500, or 7.500 per cent.
  StoreLast(out.inactive_share, 6, days == 0 ? Wide(0) : inactive * 100000 / days);
  // Active days: the inactive days come off only when fewer than the count.
  std::int64_t inactive_days = 0;
  inactive.ToInt64(&inactive_days);
  // The strict comparison keeps a count above zero from dropping to zero, so the later tests for
  // zero days still mean unusable or equal dates.
  if (days > inactive_days) days -= inactive_days;
  const std::int64_t since_end = DaysBetween(qv::sys::DayNumber(std::string(today)), end_day);

  const Wide current = Field(r, vf::kCurrentReading);
  const Wide offset =
      AllDigits(r + vf::kKmhOffset.offset, vf::kKmhOffset.width) ? Field(r, vf::kKmhOffset) : Wide(0);
  const Wide initial = Field(r, vf::kInitialReading);
  const Wide fuel = Field(r, vf::kFuelQuantity);
  // Both tests are needed: a "P" compares above "0" yet its low four bits read as 0, which would
  // divide by zero.
  const bool fuel_above_zero = AboveZero(r + vf::kFuelQuantity.offset, vf::kFuelQuantity.width);
  StoreLast(out.kmh_per_litre, 4,
            fuel_above_zero && !fuel.zero() ? (current - offset - initial) * 1000 / fuel : Wide(0));

  const Wide distance = current + offset - initial;
  // Distance is in tenths, so times 10 gives two decimals: 74000 over 370 days stores 2000, or
  // 20.00 a day. The estimate reads this back: 10 days after a reading of 80000 it is (20000 +
  // 800000) / 100 = 8200.
  StoreLast(out.kmh_per_day, 6, days == 0 ? Wide(0) : distance * 10 / days);
  StoreLast(out.cost_per_kmh, 6, distance.zero() ? Wide(0) : cost * 10 / distance);
  // The estimate goes on from the per-day figure as stored, its last digits.
  StoreLast(out.estimated_kmh, 8,
            (ReadDigits(out.kmh_per_day, 6) * since_end + current * 10 + offset * 10) / 100);
  StoreLast(out.cost_per_day, 8, days == 0 ? Wide(0) : cost / days);

  const Wide preventive = Field(r, vf::kPreventiveCount);
  const Wide corrective = Field(r, vf::kCorrectiveCount);
  const Wide services = preventive + corrective;
  // Each share truncates separately, so they may not add up to 100: counts of 1 and 2 give 33.333
  // and 66.666.
  StoreLast(out.preventive_share, 6, services.zero() ? Wide(0) : preventive * 100000 / services);
  StoreLast(out.corrective_share, 6, services.zero() ? Wide(0) : corrective * 100000 / services);
  return out;
}

}  // namespace qvman01
