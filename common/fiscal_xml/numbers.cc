/*
 * Turns element text into fixed-width fields. Both numeric stores go through ParseXmlNumber; only
 * the amount path uses its decimal count, to bring the digits to the wanted scale.
 */
#include "common/fiscal_xml/numbers.h"

#include <cstring>

#include "platform/sys/text.h"

namespace qv::fiscal_xml {

XmlNumber ParseXmlNumber(std::string_view value_text) {
  const std::string_view source = value_text.substr(0, 18);
  XmlNumber n;
  n.digits.assign(18, '0');
  // "12,5" puts 5 at index 17, sets decimals to 1, then puts 2 and 1 before it. At most 18
  // characters are read, so j stays at 0 or above.
  int j = 18;  // next digit goes to index j-1 (1-based write position j+1)
  for (int k = static_cast<int>(source.size()) - 1; k >= 0; --k) {
    const char c = source[k];
    if (c == '.' || c == ',') {
      n.decimals = 18 - j;  // digits collected so far
    } else if (c >= '0' && c <= '9') {
      --j;
      n.digits[j] = c;
    }
  }
  return n;
}

// ParseXmlNumber gives 0 to 17 or kNoSeparator, as a separator itself takes one of the 18
// characters.
sys::Wide PowerOfTenScale(int decimals) {
  if (decimals == kNoSeparator) return 1;
  const int d = decimals % 100;  // a two-digit count
  if (d > 17) return 1;          // the platform's function reaches 10^17 only
  return sys::Wide::Pow10(d);
}

std::string ValueText(std::string_view text) {
  std::string v(text.substr(0, kValueWidth));
  v.resize(kValueWidth, ' ');
  return v;
}

void TextStore(char* field, int width, std::string_view value_text, bool upper) {
  const std::string v = ValueText(value_text);
  std::memcpy(field, v.data(), width <= kValueWidth ? width : kValueWidth);
  if (width > kValueWidth) std::memset(field + kValueWidth, ' ', width - kValueWidth);
  if (upper) sys::UpperCase1252(field, width);
}

void DigitsStore(char* field, int width, std::string_view value_text) {
  const XmlNumber n = ParseXmlNumber(value_text);
  sys::StoreLast(field, width, sys::ReadDigits(n.digits.data(), 18));
}

sys::Wide AmountValue(std::string_view value_text, int decimals) {
  const XmlNumber n = ParseXmlNumber(value_text);
  // Multiplying first keeps the wanted decimals through the integer division: "12,345" to 2 places
  // is 12345 * 100 / 1000 = 1234.
  return sys::ReadDigits(n.digits.data(), 18) * sys::Wide::Pow10(decimals) /
         PowerOfTenScale(n.decimals);
}

void AmountStore(char* field, int int_digits, int decimals, std::string_view value_text) {
  sys::StoreLast(field, int_digits + decimals, AmountValue(value_text, decimals));
}

}  // namespace qv::fiscal_xml
