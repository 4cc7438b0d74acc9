// The test the register makes before it repairs a stored digit field: a field
// that holds anything but "0"-"9" (blanks included) is taken as zeros.
#pragma once

namespace qvman01 {

inline bool AllDigits(const char* field, int width) {
  for (int i = 0; i < width; ++i) {
    if (field[i] < '0' || field[i] > '9') return false;
  }
  return true;
}

}  // namespace qvman01
