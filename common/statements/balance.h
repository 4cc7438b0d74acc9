// The money of the account statements: a balance with its side, and the
// amounts as every statement prints them.
//
// DebitCreditBalance is a magnitude (14 digits, 2 implied decimals) and a
// letter, "D" (debit balance) or "C" (credit balance); it starts at zero "C".
// ApplyToBalance adds one movement of value V and type t:
//   * t equal to the letter: the magnitude grows by V;
//   * otherwise, a magnitude greater than V shrinks by V, the letter stays;
//   * otherwise the magnitude becomes V minus it and the letter becomes t,
//     so equal amounts give zero with the movement's type as the letter.
// A type other than "D" and "C" is "the other side" of either letter, and
// becomes the letter when it turns the balance: the statements count it as
// a credit in their totals, and keep this rule for their balances as the
// listings always have.
//
// AmountEdit: 18 characters, ZZZ.ZZZ.ZZZ.ZZ9,99 (twelve integer digits in
// groups of three, a comma, two decimals), all blank when the amount is
// zero. An amount beyond its 14 digits keeps its last ones, as the mask
// does.
#pragma once

#include <string>

#include "platform/sys/digits.h"

namespace qv::statements {

struct DebitCreditBalance {
  sys::Wide magnitude = 0;  // cents
  char letter = 'C';
};

void ApplyToBalance(DebitCreditBalance& balance, const sys::Wide& value, char type);

inline constexpr int kAmountWidth = 18;
std::string AmountEdit(const sys::Wide& cents);
// The same characters into `out` (kAmountWidth of them), without building a
// string: the statements edit two amounts on every line they print.
void AmountEditTo(const sys::Wide& cents, char* out);

// A YYYYMMDD date as the statement lines print it: DD/MM/YY.
std::string ShortDate(const char* yyyymmdd);

// The period dates of a data block rewritten in place from DDMMYYYY into
// YYYYMMDD: the year first, then the month, then the day; the digits move
// as they stand (no date check).
void ConvertPeriodDate(char* date8);

}  // namespace qv::statements
