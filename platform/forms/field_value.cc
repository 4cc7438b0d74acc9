/*
 * Converts between the fixed-width bytes of a data block and UTF-8 text. Reading cuts the field
 * out, trims it and converts it. Writing takes two calls: EncodeValue checks the text and builds
 * the bytes without touching the block, then WriteBytes copies them in, so a refused value leaves
 * the block as it was.
 */
#include "platform/forms/field_value.h"

#include <cstring>

#include "platform/sys/fields.h"
#include "platform/sys/text.h"

namespace qv::forms {
namespace {

// True for an empty string, which lets "12," and ",5" through; the caller refuses the case where
// both parts are empty.
bool AllDigits(std::string_view s) {
  for (const char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Builds f.length digits with an implied decimal point. With length 7 and 2 decimals, "-125,5"
// gives whole "125" and fraction "5", then 0012550, and with the sign 001255p.
bool EncodeDigits(const FieldRef& f, std::string_view v, std::string* out, std::string* why) {
  bool negative = false;
  if (!v.empty() && v[0] == '-') {
    if (!f.is_signed) {
      *why = "a negative value in an unsigned field";
      return false;
    }
    negative = true;
    v.remove_prefix(1);
  }
  std::string_view whole = v, fraction;
  // Only the first separator splits the number; a second one stays in the fraction and fails the
  // digit check, so "1.234,50" is refused.
  const std::size_t sep = v.find_first_of(",.");
  if (sep != std::string_view::npos) {
    whole = v.substr(0, sep);
    fraction = v.substr(sep + 1);
  }
  if ((whole.empty() && fraction.empty()) || !AllDigits(whole) || !AllDigits(fraction)) {
    *why = "\"" + std::string(v) + "\" is not a number";
    return false;
  }
  const int whole_width = f.length - f.decimals;
  // Leading zeros never count against the width, as a numeric entry drops them.
  while (!whole.empty() && whole[0] == '0') whole.remove_prefix(1);
  if (static_cast<int>(whole.size()) > whole_width) {
    *why = "\"" + std::string(v) + "\" has more than " + std::to_string(whole_width) +
           " digits before the decimals";
    return false;
  }
  if (static_cast<int>(fraction.size()) > f.decimals) {
    *why = "\"" + std::string(v) + "\" has more than " + std::to_string(f.decimals) + " decimals";
    return false;
  }
  std::string digits(f.length, '0');
  // The whole part is right-aligned before the implied point and the fraction left-aligned after
  // it, so the zeros already there fill both ends.
  digits.replace(whole_width - whole.size(), whole.size(), whole);
  digits.replace(whole_width, fraction.size(), fraction);
  // Minus zero is stored as plain zeros, without a sign.
  if (negative && digits.find_first_not_of('0') != std::string::npos) {
    // A negative value carries its sign in the last digit, "p" for 0 to "y" for 9.
    digits.back() = static_cast<char>('p' + (digits.back() - '0'));
  }
  *out = digits;
  return true;
}

}  // namespace

// The field's kind is not consulted, so a negative number comes back with its sign letter, as
// 001255p.
std::string ReadValue(const FieldRef& field, const char* data) {
  return qv::sys::ToUtf8(qv::sys::TrimRight(std::string_view(data + field.offset, field.length)));
}

bool EncodeValue(const FieldRef& field, std::string_view utf8, bool raw, std::string* bytes,
                 std::string* why) {
  bool lossless = true;
  const std::string cp = qv::sys::FromUtf8(utf8, &lossless);
  if (!lossless) {
    *why = "\"" + std::string(utf8) + "\" holds a character that Windows-1252 has not";
    return false;
  }
  // Raw comes before the kind, so it skips the digit, date and flag checks. Length is measured
  // after conversion: "é" counts as one byte, not its two in UTF-8.
  if (raw || field.raw || field.kind == FieldKind::kText) {
    if (static_cast<int>(cp.size()) > field.length) {
      *why = "\"" + std::string(utf8) + "\" is longer than the field (" +
             std::to_string(field.length) + ")";
      return false;
    }
    *bytes = cp + std::string(field.length - cp.size(), ' ');
    return true;
  }
  switch (field.kind) {
    case FieldKind::kDigits:
      return EncodeDigits(field, cp, bytes, why);
    case FieldKind::kDate:
      if (cp.empty()) {
        *bytes = std::string(8, ' ');
        return true;
      }
      if (cp.size() != 8 || !AllDigits(cp)) {
        *why = "\"" + std::string(utf8) + "\" is not a date of 8 digits (DDMMYYYY)";
        return false;
      }
      *bytes = cp;
      return true;
    case FieldKind::kFlag:
      if (cp.size() > 1) {
        *why = "a flag takes one character, not \"" + std::string(utf8) + "\"";
        return false;
      }
      *bytes = cp.empty() ? std::string(" ") : cp;
      return true;
    default:
      break;
  }
  *why = "this field cannot be written";
  return false;
}

void WriteBytes(const FieldRef& field, char* data, const std::string& bytes) {
  std::memcpy(data + field.offset, bytes.data(), field.length);
}

}  // namespace qv::forms
