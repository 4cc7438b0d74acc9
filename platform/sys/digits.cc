#include "platform/sys/digits.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace qv::sys {
namespace {

using u128 = unsigned __int128;

constexpr std::uint64_t kTen19 = 10000000000000000000ull;  // largest 10^n in 64 bits

// Unsigned helpers on 256-bit magnitudes held as four little-endian limbs.
struct U256 {
  std::uint64_t w[4];
};

bool IsZero(const U256& a) { return (a.w[0] | a.w[1] | a.w[2] | a.w[3]) == 0; }

int CompareU(const U256& a, const U256& b) {
  for (int i = 3; i >= 0; --i) {
    if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
  }
  return 0;
}

void SubInPlace(U256* a, const U256& b) {
  std::uint64_t borrow = 0;
  for (int i = 0; i < 4; ++i) {
    const u128 d = static_cast<u128>(a->w[i]) - b.w[i] - borrow;
    a->w[i] = static_cast<std::uint64_t>(d);
    borrow = static_cast<std::uint64_t>(d >> 64) != 0 ? 1 : 0;
  }
}

int BitLength(const U256& a) {
  for (int i = 3; i >= 0; --i) {
    if (a.w[i] != 0) return i * 64 + 64 - __builtin_clzll(a.w[i]);
  }
  return 0;
}

U256 ShiftLeft(const U256& a, int n) {
  U256 r{{0, 0, 0, 0}};
  const int limbs = n / 64, bits = n % 64;
  for (int i = 3; i >= limbs; --i) {
    std::uint64_t v = a.w[i - limbs] << bits;
    if (bits != 0 && i - limbs - 1 >= 0) v |= a.w[i - limbs - 1] >> (64 - bits);
    r.w[i] = v;
  }
  return r;
}

// Divides by a one-limb divisor, the common case (factors, powers of ten up to
// 10^19, decimal output), one limb at a time.
U256 DivSmall(const U256& a, std::uint64_t d, std::uint64_t* rem) {
  U256 q{{0, 0, 0, 0}};
  u128 r = 0;
  for (int i = 3; i >= 0; --i) {
    const u128 cur = (r << 64) | a.w[i];
    q.w[i] = static_cast<std::uint64_t>(cur / d);
    r = cur % d;
  }
  *rem = static_cast<std::uint64_t>(r);
  return q;
}

// Long division by shifting and subtracting; only wide divisors come here.
void DivMod(const U256& a, const U256& b, U256* q, U256* r) {
  if (b.w[1] == 0 && b.w[2] == 0 && b.w[3] == 0) {
    std::uint64_t rem = 0;
    *q = DivSmall(a, b.w[0], &rem);
    *r = U256{{rem, 0, 0, 0}};
    return;
  }
  *q = U256{{0, 0, 0, 0}};
  *r = a;
  if (CompareU(a, b) < 0) return;
  const int shift = BitLength(a) - BitLength(b);
  U256 d = ShiftLeft(b, shift);
  for (int s = shift; s >= 0; --s) {
    if (CompareU(*r, d) >= 0) {
      SubInPlace(r, d);
      q->w[s / 64] |= std::uint64_t{1} << (s % 64);
    }
    // d >>= 1
    for (int i = 0; i < 4; ++i) {
      d.w[i] = (d.w[i] >> 1) | (i < 3 ? d.w[i + 1] << 63 : 0);
    }
  }
}

}  // namespace

Wide::Wide(std::int64_t v) {
  const std::uint64_t fill = v < 0 ? ~std::uint64_t{0} : 0;
  w_[0] = static_cast<std::uint64_t>(v);
  w_[1] = w_[2] = w_[3] = fill;
}

Wide operator+(const Wide& a, const Wide& b) {
  Wide r;
  std::uint64_t carry = 0;
  for (int i = 0; i < 4; ++i) {
    const u128 s = static_cast<u128>(a.w_[i]) + b.w_[i] + carry;
    r.w_[i] = static_cast<std::uint64_t>(s);
    carry = static_cast<std::uint64_t>(s >> 64);
  }
  return r;
}

Wide Wide::operator-() const {
  Wide r;
  for (int i = 0; i < 4; ++i) r.w_[i] = ~w_[i];
  return r + Wide(1);
}

Wide operator-(const Wide& a, const Wide& b) { return a + (-b); }

