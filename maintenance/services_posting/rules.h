// The services posting's rules, as functions over records and plain values:
// no file and no screen here.
//
// Numbers are whole numbers of their field's implied decimals: hours and the
// value per hour 2 (as the screen holds them), the value factor 4.
#pragma once

#include <string>

#include "platform/sys/digits.h"

namespace qvman10 {

using qv::sys::Wide;

// The largest value per hour the posting can hold (80 and 90 keep six
// integer digits): 999,999.99.
inline constexpr long long kLargestRate = 99999999;

// The hours, the value per hour and the corrected value per hour as the
// posting keeps them, 9(6)V9(4) each (offsets 70, 80 and 90, 100 and 110):
// "000" + the five digits of the hours + "00"; the value per hour's eight
// low digits + "00"; (value per hour x 10^6) / factor, truncated, all zeros
// for a zero factor.
struct PackedService {
  std::string quantity;   // 10
  std::string unit;       // 10
  std::string corrected;  // 10
};
PackedService PackService(const Wide& hours, const Wide& rate, const Wide& factor);

// Cents of hours x value per hour, truncated.
Wide LabourValue(const Wide& hours, const Wide& rate);

struct ServiceFigures {
  const char* posting_date;  // DDMMYYYY
  Wide hours;                // 2 decimals
  Wide rate;                 // 2 decimals
  Wide factor;               // 4 decimals
  int inactive_days = 0;
  bool preventive = false;   // kind "1"
};

// The vehicle after a service posting, in place: the last posting date (396)
// when the posting is later; the inactive days (412, the carry out of its
// four digits lost); one more preventive (435) or corrective (441) service;
// the cost (424) by the labour value; the corrected cost (507) by (value per
// hour / factor) x hours, to 6 decimals, nothing for a zero factor. False,
// with the record unchanged, when 424, 507, 435 or 441 would not fit.
bool ApplyServiceFigures(char* vehicle542, const ServiceFigures& f);

}  // namespace qvman10
