// Financing and rate records for the operation posting tests.
#pragma once

#include <string>
#include <string_view>

#include "tests/operations/ops_home.h"

namespace ops::testing {

struct Period {
  long long fixed = 0, per_kmh = 0, per_day = 0;  // cents
  std::string start = "00000000", end = "00000000";  // DDMMYYYY
  long long initial = 0, final_kmh = 0, total_kmh = 0;  // tenths
  long long total_days = 0, total_amount = 0;
};

inline std::string Financing(const Period& p, std::string_view plate = kPlate) {
  using qv::testing::Digits;
  return Pad(plate, 9) + Digits(p.fixed, 11) + Digits(p.per_kmh, 11) + Digits(p.per_day, 11) +
         p.start + p.end + Digits(p.initial, 8) + Digits(p.final_kmh, 8) +
         Digits(p.total_kmh, 8) + Digits(p.total_days, 5) + Digits(p.total_amount, 11);
}

// A stored period: 10,00 fixed, 0,10 per km|h, 2,50 per day, 1 to 11 March
// 2024, readings 10,0 to 15,0: 35,50 to post.
inline Period Stored() {
  Period p;
  p.fixed = 1000;
  p.per_kmh = 10;
  p.per_day = 250;
  p.start = "01032024";
  p.end = "11032024";
  p.initial = 100;
  p.final_kmh = 150;
  return p;
}

// The stored period after its posting: rolled forward from 11 March 2024,
// the initial reading 15,0, the totals of the 35,50 posted.
inline Period RolledForward() {
  Period after = Stored();
  after.fixed = 0;
  after.start = "11032024";
  after.end = "00000000";
  after.initial = 150;
  after.final_kmh = 0;
  after.total_kmh = 50;
  after.total_days = 10;
  after.total_amount = 3550;
  return after;
}

// The credit line of a posting, byte for byte.
inline std::string Movement(const std::string& entry, long long cents, std::string_view plate = kPlate) {
  return std::string("20240315") + entry + qv::testing::Digits(cents, 11) + "C" + Pad(plate, 30) +
         Pad("FRETE SUL", 30) + "000020" + "0";
}

// The month record of a vehicle with only March 2024's slot used.
inline std::string Month(long long cents, std::string_view plate = kPlate) {
  std::string r = Pad(plate, 9) + std::string(812, '0');
  r.replace(17 + 67 * 2, 6, "202415");
  r.replace(17 + 67 * 2 + 56, 11, qv::testing::Digits(cents, 11));
  return r;
}

inline std::string Rate(long long kmh1, long long day1, long long kmh2, long long day2,
                        std::string_view driver = "00000", std::string_view plate = kPlate) {
  using qv::testing::Digits;
  return Pad(plate, 9) + Digits(kmh1, 11) + Digits(day1, 11) + Digits(kmh2, 11) +
         Digits(day2, 11) + std::string(driver) + std::string(30, '0');
}

inline constexpr char kEmployeeFile[] = "C:\\QV\\DTA\\QVMAN20.DTA";

// An employee of the given code and name, blanks elsewhere.
inline std::string Employee(std::string_view code, std::string_view name) {
  std::string r(572, ' ');
  r.replace(0, 5, code);
  r.replace(5, 40, Pad(name, 40));
  return r;
}

}  // namespace ops::testing