// Two's complement makes the low 256 bits of the product the same for signed
// and unsigned operands, so the schoolbook product needs no sign handling.
// Operands that fit in 64 bits, as nearly every figure of a record does,
// multiply in 128 bits, sign-extended.
Wide operator*(const Wide& a, const Wide& b) {
  std::int64_t x = 0, y = 0;
  if (a.ToInt64(&x) && b.ToInt64(&y)) {
    const __int128 p = static_cast<__int128>(x) * y;
    Wide r;
    const std::uint64_t fill = p < 0 ? ~std::uint64_t{0} : 0;
    r.w_[0] = static_cast<std::uint64_t>(p);
    r.w_[1] = static_cast<std::uint64_t>(static_cast<u128>(p) >> 64);
    r.w_[2] = r.w_[3] = fill;
    return r;
  }
  Wide r;
  for (int i = 0; i < 4; ++i) {
    std::uint64_t carry = 0;
    for (int j = 0; i + j < 4; ++j) {
      const u128 t = static_cast<u128>(a.w_[i]) * b.w_[j] + r.w_[i + j] + carry;
      r.w_[i + j] = static_cast<std::uint64_t>(t);
      carry = static_cast<std::uint64_t>(t >> 64);
    }
  }
  return r;
}

// A zero divisor gives 0 rather than ending the process: every caller tests
// its divisor first, and a missed test must not take the workstation down.
Wide operator/(const Wide& a, const Wide& b) {
  if (b.zero()) return Wide();
  std::int64_t x = 0, y = 0;
  // Truncating toward zero, as the wide division does; the one quotient that
  // leaves 64 bits (the lowest value over -1) takes the wide way.
  if (a.ToInt64(&x) && b.ToInt64(&y) && !(x == INT64_MIN && y == -1)) return Wide(x / y);
  const Wide ua = a.abs(), ub = b.abs();
  U256 q, r;
  DivMod(U256{{ua.w_[0], ua.w_[1], ua.w_[2], ua.w_[3]}},
         U256{{ub.w_[0], ub.w_[1], ub.w_[2], ub.w_[3]}}, &q, &r);
  Wide out;
  std::memcpy(out.w_, q.w, sizeof out.w_);
  return a.negative() != b.negative() ? -out : out;
}

Wide operator%(const Wide& a, const Wide& b) {
  std::int64_t x = 0, y = 0;
  // Values of 64 bits in machine arithmetic, which also takes the sign of a;
  // a zero divisor leaves a, as the wide way does.
  if (a.ToInt64(&x) && b.ToInt64(&y) && y != 0 && y != -1) return Wide(x % y);
  return a - (a / b) * b;
}

bool operator==(const Wide& a, const Wide& b) {
  return std::memcmp(a.w_, b.w_, sizeof a.w_) == 0;
}

bool operator<(const Wide& a, const Wide& b) {
  if (a.negative() != b.negative()) return a.negative();
  for (int i = 3; i >= 0; --i) {
    if (a.w_[i] != b.w_[i]) return a.w_[i] < b.w_[i];
  }
  return false;
}

bool Wide::negative() const { return (w_[3] >> 63) != 0; }

bool Wide::zero() const { return (w_[0] | w_[1] | w_[2] | w_[3]) == 0; }

Wide Wide::abs() const { return negative() ? -*this : *this; }

Wide Wide::Pow10(int n) {
  static const auto* const table = [] {
    auto* t = new Wide[77];
    t[0] = Wide(1);
    for (int i = 1; i < 77; ++i) t[i] = t[i - 1] * Wide(10);
    return t;
  }();
  if (n <= 0) return Wide(1);
  return n < 77 ? table[n] : table[76] * Pow10(n - 76);
}

std::string Wide::ToString() const {
  const Wide m = abs();
  if ((m.w_[1] | m.w_[2] | m.w_[3]) == 0) {
    // A magnitude of one limb, the usual case, in machine arithmetic.
    char buf[21];
    int at = sizeof buf;
    std::uint64_t v = m.w_[0];
    do {
      buf[--at] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v != 0);
    if (negative()) buf[--at] = '-';
    return std::string(buf + at, sizeof buf - at);
  }
  U256 u{{m.w_[0], m.w_[1], m.w_[2], m.w_[3]}};
  std::string digits;
  do {
    std::uint64_t chunk = 0;
    u = DivSmall(u, kTen19, &chunk);
    for (int i = 0; i < 19; ++i) {
      digits += static_cast<char>('0' + chunk % 10);
      chunk /= 10;
      if (chunk == 0 && IsZero(u)) break;
    }
  } while (!IsZero(u));
  if (negative()) digits += '-';
  std::reverse(digits.begin(), digits.end());
  return digits;
}

