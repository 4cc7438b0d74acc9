// The number scan and the three value stores of the fiscal XML imports.
//
// A rule of an import takes the text of one element (`ValueText`: the
// element's text in Windows-1252, cut to 100 characters and blank-filled) and
// stores it with one of three stores:
//   * text store, width w: the first w characters, upper-cased when the rule
//     says so, blank-filled;
//   * digits store, width n: the last n digits of the digit string (the
//     decimals are ignored), so a date 2018-08-13 gives 20180813;
//   * amount store into i integer and d decimal digits: the digit string
//     divided by the scale, cut after d decimals (never rounded), integer
//     digits beyond i lost from the left.
//
// ParseXmlNumber reads the first 18 characters only, right to left: digits
// are collected, "." and "," set the decimal count to the digits collected so
// far (so the leftmost separator decides: "1.234,56" is 1.23456), anything
// else (blanks, signs, letters) is skipped: "-5.00" reads as 5.00.
#pragma once

#include <string>
#include <string_view>

#include "platform/sys/digits.h"

namespace qv::fiscal_xml {

inline constexpr int kValueWidth = 100;   // ValueText X(100)
inline constexpr int kNoSeparator = 19;   // decimal count when no separator was met

struct XmlNumber {
  std::string digits;         // 18 digits, right-justified, zero-filled
  int decimals = kNoSeparator;
};

XmlNumber ParseXmlNumber(std::string_view value_text);

// 10 to the power of the decimal count; 1 when no separator was met.
sys::Wide PowerOfTenScale(int decimals);

// ValueText from an element's text: cut to 100 and blank-filled.
std::string ValueText(std::string_view text);

void TextStore(char* field, int width, std::string_view value_text, bool upper);
void DigitsStore(char* field, int width, std::string_view value_text);
void AmountStore(char* field, int int_digits, int decimals, std::string_view value_text);

// The amount as a whole number of units of the last of `decimals` places
// (what AmountStore stores before its integer digits are cut).
sys::Wide AmountValue(std::string_view value_text, int decimals);

}  // namespace qv::fiscal_xml
