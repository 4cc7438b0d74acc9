// What the listings of the postings share: the two amounts every history
// line prints, the period typed as DDMMYYYY turned into a key date, and the
// first failure of a shared file that ends a listing's passes.
#pragma once

#include <string>
#include <string_view>

#include "platform/recfile/status.h"
#include "platform/sys/digits.h"

namespace qv::listing {

// The last `digits` digits of a non-negative value (a field of that width).
sys::Wide KeepLast(const sys::Wide& v, int digits);

// unit value (4 decimals) x quantity (4 decimals), cut to 2 decimals and
// kept to 11 digits: the amount at the time of posting.
sys::Wide PostedAmount(const sys::Wide& unit_value, const sys::Wide& quantity);
// reference unit value x today's value factor x quantity (4 decimals each),
// cut to 2 decimals and kept to 11 digits: the amount revalued; a zero
// factor gives zero.
sys::Wide RevaluedAmount(const sys::Wide& reference_unit_value, const sys::Wide& factor,
                         const sys::Wide& quantity);

// DDMMYYYY as YYYYMMDD: the characters rearranged, no check (a period is
// used as typed; "00000000" stays "00000000").
std::string KeyDate(std::string_view ddmmyyyy);

// The first status above "2" that a listing met on a shared file. Such a
// status ends every pass as the end of the file would; the listing still
// prints its totals and is handed over, and the program then shows the
// file-failure text.
struct PassFailure {
  bool failed = false;
  rf::Status status;

  // True when the pass may go on reading after `s`.
  bool Keep(const rf::Status& s) {
    if (!s.error()) return true;
    if (!failed) status = s;
    failed = true;
    return false;
  }
};

}  // namespace qv::listing