bool Wide::Parse(std::string_view text, Wide* out) {
  const bool minus = !text.empty() && text[0] == '-';
  const std::string_view digits = minus ? text.substr(1) : text;
  if (digits.empty()) return false;
  std::size_t significant = 0;
  Wide v;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    if (significant > 0 || c != '0') ++significant;
    // 76 digits always fit in 255 bits; a 77th could not be told from a wrap.
    if (significant > 76) return false;
    v = v * Wide(10) + Wide(c - '0');
  }
  *out = minus ? -v : v;
  return true;
}

bool Wide::ToInt64(std::int64_t* out) const {
  const std::uint64_t fill = negative() ? ~std::uint64_t{0} : 0;
  if (w_[1] != fill || w_[2] != fill || w_[3] != fill) return false;
  if ((static_cast<std::int64_t>(w_[0]) < 0) != negative()) return false;
  *out = static_cast<std::int64_t>(w_[0]);
  return true;
}

// Digits are gathered 18 at a time in 64 bits, so a field of up to 18 digits
// costs no wide multiplication at all.
Wide ReadDigits(const char* field, int width) {
  Wide v;
  for (int i = 0; i < width; i += 18) {
    const int n = std::min(18, width - i);
    const std::int64_t chunk = ReadSmallDigits(field + i, n);
    v = v.zero() ? Wide(chunk) : v * Wide::Pow10(n) + Wide(chunk);
  }
  return v;
}

namespace {

// Eight bytes at once, each by its low four bits, the first the highest
// digit: pairs, then fours, then the eight, as the loop below would add them
// (a "digit" of up to 15 keeps every partial sum inside its lane).
std::uint64_t EightDigits(const char* p) {
  std::uint64_t x;
  std::memcpy(&x, p, 8);
  if constexpr (std::endian::native != std::endian::little) x = __builtin_bswap64(x);
  x &= 0x0F0F0F0F0F0F0F0FULL;
  x = (x * 10 + (x >> 8)) & 0x00FF00FF00FF00FFULL;
  x = (x * 100 + (x >> 16)) & 0x0000FFFF0000FFFFULL;
  return (x * 10000 + (x >> 32)) & 0xFFFFFFFFULL;
}

}  // namespace

std::int64_t ReadSmallDigits(const char* field, int width) {
  const int n = std::min(width, 18);
  std::int64_t v = 0;
  int i = 0;
  for (; i + 8 <= n; i += 8) v = v * 100000000 + static_cast<std::int64_t>(EightDigits(field + i));
  for (; i < n; ++i) v = v * 10 + (static_cast<unsigned char>(field[i]) & 0x0F);
  return v;
}

Wide ReadSigned(const char* field, int width) {
  if (width <= 0) return Wide();
  const char last = field[width - 1];
  if (last < 'p' || last > 'y') return ReadDigits(field, width);
  const Wide v = ReadDigits(field, width - 1) * Wide(10) + Wide(last - 'p');
  return -v;
}

int DigitCount(const Wide& v) {
  const std::string s = v.abs().ToString();
  return static_cast<int>(s.size());
}

void StoreLast(char* field, int width, const Wide& v) {
  if (width <= 0) return;
  const std::string s = v.abs().ToString();
  const int n = static_cast<int>(s.size());
  if (n >= width) {
    std::memcpy(field, s.data() + (n - width), width);
  } else {
    std::memset(field, '0', width - n);
    std::memcpy(field + (width - n), s.data(), n);
  }
}

void StoreFloor(char* field, int width, const Wide& v) {
  StoreLast(field, width, v.negative() ? Wide() : v);
}

bool Fits(const Wide& v, int width) {
  return !v.negative() && width > 0 && DigitCount(v) <= width;
}

bool StoreIfFits(char* field, int width, const Wide& v) {
  if (!Fits(v, width)) return false;
  StoreLast(field, width, v);
  return true;
}

// A value whose stored digits are all zeros is written as plain zeros: there
// is no negative zero on file, so a zero test by characters sees it.
void StoreSigned(char* field, int width, const Wide& v) {
  if (width <= 0) return;
  StoreLast(field, width, v);
  if (v.negative() && !IsAllZeros(field, width)) {
    field[width - 1] = static_cast<char>('p' + (field[width - 1] - '0'));
  }
}

bool IsAllZeros(const char* field, int width) {
  for (int i = 0; i < width; ++i) {
    if (field[i] != '0') return false;
  }
  return true;
}

}  // namespace qv::sys
