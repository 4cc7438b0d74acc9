/*
 * Takes one posting's cost off a vehicle record in memory, in both the plain and the corrected
 * total; storing the record is left to the caller.
 */
#include "common/posting/reversal_figures.h"

#include "common/records/posting_record.h"
#include "common/records/vehicle_record.h"
#include "platform/sys/digits.h"

namespace qv::posting {

namespace vh = records::vehicle;
namespace ps = records::posting;
using sys::ReadDigits;
using sys::Wide;

void SubtractPostingCosts(char* v, const char* p) {
  const Wide quantity = ReadDigits(p + ps::kQuantity.offset, ps::kQuantity.width);
  const Wide cost = quantity * ReadDigits(p + ps::kUnitCost.offset, ps::kUnitCost.width);
  const Wide corrected =
      quantity * ReadDigits(p + ps::kIndexedUnitCost.offset, ps::kIndexedUnitCost.width);
  // The field is scaled up to the product's 8 decimals first: 10.00 less 2.5 x 1.3333 = 3.33325
  // leaves 6.66675, stored as 6.66.
  auto take = [v](records::VehicleField f, const Wide& product, int scale) {
    const Wide now = ReadDigits(v + f.offset, f.width) * Wide::Pow10(scale);
    sys::StoreFloor(v + f.offset, f.width, (now - product) / Wide::Pow10(scale));
  };
  take(vh::kAccumulatedCost, cost, 6);
  take(vh::kIndexedCost, corrected, 2);
}

}  // namespace qv::posting
