/*
 * Works out what a service posting stores: the posting's packed values, the labour value in cents
 * and the vehicle record's new totals. The posting run calls ApplyServiceFigures twice with the
 * same figures, first on a trial copy as a check before any write, then on the record it rewrites.
 * Both calls must therefore give the same result, which holds because nothing here keeps state.
 */
#include "maintenance/services_posting/rules.h"

#include <cstring>
#include <string>

#include "common/posting/posting_values.h"
#include "common/records/vehicle_record.h"

namespace qvman10 {

namespace vh = qv::records::vehicle;
using qv::sys::ReadDigits;

namespace {

Wide Get(const char* rec, qv::records::VehicleField f) { return ReadDigits(rec + f.offset, f.width); }

// Keeps the ten low digits, padded with zeros on the left; higher digits are dropped without a
// sign, so callers must keep values in range.
std::string Digits10(const Wide& v) {
  char out[10];
  qv::sys::StoreLast(out, sizeof out, v);
  return std::string(out, sizeof out);
}

// Year, month, day as text sorts in date order, which DDMMYYYY does not: 31122023 would compare
// above 01012024.
std::string YearFirst(const char* ddmmyyyy) {
  return std::string(ddmmyyyy + 4, 4) + std::string(ddmmyyyy + 2, 2) + std::string(ddmmyyyy, 2);
}

}  // namespace

// 1,50 hours arrive as 150 and are kept as "0000015000". The largest rate, 99999999, becomes
// 9999999900 and just fills its ten digits.
PackedService PackService(const Wide& hours, const Wide& rate, const Wide& factor) {
  // Both carry 2 decimals on the screen and 4 in the posting.
  return {Digits10(hours * Wide(100)), Digits10(rate * Wide(100)),
          Digits10(qv::posting::CorrectedValue(rate * Wide(100), factor))};
}

// 1,25 hours at 0,33 is 125 x 33 / 100 = 41 cents, the remaining quarter cent cut.
Wide LabourValue(const Wide& hours, const Wide& rate) { return hours * rate / Wide(100); }

bool ApplyServiceFigures(char* vehicle, const ServiceFigures& f) {
  // All changes go to this copy, so a total that does not fit leaves the caller's record
  // untouched.
  char v[qv::records::kVehicleRecordLength];
  std::memcpy(v, vehicle, sizeof v);
  if (YearFirst(f.posting_date) > YearFirst(v + vh::kCurrentReadingDate.offset)) {
    std::memcpy(v + vh::kCurrentReadingDate.offset, f.posting_date, 8);
  }
  // Not part of the fit test: 9998 days plus 5 are stored as 0003.
  qv::sys::StoreLast(v + vh::kInactiveDays.offset, vh::kInactiveDays.width,
                     Get(v, vh::kInactiveDays) + Wide(f.inactive_days));
  const qv::records::VehicleField counter =
      f.preventive ? vh::kPreventiveCount : vh::kCorrectiveCount;
  bool fits = qv::sys::StoreIfFits(v + counter.offset, counter.width, Get(v, counter) + Wide(1));
  // Once one store has not fitted, the later ones are skipped; the half-changed copy is then
  // discarded.
  fits = fits && qv::sys::StoreIfFits(v + vh::kAccumulatedCost.offset, vh::kAccumulatedCost.width,
                                      Get(v, vh::kAccumulatedCost) + LabourValue(f.hours, f.rate));
  // The posting's own 4-decimal forms give the same product.
  fits = fits && qv::sys::StoreIfFits(
                     v + vh::kIndexedCost.offset, vh::kIndexedCost.width,
                     Get(v, vh::kIndexedCost) + qv::posting::CorrectedCostGrowth(
                                                    f.hours * Wide(100), f.rate * Wide(100),
                                                    f.factor));
  if (!fits) return false;
  std::memcpy(vehicle, v, sizeof v);
  return true;
}

}  // namespace qvman10
