#include "platform/sys/text.h"

#include <cstring>

namespace qv::sys {
namespace {

// Code points of bytes 0x80-0x9F; every other byte is its own code point
// (0x00-0x7F ASCII, 0xA0-0xFF Latin-1). 0 marks the five undefined bytes.
constexpr char32_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98-9F
};

void AppendUtf8(std::string* out, char32_t cp) {
  if (cp < 0x80) {
    *out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    *out += static_cast<char>(0xC0 | (cp >> 6));
    *out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *out += static_cast<char>(0xE0 | (cp >> 12));
    *out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The byte for a code point, or -1 when Windows-1252 has none.
int ByteOf(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (int i = 0; i < 32; ++i) {
    if (kHigh[i] != 0 && kHigh[i] == cp) return 0x80 + i;
  }
  return -1;
}

// Decodes one UTF-8 sequence at s[*i]; advances *i past it. Returns false for
// a malformed sequence (overlong forms, surrogates and truncated sequences
// included), having advanced by one byte so that decoding resynchronises.
bool NextCodePoint(std::string_view s, std::size_t* i, char32_t* cp) {
  const unsigned char b0 = static_cast<unsigned char>(s[*i]);
  int len;
  char32_t v;
  if (b0 < 0x80) {
    *cp = b0;
    ++*i;
    return true;
  } else if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2;
    v = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3;
    v = b0 & 0x0F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4;
    v = b0 & 0x07;
  } else {
    ++*i;
    return false;
  }
  if (*i + len > s.size()) {
    ++*i;
    return false;
  }
  for (int k = 1; k < len; ++k) {
    const unsigned char b = static_cast<unsigned char>(s[*i + k]);
    if ((b & 0xC0) != 0x80) {
      ++*i;
      return false;
    }
    v = (v << 6) | (b & 0x3F);
  }
  const bool overlong = (len == 3 && v < 0x800) || (len == 4 && v < 0x10000);
  if (overlong || (v >= 0xD800 && v <= 0xDFFF) || v > 0x10FFFF) {
    ++*i;
    return false;
  }
  *i += len;
  *cp = v;
  return true;
}

}  // namespace

std::string ToUtf8(std::string_view cp1252) {
  std::string out;
  out.reserve(cp1252.size() + cp1252.size() / 4);
  for (char ch : cp1252) {
    const unsigned char c = static_cast<unsigned char>(ch);
    char32_t cp = c;
    if (c >= 0x80 && c <= 0x9F) cp = kHigh[c - 0x80] != 0 ? kHigh[c - 0x80] : 0xFFFD;
    AppendUtf8(&out, cp);
  }
  return out;
}

std::string FromUtf8(std::string_view utf8, bool* lossless) {
  std::string out;
  out.reserve(utf8.size());
  bool all = true;
  std::size_t i = 0;
  while (i < utf8.size()) {
    char32_t cp = 0;
    const int b = NextCodePoint(utf8, &i, &cp) ? ByteOf(cp) : -1;
    if (b < 0) all = false;
    out += b < 0 ? '?' : static_cast<char>(b);
  }
  if (lossless != nullptr) *lossless = all;
  return out;
}

void PutText(char* field, std::size_t width, std::string_view utf8) {
  const std::string bytes = FromUtf8(utf8);
  const std::size_t n = bytes.size() < width ? bytes.size() : width;
  std::memcpy(field, bytes.data(), n);
  std::memset(field + n, ' ', width - n);
}

unsigned char UpperChar1252(unsigned char c) {
  if (c >= 'a' && c <= 'z') return c - 0x20;
  // 0xE0-0xFE are the small letters of 0xC0-0xDE, but 0xF7 is the division
  // sign (its partner 0xD7 is the multiplication sign).
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  switch (c) {
    case 0x9A: return 0x8A;  // š
    case 0x9C: return 0x8C;  // œ
    case 0x9E: return 0x8E;  // ž
    case 0xFF: return 0x9F;  // ÿ
    default: return c;       // ß and µ have no capital in Windows-1252
  }
}

void UpperCase1252(char* field, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) {
    field[i] = static_cast<char>(UpperChar1252(static_cast<unsigned char>(field[i])));
  }
}

void BlankControls(char* field, std::size_t width, char separator) {
  for (std::size_t i = 0; i < width; ++i) {
    const unsigned char c = static_cast<unsigned char>(field[i]);
    if (c < 0x20 || c == 0x7F || (separator != 0 && field[i] == separator)) field[i] = ' ';
  }
}

}  // namespace qv::sys
