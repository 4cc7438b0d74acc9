#include "common/posting/posting_values.h"

namespace qv::posting {

using sys::Wide;

Wide PostingValue(const Wide& quantity, const Wide& unit_value) {
  return quantity * unit_value / Wide::Pow10(6);
}

Wide CorrectedValue(const Wide& value, const Wide& factor) {
  if (factor.zero()) return 0;
  return value * Wide(10000) / factor;
}

Wide CorrectedCostGrowth(const Wide& quantity, const Wide& cost, const Wide& factor) {
  if (factor.zero() || cost.zero()) return 0;
  // cost / factor at scale 10^-k, with k the first that gives 39 digits.
  int k = 0;
  Wide quotient = cost / factor;
  while (sys::DigitCount(quotient) < 39 || quotient.zero()) {
    ++k;
    quotient = cost * Wide::Pow10(k) / factor;
  }
  // quantity / 10^4 x quotient / 10^k, in millionths.
  if (k >= 2) return quantity * quotient / Wide::Pow10(k - 2);
  return quantity * quotient * Wide::Pow10(2 - k);
}

}  // namespace qv::posting
