// Two tests the register makes on stored digit fields, by their characters
// rather than by their value.
#pragma once

#include <cstring>

namespace qvman01 {

// The test before a stored digit field is repaired: a field that holds
// anything but "0"-"9" (blanks included) is taken as zeros.
inline bool AllDigits(const char* field, int width) {
  for (int i = 0; i < width; ++i) {
    if (field[i] < '0' || field[i] > '9') return false;
  }
  return true;
}

// "The field is above zero": its characters compare above as many "0"
// characters. A blank sorts below "0", so a field that is blank, or that
// holds a blank before its first non-zero digit ("0000 100"), is not above
// zero, however it would read as a number; a letter sorts above and is.
inline bool AboveZero(const char* field, int width) {
  for (int i = 0; i < width; ++i) {
    if (field[i] != '0') return static_cast<unsigned char>(field[i]) > '0';
  }
  return false;
}

}  // namespace qvman01
