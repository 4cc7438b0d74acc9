/*
 * Proposes, prices and rolls forward a financing period, working directly on the digit fields of a
 * record image. ComputePosting only reads the image and returns either a refusal or the amount and
 * days; RollForward then applies that result to the same image. RollForward repeats none of the
 * checks, so it may run only after a posting that was not refused, with the image unchanged in
 * between.
 */
#include "finance/operation_posting/posting_rules.h"

#include <cstring>

#include "common/records/vehicle_financing_record.h"
#include "common/records/vehicle_rate_record.h"
#include "platform/sys/dates.h"

namespace qvman81 {

namespace fn = qv::records::financing;
namespace rt = qv::records::rate;
using qv::sys::Wide;

namespace {

Wide Get(const char* r, fn::Field f) { return qv::sys::ReadDigits(r + f.offset, f.width); }
Wide GetRate(const char* r, rt::Field f) { return qv::sys::ReadDigits(r + f.offset, f.width); }
void Set(char* r, fn::Field f, const Wide& v) { qv::sys::StoreLast(r + f.offset, f.width, v); }

// Puts the year first so that a plain string comparison orders dates: 31012024 and 01022024 become
// 20240131 and 20240201.
std::string KeyDate(const char* r, fn::Field f) {
  const char* d = r + f.offset;
  return qv::sys::YyyymmddOfDdmmyyyy(std::string_view(d, 8));
}

}  // namespace

void ProposeFinancing(char* image, std::string_view plate9, const char* rate,
                      std::string_view start) {
  std::memset(image, '0', qv::records::kVehicleFinancingRecordLength);
  std::memcpy(image + fn::kVehicle.offset, plate9.data(), fn::kVehicle.width);
  if (rate != nullptr) {
    Set(image, fn::kRatePerKmH, GetRate(rate, rt::kFirstPerKmH) + GetRate(rate, rt::kSecondPerKmH));
    Set(image, fn::kRatePerDay, GetRate(rate, rt::kFirstPerDay) + GetRate(rate, rt::kSecondPerDay));
  }
  std::memcpy(image + fn::kStartDate.offset, start.data(), fn::kStartDate.width);
}

// The first day is not counted: 01012024 to 31012024 gives 30. Reversed dates give the same size,
// which matters because ComputePosting lets them through when the rate per day is zero.
std::int64_t DayCount(const char* image) {
  const std::int64_t start =
      qv::sys::DayNumberDdmmyyyy(std::string_view(image + fn::kStartDate.offset, 8));
  const std::int64_t end =
      qv::sys::DayNumberDdmmyyyy(std::string_view(image + fn::kEndDate.offset, 8));
  if (start == 0 || end == 0) return 0;
  return end >= start ? end - start : start - end;
}

PeriodPosting ComputePosting(const char* image) {
  PeriodPosting out;
  const Wide fixed = Get(image, fn::kFixedAmount);
  const Wide per_kmh = Get(image, fn::kRatePerKmH);
  const Wide per_day = Get(image, fn::kRatePerDay);
  const Wide initial = Get(image, fn::kInitialKmH);
  const Wide final_kmh = Get(image, fn::kFinalKmH);
  const bool start_zero = qv::sys::IsAllZeros(image + fn::kStartDate.offset, 8);
  if (fixed.zero() && per_kmh.zero() && per_day.zero()) {
    out.refused = "Valores inválidos";
    return out;
  }
  // Dates are compared only when days are charged from a given start. A zero end date sorts before
  // the start and is refused here too.
  if (!start_zero && !per_day.zero() &&
      KeyDate(image, fn::kEndDate) < KeyDate(image, fn::kStartDate)) {
    out.refused = "Datas inválidas";
    return out;
  }
  out.days = DayCount(image);
  if (!initial.zero() && !per_kmh.zero() && final_kmh < initial) {
    out.refused = "Km|H inválidos";
    return out;
  }
  // Thousandths: cents x tenths of km|h; cents x 10 for the other terms.
  Wide thousandths = fixed * Wide(10);
  // Cannot go negative: a final reading below a nonzero initial one was refused above.
  if (!per_kmh.zero()) thousandths += per_kmh * (final_kmh - initial);
  if (!per_day.zero()) thousandths += per_day * Wide(out.days) * Wide(10);
  // Cut once, on the sum: a fixed 10000 cents and 33 cents over 12.5 km|h give 100000 + 4125 =
  // 104125 thousandths, so 10412 cents.
  out.amount = thousandths / Wide(10);
  const Wide run = final_kmh >= initial ? final_kmh - initial : Wide(0);
  // Tests the totals as RollForward will form them, since Set would keep only the low digits of
  // one too wide.
  if (!qv::sys::Fits(out.amount, 11) ||
      !qv::sys::Fits(Get(image, fn::kTotalKmH) + run, fn::kTotalKmH.width) ||
      !qv::sys::Fits(Get(image, fn::kTotalDays) + Wide(out.days), fn::kTotalDays.width) ||
      !qv::sys::Fits(Get(image, fn::kTotalAmount) + out.amount, fn::kTotalAmount.width)) {
    out.refused = "Valores inválidos";
  }
  return out;
}

void RollForward(char* image, const PeriodPosting& posted) {
  const Wide initial = Get(image, fn::kInitialKmH);
  const Wide final_kmh = Get(image, fn::kFinalKmH);
  if (final_kmh >= initial) Set(image, fn::kTotalKmH, Get(image, fn::kTotalKmH) + (final_kmh - initial));
  Set(image, fn::kTotalDays, Get(image, fn::kTotalDays) + Wide(posted.days));
  Set(image, fn::kTotalAmount, Get(image, fn::kTotalAmount) + posted.amount);
  // A final reading left at zero keeps the initial one; 1000 and 1125 make the next period start
  // at 1125.
  if (final_kmh > initial) Set(image, fn::kInitialKmH, final_kmh);
  if (!qv::sys::IsAllZeros(image + fn::kEndDate.offset, 8)) {
    std::memcpy(image + fn::kStartDate.offset, image + fn::kEndDate.offset, 8);
  }
  // Cleared last, as the steps above still read these fields. The two rates stay for the next
  // period.
  std::memset(image + fn::kFixedAmount.offset, '0', fn::kFixedAmount.width);
  std::memset(image + fn::kFinalKmH.offset, '0', fn::kFinalKmH.width);
  std::memset(image + fn::kEndDate.offset, '0', fn::kEndDate.width);
}

}  // namespace qvman81
