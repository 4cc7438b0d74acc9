// The eight figures of a vehicle (CALCULA-INDICES), from its record, the cost
// basis, the value factor and today's date: a rule over plain values, with no
// form and no data block. The screen part (statistics.cc) puts them into the
// data block and shows them; the fleet export writes them into its lines.
//
// Fields are read as whole numbers, ignoring their implied decimals (each
// byte counts by its low four bits, so a blank is 0); products are exact
// before each division, which truncates; a result keeps its absolute value
// and the last digits its field holds.
//   * The cost is the recorded one (basis "1": the accumulated cost's last 8
//     digits) or the indexed cost restated by the factor (any other basis).
//   * The day count runs from the initial to the current reading date (today
//     when the current date is zeros), without sign; it is 0 when either date
//     is not a calendar date (an initial date of "00000000" included), so a
//     vehicle without km|h data never gets per-day figures from the count of
//     days since 1601. The inactive days come off it only when fewer.
//   * A km|h offset that is not all digits counts as zero.
#pragma once

#include <string_view>

namespace qvman01 {

inline constexpr char kRecordedCost = '1';
inline constexpr char kRestatedCost = '2';

// Each figure as the data block stores it: digits, implied decimals noted.
struct VehicleFigures {
  char kmh_per_litre[4];     // 2 decimals
  char kmh_per_day[6];       // 2 decimals
  char cost_per_kmh[6];      // 2 decimals
  char estimated_kmh[8];     // whole km|h
  char cost_per_day[8];      // 2 decimals
  char inactive_share[6];    // per cent, 3 decimals
  char preventive_share[6];  // per cent, 3 decimals
  char corrective_share[6];  // per cent, 3 decimals
};

// `vehicle`: the 542-byte record; `basis`: kRecordedCost or kRestatedCost;
// `factor10`: the value factor, 10 digits with 4 decimals; `today`: YYYYMMDD.
VehicleFigures ComputeFigures(const char* vehicle, char basis, const char* factor10,
                              std::string_view today);

}  // namespace qvman01
