// QVMAP19's rules: functions over employee records and plain values, with no
// form call and no data-block offset inside.
#pragma once

#include <string>
#include <string_view>

namespace qvmap19 {

// The photo path of an employee code: the data root up to its first blank,
// "\QV\IMG\F", two zeros, the 5-digit code and ".BMP" (the code 00000 gives
// the default picture). Empty when the code is not all digits: a code that
// is not one never names a file.
std::string PhotoPath(const char* data_root50, std::string_view code5);

// The 132-column detail line of the employee listing: code at 1, name at 7,
// telephone at 48, mobile at 64, unit at 80, vehicle at 111, the first 11
// characters of the function at 121.
std::string EmployeeListingLine(const char* employee);

// The 45-character pick-list row: code and name.
void PickListRow(const char* employee, char* row45);
void EmptyPickListRow(char* row45);

}  // namespace qvmap19
