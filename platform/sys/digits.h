// Digit fields: unsigned decimal characters with implied decimals, as every
// record of the system holds its numbers, and the arithmetic done on them.
//
// Rules (one place for every program):
//   * a field is read as a whole number, ignoring its implied decimals; the
//     caller scales where a rule needs it. Each byte counts as the digit given
//     by its low four bits, so a blank reads as 0 (fields start as blanks
//     after a load) and a stray letter does not stop the arithmetic;
//   * intermediates are exact: Wide is a signed 256-bit integer, enough for a
//     product of two 38-digit fields and for divisions to more significant
//     digits than 128 bits hold; never floating point;
//   * division truncates toward zero (so does Wide's operator/);
//   * storing a result into an N-digit field has three forms, and the field's
//     rule says which one a store uses:
//       StoreLast      - the last N digits of the absolute value (masks,
//                        listing columns, counters that wrap, and the places
//                        that keep a negative result's absolute value);
//       StoreFloor     - a negative result is held at zero, then the last N
//                        digits (for a field with no rule of its own for below zero);
//       StoreIfFits    - refuses (returns false, writes nothing) when the value
//                        is negative or has more than N digits (stored money,
//                        stock and count fields);
//   * signed fields carry the sign in the last digit: a positive value keeps a
//     plain digit, a negative last digit 0-9 is written "p" to "y". Plain
//     digits read as positive.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qv::sys {

// Signed 256-bit integer in two's complement.
class Wide {
 public:
  constexpr Wide() : w_{0, 0, 0, 0} {}
  Wide(std::int64_t v);  // NOLINT: implicit, so literals mix freely

  friend Wide operator+(const Wide& a, const Wide& b);
  friend Wide operator-(const Wide& a, const Wide& b);
  friend Wide operator*(const Wide& a, const Wide& b);
  // Toward zero. Callers test the divisor; a zero divisor gives 0 (and % gives
  // a), never a crash. Results wrap modulo 2^256 as two's complement.
  friend Wide operator/(const Wide& a, const Wide& b);
  friend Wide operator%(const Wide& a, const Wide& b);  // sign of a
  Wide operator-() const;
  Wide& operator+=(const Wide& b) { return *this = *this + b; }
  Wide& operator-=(const Wide& b) { return *this = *this - b; }
  Wide& operator*=(const Wide& b) { return *this = *this * b; }
  Wide& operator/=(const Wide& b) { return *this = *this / b; }

  friend bool operator==(const Wide& a, const Wide& b);
  friend bool operator<(const Wide& a, const Wide& b);
  friend bool operator!=(const Wide& a, const Wide& b) { return !(a == b); }
  friend bool operator>(const Wide& a, const Wide& b) { return b < a; }
  friend bool operator<=(const Wide& a, const Wide& b) { return !(b < a); }
  friend bool operator>=(const Wide& a, const Wide& b) { return !(a < b); }

  bool negative() const;
  bool zero() const;
  Wide abs() const;
  // 10^n for n in 0..76.
  static Wide Pow10(int n);
  // Decimal text, "-" in front of a negative value.
  std::string ToString() const;
  // Decimal text with an optional leading "-"; false on anything else, and on
  // more than 76 significant digits.
  static bool Parse(std::string_view text, Wide* out);
  // The value as int64 when it fits (false otherwise).
  bool ToInt64(std::int64_t* out) const;

 private:
  std::uint64_t w_[4];  // little-endian limbs
};

// Reads an unsigned digit field of `width` bytes (at most 76) as a whole
// number; each byte counts by its low four bits (above).
Wide ReadDigits(const char* field, int width);
// The same for a field of at most 18 bytes, in 64 bits (a longer field is
// read up to its 18th byte).
std::int64_t ReadSmallDigits(const char* field, int width);

// Reads a signed digit field (sign carried in the last digit, "p" to "y" for
// a negative 0 to 9; any other last byte reads as for ReadDigits).
Wide ReadSigned(const char* field, int width);

// Number of decimal digits of |v| (0 has 1 digit).
int DigitCount(const Wide& v);

// Stores the last `width` digits of |v|, with leading zeros.
void StoreLast(char* field, int width, const Wide& v);

// Stores 0 for a negative v, else the last `width` digits of v.
void StoreFloor(char* field, int width, const Wide& v);

// Stores v when 0 <= v < 10^width and returns true; otherwise writes nothing
// and returns false.
bool StoreIfFits(char* field, int width, const Wide& v);

// True when v can be stored by StoreIfFits into a field of `width` digits.
bool Fits(const Wide& v, int width);

// Stores the last `width` digits of |v| with the sign in the last digit. When
// those digits are all zeros the field is plain zeros: no negative zero is
// written.
void StoreSigned(char* field, int width, const Wide& v);

// A field compared with zeros as characters, as the programs test it.
bool IsAllZeros(const char* field, int width);

}  // namespace qv::sys
