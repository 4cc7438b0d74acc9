#include "common/edited_numbers/edited_number.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace qv::edit {

namespace {

using sys::Wide;

bool IsDigitPosition(char c) { return c == '9' || c == 'Z'; }

// 10^n for n in 0..38, all that 128 bits hold.
unsigned __int128 Pow10(int n) {
  static constexpr auto kTable = [] {
    struct Table {
      unsigned __int128 p[39];
    } t{};
    t.p[0] = 1;
    for (int i = 1; i < 39; ++i) t.p[i] = t.p[i - 1] * 10;
    return t;
  }();
  return kTable.p[n];
}

// The last `total` digits of |value| scaled from `decimals` to `frac_digits`
// decimals, with leading zeros, written at `digits`; `zero` tells whether
// they are all zeros. The values of listings and exports nearly always fit
// in 64 bits: those take 128-bit arithmetic, the rest the wide one, with the
// same results.
void ScaledDigits(const Wide& value, int decimals, int frac_digits, int total, char* digits,
                  bool* zero) {
  std::memset(digits, '0', static_cast<std::size_t>(total));
  std::int64_t small = 0;
  const int shift = frac_digits - decimals;
  if (total <= 36 && shift <= 18 && shift >= -18 && value.ToInt64(&small) &&
      small != INT64_MIN) {
    unsigned __int128 v = static_cast<std::uint64_t>(small < 0 ? -small : small);
    if (shift > 0) v *= Pow10(shift);
    if (shift < 0) {
      const auto p = static_cast<std::uint64_t>(Pow10(-shift));
      v = v <= UINT64_MAX ? static_cast<std::uint64_t>(v) / p : v / p;
    }
    // A value the mask holds, the usual case, takes no 128-bit division.
    if (v >= Pow10(total)) v %= Pow10(total);
    *zero = v == 0;
    int i = total - 1;
    for (; i >= 0 && v > UINT64_MAX; --i, v /= 10) digits[i] = static_cast<char>('0' + v % 10);
    for (std::uint64_t r = static_cast<std::uint64_t>(v); i >= 0 && r != 0; --i, r /= 10)
      digits[i] = static_cast<char>('0' + r % 10);
    return;
  }
  Wide v = value.abs();
  if (shift > 0) v = v * Wide::Pow10(shift);
  if (shift < 0) v = v / Wide::Pow10(-shift);
  v = v % Wide::Pow10(total);
  *zero = v.zero();
  if (*zero) return;
  // At most `total` digits: v is below 10^total.
  const std::string text = v.ToString();
  std::memcpy(digits + total - text.size(), text.data(), text.size());
}

// What a mask asks: its sign positions, and its digit positions on each side
// of the comma.
struct MaskShape {
  bool leading_sign = false;
  bool trailing_sign = false;
  std::size_t body_begin = 0;
  std::size_t body_end = 0;
  int int_digits = 0;
  int frac_digits = 0;
  bool any_nine = false;
};

MaskShape ShapeOf(std::string_view mask) {
  MaskShape m;
  m.leading_sign = !mask.empty() && mask.front() == '-';
  m.trailing_sign = mask.size() > 1 && mask.back() == '-';
  m.body_begin = m.leading_sign ? 1 : 0;
  m.body_end = mask.size() - (m.trailing_sign ? 1 : 0);
  bool after_comma = false;
  for (std::size_t i = m.body_begin; i < m.body_end; ++i) {
    const char c = mask[i];
    if (c == ',') after_comma = true;
    if (!IsDigitPosition(c)) continue;
    if (c == '9') m.any_nine = true;
    (after_comma ? m.frac_digits : m.int_digits) += 1;
  }
  return m;
}

// Lays `digits` (one for each digit position of the mask) out in the mask
// at `out`, mask.size() bytes.
void LayOut(std::string_view mask, const MaskShape& m, const char* digits, bool zero,
            bool negative, char* out) {
  std::memset(out, ' ', mask.size());
  if (!m.any_nine && zero) return;  // an all-Z mask blanks a zero

  bool suppressing = true;
  std::size_t first_shown = m.body_end;  // where the floating sign goes before
  int next_digit = 0;
  for (std::size_t i = m.body_begin; i < m.body_end; ++i) {
    const char c = mask[i];
    if (IsDigitPosition(c)) {
      const char d = digits[next_digit++];
      if (suppressing && c == 'Z' && d == '0') continue;  // stays blank
      suppressing = false;
      out[i] = d;
    } else if (c == '.') {
      if (suppressing) continue;
      out[i] = '.';
    } else if (c == ',') {
      suppressing = false;
      out[i] = ',';
    } else {
      out[i] = c;
      if (suppressing) continue;
    }
    if (first_shown == m.body_end) first_shown = i;
  }

  // A value shown as zero carries no sign.
  const bool show_minus = negative && !zero;
  if (m.leading_sign && show_minus) {
    const std::size_t at = first_shown == m.body_end ? m.body_end : first_shown;
    out[at > 0 ? at - 1 : 0] = '-';
  }
  if (m.trailing_sign) out[mask.size() - 1] = show_minus ? '-' : ' ';
}

void EditTo(const Wide& value, int decimals, std::string_view mask, const MaskShape& m, char* out) {
  // Scale to the mask's decimals, then keep the digits the mask can show.
  bool zero = false;
  const int total = m.int_digits + m.frac_digits;
  char room[64];
  std::string more;
  char* digits = room;
  if (total > static_cast<int>(sizeof room)) {
    more.resize(static_cast<std::size_t>(total));
    digits = more.data();
  }
  ScaledDigits(value, decimals, m.frac_digits, total, digits, &zero);
  LayOut(mask, m, digits, zero, value.negative(), out);
}

}  // namespace

