// The value arithmetic the postings and their reversals share. Numbers are
// whole numbers of their field's implied decimals: quantities and unit
// values 4, money 2 (cents), the value factor 4 ("0000010000" is 1.0000).
#pragma once

#include "platform/sys/digits.h"

namespace qv::posting {

// Cents of quantity x unit value, truncated.
sys::Wide PostingValue(const sys::Wide& quantity, const sys::Wide& unit_value);

// A value divided by the value factor, to 4 decimals, truncated; zero for a
// zero factor.
sys::Wide CorrectedValue(const sys::Wide& value, const sys::Wide& factor);

// The growth of the corrected maintenance cost (6 decimals): quantity x
// (unit cost / factor), the quotient carried to 39 significant digits, the
// product truncated to 6 decimals; zero for a zero factor.
sys::Wide CorrectedCostGrowth(const sys::Wide& quantity, const sys::Wide& cost,
                              const sys::Wide& factor);

}  // namespace qv::posting
