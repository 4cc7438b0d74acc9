/*
 * Judges whether an item and a fuel suit a vehicle, tests a typed reading against the expected
 * consumption, and works out the figures a posting leaves on the vehicle record. The functions
 * keep no state between calls and read digit fields straight from the record bytes. PostingValue
 * and CorrectedCostGrowth pass on to the shared posting arithmetic and supply the two costs that
 * ApplyVehicleFigures adds.
 */
#include "maintenance/parts_posting/rules.h"

#include <cstring>
#include <string>

#include "common/posting/posting_values.h"
#include "common/records/item_record.h"
#include "common/records/vehicle_record.h"

namespace qvman08 {

namespace it = qv::records::item;
namespace vh = qv::records::vehicle;
using qv::sys::ReadDigits;

namespace {

Wide Get(const char* rec, qv::records::VehicleField f) { return ReadDigits(rec + f.offset, f.width); }

// With the year in front, plain string comparison follows the calendar: "31012023" becomes
// "20230131" and sorts before "20230201".
std::string YearFirst(const char* ddmmyyyy) {
  return std::string(ddmmyyyy + 4, 4) + std::string(ddmmyyyy + 2, 2) + std::string(ddmmyyyy, 2);
}

}  // namespace

bool ItemSuitsVehicle(const char* item, const char* vehicle) {
  const char kind = item[it::kApplicabilityKind.offset];
  if (kind > '3') return true;
  int code_at;
  switch (kind) {
    case '1': code_at = vh::kMechanicsCode.offset; break;
    case '2': code_at = vh::kMakeCode.offset; break;
    case '3': code_at = vh::kModelCode.offset; break;
    default: return false;
  }
  for (int n = 1; n <= 6; ++n) {
    if (std::memcmp(item + qv::records::ItemApplicabilityOffset(n), vehicle + code_at, 3) == 0) {
      return true;
    }
  }
  return false;
}

bool VehicleTakesFuel(const char* vehicle, char fuel_kind) {
  // Indexed by fuel kind less one, not in record order: kind "5" gives index 4 and offset 539.
  // Sorting the list would test the wrong fuel.
  static constexpr int kFlagOf[] = {534, 533, 535, 536, 539, 538, 537};
  if (fuel_kind == '0') return true;
  if (fuel_kind < '1' || fuel_kind > '7') return false;
  return vehicle[kFlagOf[fuel_kind - '1']] == '1';
}

ConsumptionCheck CheckConsumption(const Wide& quantity, const Wide& rate, const Wide& tolerance,
                                  const Wide& typed, const Wide& current) {
  // quantity (4 decimals) x rate (1) x percent: whole units after 10^7.
  const Wide driven = typed - current;  // 1 decimal, signed
  // A zero rate would make both bounds zero and refuse every distance but zero.
  if (!rate.zero()) {
    // For 40.0000 (400000) at 10.0 (100) and tolerance 10, the bounds are 360 and 440. They are
    // multiplied by 10 below to match the one decimal of driven, so 3600 to 4400 passes.
    const Wide lower = quantity * rate * (Wide(100) - tolerance) / Wide::Pow10(7);
    const Wide upper = quantity * rate * (Wide(100) + tolerance) / Wide::Pow10(7);
    if (driven < lower * Wide(10) || driven > upper * Wide(10)) {
      return ConsumptionCheck::kIncompatible;
    }
  }
  // With a rate and a tolerance up to 100 the lower bound is not negative, so a falling reading
  // was already refused above; a zero rate relies on this test.
  if (typed < current) return ConsumptionCheck::kReadingBelow;
  return ConsumptionCheck::kPass;
}

Wide EstimatedReading(const Wide& current, const Wide& quantity, const Wide& rate) {
  // Four decimals times one make five; dividing by 10000 leaves one: 400000 x 100 gives 4000, or
  // 400.0.
  return current + quantity * rate / Wide(10000);
}

Wide CorrectedValue(const Wide& value, const Wide& factor) {
  return qv::posting::CorrectedValue(value, factor);
}

Wide CorrectedCostGrowth(const Wide& quantity, const Wide& cost, const Wide& factor) {
  return qv::posting::CorrectedCostGrowth(quantity, cost, factor);
}

Wide PostingValue(const Wide& quantity, const Wide& unit_value) {
  return qv::posting::PostingValue(quantity, unit_value);
}

bool ApplyVehicleFigures(char* vehicle, const VehicleFigures& f) {
  // Changes gather in a copy, so a cost that fails to fit last also discards the date, reading and
  // litres set before it.
  char v[qv::records::kVehicleRecordLength];
  std::memcpy(v, vehicle, sizeof v);
  if (YearFirst(f.posting_date) > YearFirst(v + vh::kCurrentReadingDate.offset)) {
    std::memcpy(v + vh::kCurrentReadingDate.offset, f.posting_date, 8);
  }
  const char flag = v[vh::kMeterMode.offset];
  // Only a higher reading is stored, so a posting entered late cannot pull the meter back.
  if (f.fuel && flag == '0' && f.reading > Get(v, vh::kCurrentReading)) {
    qv::sys::StoreLast(v + vh::kCurrentReading.offset, vh::kCurrentReading.width, f.reading);
  }
  if (f.fuel && flag == '1') {
    qv::sys::StoreLast(v + vh::kKmhOffset.offset, vh::kKmhOffset.width,
                       Get(v, vh::kKmhOffset) +
                           f.quantity * Get(v, vh::kConsumptionRate) / Wide(10000));
  }
  // Only the litres and the two costs can refuse the posting; the reading and distance stores
  // above do not count here.
  bool fits = true;
  if (f.fuel) {
    // The field holds two decimals, so 12.3456 (123456) adds 1234, or 12.34.
    fits = qv::sys::StoreIfFits(v + vh::kFuelQuantity.offset, vh::kFuelQuantity.width,
                                Get(v, vh::kFuelQuantity) + f.quantity / Wide(100));
  }
  fits = fits && qv::sys::StoreIfFits(v + vh::kAccumulatedCost.offset, vh::kAccumulatedCost.width,
                                      Get(v, vh::kAccumulatedCost) +
                                          PostingValue(f.quantity, f.average_cost));
  fits = fits && qv::sys::StoreIfFits(
                     v + vh::kIndexedCost.offset, vh::kIndexedCost.width,
                     Get(v, vh::kIndexedCost) +
                         CorrectedCostGrowth(f.quantity, f.average_cost, f.factor));
  if (!fits) return false;
  std::memcpy(vehicle, v, sizeof v);
  return true;
}

}  // namespace qvman08
