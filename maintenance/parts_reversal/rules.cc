/*
 * Takes a reversed part posting back out of the vehicle and item records in memory; the run reads,
 * locks and rewrites them. Stock that outgrows its field refuses the reversal, while amounts that
 * would fall below zero stop there.
 */
#include "maintenance/parts_reversal/rules.h"

#include <cstring>

#include "common/posting/reversal_figures.h"
#include "common/records/item_record.h"
#include "common/records/posting_record.h"
#include "common/records/vehicle_record.h"

namespace qvman09 {

namespace vh = qv::records::vehicle;
namespace it = qv::records::item;
namespace ps = qv::records::posting;
using qv::sys::ReadDigits;
using qv::sys::Wide;

void SubtractPartFromVehicle(char* v, const char* p, char fuel_kind) {
  if (fuel_kind > '0') {
    const Wide quantity = ReadDigits(p + ps::kQuantity.offset, ps::kQuantity.width);
    const Wide litres = ReadDigits(v + vh::kFuelQuantity.offset, vh::kFuelQuantity.width);
    // Subtracts at four decimals and truncates afterwards: 50.00 less 12.3456 is 500000 - 123456 =
    // 376544, stored as 3765.
    qv::sys::StoreFloor(v + vh::kFuelQuantity.offset, vh::kFuelQuantity.width,
                        (litres * Wide(100) - quantity) / Wide(100));
  }
  qv::posting::SubtractPostingCosts(v, p);
}

bool GiveBackStock(char* item, char garage, const Wide& quantity) {
  // Work on a copy, so a total that does not fit also drops the garage's changes.
  char work[qv::records::kItemRecordLength];
  std::memcpy(work, item, sizeof work);
  bool fits = true;
  // For any other garage code only the total stock grows.
  if (garage >= '1' && garage <= '6') {
    const int g = garage - '0';
    const int stock = qv::records::ItemGarageField(g, it::kGarageStock);
    const int issued = qv::records::ItemGarageField(g, it::kIssuedQuantity);
    fits = qv::sys::StoreIfFits(work + stock, 10, ReadDigits(work + stock, 10) + quantity);
    qv::sys::StoreFloor(work + issued, 10, ReadDigits(work + issued, 10) - quantity);
  }
  fits = fits && qv::sys::StoreIfFits(work + it::kTotalStock.offset, it::kTotalStock.width,
                                      ReadDigits(work + it::kTotalStock.offset, 10) + quantity);
  if (!fits) return false;
  std::memcpy(item, work, sizeof work);
  return true;
}

}  // namespace qvman09
