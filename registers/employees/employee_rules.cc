/*
 * Cuts employee records and codes into fixed columns or a path. The row writers fill exactly 45
 * bytes of the caller's buffer and add no terminator.
 */
#include "registers/employees/employee_rules.h"

#include <cstring>

#include "common/data_paths.h"
#include "common/records/employee_record.h"

namespace qvmap19 {

namespace employee = qv::records::employee;

// Code 00123 gives F0000123.BMP. ReadEmployee and ShowPhoto take an empty result as no photo.
std::string PhotoPath(const char* data_root50, std::string_view code5) {
  if (code5.size() != 5) return {};
  for (char c : code5) {
    if (c < '0' || c > '9') return {};
  }
  const int root = qv::common::DataRootLength(data_root50);
  return std::string(data_root50, root) + "\\QV\\IMG\\F00" + std::string(code5) + ".BMP";
}

std::string EmployeeListingLine(const char* e) {
  std::string line(132, ' ');
  auto put = [&](int column, employee::Field f, int width) {
    line.replace(column, width, e + f.offset, width);
  };
  put(1, employee::kCode, 5);
  put(7, employee::kName, 40);
  put(48, employee::kTelephone, 15);
  put(64, employee::kMobile, 15);
  put(80, employee::kUnit, 30);
  put(111, employee::kVehicle, 9);
  // 11 characters from column 121 end exactly at the line's 132nd character; a wider field would
  // lengthen the line.
  put(121, employee::kFunction, 11);
  return line;
}

void PickListRow(const char* e, char* row45) {
  std::memcpy(row45, e + employee::kCode.offset, 5);
  std::memcpy(row45 + 5, e + employee::kName.offset, 40);
}

void EmptyPickListRow(char* row45) {
  // The same code that ReadEmployee tests for as no employee.
  std::memcpy(row45, employee::kNoEmployee, 5);
  std::memset(row45 + 5, ' ', 40);
}

}  // namespace qvmap19
