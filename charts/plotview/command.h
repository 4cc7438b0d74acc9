// The chart command as the chart library reads it: the record the chart
// window passes (74 characters and a zero byte; common/records/
// chart_command_record.h), cut into its fields by position. The argument is a
// zero-terminated string: a field that lies wholly or partly past the zero
// byte is the part of it that is there.
#pragma once

#include <cstdint>
#include <string>

namespace plotview {

struct Command {
  std::uint32_t handle = 0;  // 0 when the field is not 8 decimal digits
  std::string type;          // lower-cased, blanks trimmed: "barra", "pizza", "linha"
  std::string command;       // lower-cased, blanks trimmed: "serie", "valor"
  int series = -1;           // the series number minus 1; -1 when not two digits
  std::string text;          // UTF-8, blanks trimmed at both ends, case kept
  double x = 0;              // the decimal comma read; 0 when not a number
  double y = 0;
};

// Parses the record at `arg` (which may be null: an empty command). At most
// `length` bytes are read (the item's length), and never past a zero byte.
Command ParseCommand(const char* arg, int length);

// A chart number read with a decimal comma ("000000123,45" is 123.45); false
// when it is not digits with at most one comma.
bool ParseNumber(const std::string& field, double* out);

}  // namespace plotview
