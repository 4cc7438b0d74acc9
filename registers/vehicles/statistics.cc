// CALCULA-INDICES: the eight figures of the vehicle on the screen, from its
// record, the value factor and today's date, then the form procedure
// "MOSTRA" that shows them.
//
// Fields are read as whole numbers, ignoring their implied decimals (each
// byte counts by its low four bits, so a blank is 0); products are exact
// before each division, which truncates; a result keeps its absolute value
// and the last digits its field holds. Every figure is set on every run.
//
// A day count is 0 when either of its dates is not a calendar date (an
// initial reading date of "00000000" included), so that a vehicle without
// km|h data never gets per-day figures from the count of days since 1601.
#include <cstdint>
#include <cstring>
#include <string>

#include "common/records/vehicle_record.h"
#include "platform/sys/dates.h"
#include "platform/sys/digits.h"
#include "registers/vehicles/digit_fields.h"
#include "registers/vehicles/register.h"

namespace qvman01 {
namespace {

namespace vf = qv::records::vehicle;
using qv::sys::ReadDigits;
using qv::sys::StoreLast;
using qv::sys::Wide;

Wide Field(const char* r, qv::records::VehicleField f) { return ReadDigits(r + f.offset, f.width); }

std::string ToYyyymmdd(const char* ddmmyyyy) {
  return std::string(ddmmyyyy + 4, 4) + std::string(ddmmyyyy + 2, 2) + std::string(ddmmyyyy, 2);
}

// |day(a) - day(b)|, 0 when either is no calendar date.
std::int64_t DaysBetween(std::int64_t a, std::int64_t b) {
  if (a == 0 || b == 0) return 0;
  return a > b ? a - b : b - a;
}

}  // namespace

void VehicleRegister::Statistics() {
  char* d = db();
  char* r = vehicle();
  d[kCostBasis] = d[kCostBasis] == '1' ? '2' : '1';

  Wide cost;
  if (d[kCostBasis] == '1') {
    cost = ReadDigits(r + vf::kAccumulatedCost.offset + 3, 8);
  } else {
    cost = (Field(r, vf::kIndexedCost) * ReadDigits(factor(), 10) / Wide::Pow10(8)) %
           Wide::Pow10(8);
  }

  const std::string start = ToYyyymmdd(r + vf::kInitialReadingDate.offset);
  std::string end = ToYyyymmdd(r + vf::kCurrentReadingDate.offset);
  const std::string today = qv::sys::Today();
  if (end == "00000000") end = today;
  if (!AllDigits(r + vf::kKmhOffset.offset, 6)) std::memcpy(r + vf::kKmhOffset.offset, "000000", 6);

  const std::int64_t end_day = qv::sys::DayNumber(end);
  std::int64_t days = DaysBetween(end_day, qv::sys::DayNumber(start));
  const Wide inactive = Field(r, vf::kInactiveDays);
  StoreLast(d + kInactiveShare, 6, days == 0 ? Wide(0) : inactive * 100000 / days);
  // Active days: the inactive days come off only when fewer than the count.
  std::int64_t inactive_days = 0;
  inactive.ToInt64(&inactive_days);
  if (days > inactive_days) days -= inactive_days;
  const std::int64_t since_end = DaysBetween(qv::sys::DayNumber(today), end_day);

  const Wide current = Field(r, vf::kCurrentReading);
  const Wide offset = Field(r, vf::kKmhOffset);
  const Wide initial = Field(r, vf::kInitialReading);
  const Wide fuel = Field(r, vf::kFuelQuantity);
  const bool fuel_above_zero = std::memcmp(r + vf::kFuelQuantity.offset, "00000000", 8) > 0;
  StoreLast(d + kKmhPerLitre, 4,
            fuel_above_zero && !fuel.zero() ? (current - offset - initial) * 1000 / fuel : Wide(0));

  const Wide distance = current + offset - initial;
  StoreLast(d + kKmhPerDay, 6, days == 0 ? Wide(0) : distance * 10 / days);
  StoreLast(d + kCostPerKmh, 6, distance.zero() ? Wide(0) : cost * 10 / distance);
  StoreLast(d + kEstimatedKmh, 8,
            (ReadDigits(d + kKmhPerDay, 6) * since_end + current * 10 + offset * 10) / 100);
  StoreLast(d + kCostPerDay, 8, days == 0 ? Wide(0) : cost / days);

  const Wide preventive = Field(r, vf::kPreventiveCount);
  const Wide corrective = Field(r, vf::kCorrectiveCount);
  const Wide services = preventive + corrective;
  StoreLast(d + kPreventiveShare, 6, services.zero() ? Wide(0) : preventive * 100000 / services);
  StoreLast(d + kCorrectiveShare, 6, services.zero() ? Wide(0) : corrective * 100000 / services);

  Call("MOSTRA");
}

}  // namespace qvman01