std::string EditNumber(const Wide& value, int decimals, std::string_view mask) {
  std::string out(mask.size(), ' ');
  EditNumberTo(value, decimals, mask, out.data());
  return out;
}

void EditNumberTo(const Wide& value, int decimals, std::string_view mask, char* out) {
  EditTo(value, decimals, mask, ShapeOf(mask), out);
}

std::string EditDigits(const char* field, int width, int decimals, std::string_view mask) {
  std::string out(mask.size(), ' ');
  const MaskShape m = ShapeOf(mask);
  // A field of plain digits with as many digits and decimals as the mask is
  // already the digits the mask shows (the usual amount, code or number).
  bool plain = width == m.int_digits + m.frac_digits && decimals == m.frac_digits;
  bool zero = true;
  for (int i = 0; plain && i < width; ++i) {
    plain = field[i] >= '0' && field[i] <= '9';
    zero = zero && field[i] == '0';
  }
  if (plain) {
    LayOut(mask, m, field, zero, /*negative=*/false, out.data());
  } else {
    EditTo(sys::ReadDigits(field, width), decimals, mask, m, out.data());
  }
  return out;
}

void EditShortDateTo(std::string_view d, char* out) {
  const char text[kShortDateWidth] = {d[6], d[7], '/', d[4], d[5], '/', d[2], d[3]};
  std::memcpy(out, text, kShortDateWidth);
}

std::string EditShortDate(std::string_view yyyymmdd) {
  char out[kShortDateWidth];
  EditShortDateTo(yyyymmdd, out);
  return std::string(out, kShortDateWidth);
}

std::string EditDateSlashes(std::string_view yyyymmdd) {
  if (yyyymmdd.size() < 8) return std::string(10, ' ');
  std::string out;
  out.reserve(10);
  out.append(yyyymmdd.substr(6, 2)).append("/").append(yyyymmdd.substr(4, 2)).append("/");
  out.append(yyyymmdd.substr(0, 4));
  return out;
}

}  // namespace qv::edit
