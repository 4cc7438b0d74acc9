/*
 * Computes listing amounts in whole-number arithmetic, cutting rather than rounding, and
 * rearranges date characters; a date under eight characters becomes all zeros.
 */
#include "common/listing/listing_rules.h"

namespace qv::listing {

sys::Wide KeepLast(const sys::Wide& v, int digits) { return v % sys::Wide::Pow10(digits); }

sys::Wide PostedAmount(const sys::Wide& unit_value, const sys::Wide& quantity) {
  // 12.5000 x 3.0000 is 125000 x 30000 = 3750000000, cut to 3750, or 37.50.
  return KeepLast(unit_value * quantity / sys::Wide::Pow10(6), 11);
}

sys::Wide RevaluedAmount(const sys::Wide& reference, const sys::Wide& factor,
                         const sys::Wide& quantity) {
  return KeepLast(reference * factor * quantity / sys::Wide::Pow10(10), 11);
}

std::string KeyDate(std::string_view d) {
  if (d.size() < 8) return std::string(8, '0');
  return std::string(d.substr(4, 4)) + std::string(d.substr(2, 2)) + std::string(d.substr(0, 2));
}

}  // namespace qv::listing
