#include "common/statements/balance.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "common/edited_numbers/edited_number.h"

namespace qv::statements {

void ApplyToBalance(DebitCreditBalance& b, const sys::Wide& value, char type) {
  if (type == b.letter) {
    b.magnitude = b.magnitude + value;
  } else if (b.magnitude > value) {
    b.magnitude = b.magnitude - value;
  } else {
    b.magnitude = value - b.magnitude;
    b.letter = type;
  }
}

namespace {

constexpr char kAmountMask[] = "ZZZ.ZZZ.ZZZ.ZZ9,99";

}  // namespace

std::string AmountEdit(const sys::Wide& cents) {
  char out[kAmountWidth];
  AmountEditTo(cents, out);
  return std::string(out, kAmountWidth);
}

// An amount of its 14 digits is laid into the mask here, digit by digit from
// the right; any other (beyond 14 digits, or below zero) goes through the
// general editing, which keeps the mask's rules for it.
void AmountEditTo(const sys::Wide& cents, char* out) {
  std::int64_t v = 0;
  if (!cents.ToInt64(&v) || v < 0 || v > 99999999999999LL) {
    const std::string edited = edit::EditNumber(cents, 2, kAmountMask);
    std::memcpy(out, edited.data(), kAmountWidth);
    return;
  }
  std::memset(out, ' ', kAmountWidth);
  if (v == 0) return;
  out[17] = static_cast<char>('0' + v % 10);
  out[16] = static_cast<char>('0' + v / 10 % 10);
  out[15] = ',';
  v /= 100;
  // The integer digits, right to left; a "." stands before each group of
  // three that has a digit on its left, and the units digit always prints.
  int at = 14;
  for (int n = 0;; ++n) {
    if (n > 0 && n % 3 == 0) out[at--] = '.';
    out[at--] = static_cast<char>('0' + v % 10);
    v /= 10;
    if (v == 0) break;
  }
}

std::string ShortDate(const char* d) { return edit::EditShortDate({d, 8}); }

void ConvertPeriodDate(char* date8) {
  char out[8];
  std::memcpy(out, date8 + 4, 4);
  std::memcpy(out + 4, date8 + 2, 2);
  std::memcpy(out + 6, date8, 2);
  std::memcpy(date8, out, 8);
}

}  // namespace qv::statements
