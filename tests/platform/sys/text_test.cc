/*
 * Checks the conversions between Windows-1252 and UTF-8, and the in-place helpers that fill
 * fields, raise case and blank control bytes. Two tests walk the byte values 0 to 255 and take
 * their reference from the host's iconv and wide-character functions. The upper-case tests use
 * ToUtf8 and FromUtf8 as tools, so a broken conversion can show up there too; look at the
 * round-trip test first.
 */
#include "platform/sys/text.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <clocale>
#include <cwctype>
#include <string>
#include <vector>

namespace qv::sys {
namespace {

const std::string kUndefined = "\x81\x8D\x8F\x90\x9D";

// The search covers just the five bytes, so 0 is not reported as undefined, as it would be with
// strchr, which matches the ending NUL. The cast gives b the same sign as the stored chars.
bool Undefined(int b) { return kUndefined.find(static_cast<char>(b)) != std::string::npos; }

// The host's own converter is the reference for every defined byte.
std::string HostToUtf8(unsigned char b) {
  // The target encoding comes first, the source second.
  iconv_t cd = iconv_open("UTF-8", "WINDOWS-1252");
  char in[1] = {static_cast<char>(b)};
  char out[8];
  char* ip = in;
  char* op = out;
  size_t il = 1, ol = sizeof out;
  const size_t r = iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  // iconv has moved op past what it wrote, so op - out is the length: byte 0x80 gives the three
  // bytes of the euro sign. Byte 0 gives a string of one NUL, not an empty one.
  return r == static_cast<size_t>(-1) ? std::string() : std::string(out, op - out);
}

TEST(SysText, WholeWindows1252TableRoundTrips) {
  for (int b = 0; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    const std::string utf8 = ToUtf8(one);
    bool lossless = false;
    const std::string back = FromUtf8(utf8, &lossless);
    if (Undefined(b)) {
      EXPECT_EQ(utf8, "\xEF\xBF\xBD") << b;  // U+FFFD
      EXPECT_EQ(back, "?") << b;
      EXPECT_FALSE(lossless) << b;
    } else {
      EXPECT_EQ(utf8, HostToUtf8(static_cast<unsigned char>(b))) << b;
      EXPECT_EQ(back, one) << b;
      EXPECT_TRUE(lossless) << b;
    }
  }
  EXPECT_EQ(ToUtf8("\x80\x8A\x9C\x9F\xA0\xFF"), "€ŠœŸ\u00A0ÿ");
  EXPECT_EQ(ToUtf8(std::string("A\0B", 3)), std::string("A\0B", 3));
}

TEST(SysText, FromUtf8MarksWhatWindows1252CannotHold) {
  struct Case {
    std::string utf8, bytes;
    bool lossless;
  };
  const std::vector<Case> cases = {
      {"Veículo não cadastrado", "Ve\xED" "culo n\xE3o cadastrado", true},
      {"€ 10 – “x”", "\x80 10 \x96 \x93x\x94", true},
      {"日本", "??", false},
      {"a😀b", "a?b", false},                       // one mark per character
      {"\xEF\xBF\xBD", "?", false},                // U+FFFD itself
      {"x\xC3", "x?", false},                      // cut sequence
      {"\xC0\xAF", "??", false},                   // overlong "/"
      {"\xE0\x80\xAF", "???", false},              // overlong, three bytes
      {"\xED\xA0\x80", "???", false},              // surrogate
      {"\xF4\x90\x80\x80", "????", false},         // beyond U+10FFFF
      {"\xC3\x28", "?(", false},                   // bad continuation resynchronises
      {"", "", true},
  };
  for (const Case& c : cases) {
    // Preset to the opposite of the expected value, so a call that leaves the flag alone fails.
    bool lossless = !c.lossless;
    EXPECT_EQ(FromUtf8(c.utf8, &lossless), c.bytes) << c.utf8;
    EXPECT_EQ(lossless, c.lossless) << c.utf8;
  }
}

TEST(SysText, PutTextCutsAndFillsByConvertedBytes) {
  struct Case {
    std::string utf8;
    std::size_t width;
    std::string field;
  };
  const std::vector<Case> cases = {
      {"Ação", 6, "A\xE7\xE3o  "},
      {"ÇÇÇ", 3, "\xC7\xC7\xC7"},  // six UTF-8 bytes, three in the field
      {"Registro bloqueado", 8, "Registro"},
      {"", 3, "   "},
      {"日", 2, "? "},
  };
  for (const Case& c : cases) {
    // The brackets touch the field and would change if PutText wrote just past either end or added
    // a NUL. "Ação" is six bytes in UTF-8 but four once converted, so a width of 6 needs two
    // blanks.
    std::string buf = "[" + std::string(c.width, '#') + "]";
    PutText(buf.data() + 1, c.width, c.utf8);
    EXPECT_EQ(buf, "[" + c.field + "]") << c.utf8;
  }
  std::string untouched = "##";
  PutText(untouched.data(), 0, "abc");
  EXPECT_EQ(untouched, "##");
}

TEST(SysText, UpperCaseTable) {
  // One fixed offset will not do: the capital lies 0x20 below for E0, 0x10 below for 9A and 0x60
  // below for FF.
  const std::vector<std::pair<int, int>> cases = {
      {'a', 'A'},   {'z', 'Z'},   {'A', 'A'},   {'0', '0'},   {'`', '`'},   {'{', '{'},
      {0xE0, 0xC0}, {0xE1, 0xC1}, {0xE7, 0xC7}, {0xF5, 0xD5}, {0xFE, 0xDE}, {0xC3, 0xC3},
      {0xF7, 0xF7},  // ÷ has no capital (× is not one)
      {0xDF, 0xDF},  // ß
      {0xB5, 0xB5},  // µ
      {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9E, 0x8E}, {0xFF, 0x9F}, {0x80, 0x80}, {0x8A, 0x8A},
  };
  for (auto [from, to] : cases) {
    EXPECT_EQ(UpperChar1252(static_cast<unsigned char>(from)), to) << from;
  }
  std::string field = "peça ção ÿ";
  field = FromUtf8(field);
  // After conversion the field has ten bytes, one per character. A length of 8 covers "peça ção"
  // and leaves the blank and ÿ, whose capital would be 0x9F.
  UpperCase1252(field.data(), field.size() - 2);  // the last two bytes stay
  EXPECT_EQ(ToUtf8(field), "PEÇA ÇÃO ÿ");
}

// Every byte agrees with the host's Unicode upper-casing wherever the capital
// exists in Windows-1252.
TEST(SysText, UpperCaseAgreesWithUnicode) {
  const char* saved = std::setlocale(LC_CTYPE, nullptr);
  // Copied because a later setlocale may overwrite the text behind the returned pointer. The
  // locale belongs to the whole process, so the end of the test puts it back.
  const std::string restore = saved != nullptr ? saved : "C";
  // A failed setlocale changes nothing, so the skip has no locale to restore.
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale";
  for (int b = 0; b < 256; ++b) {
    if (Undefined(b)) continue;
    const std::string utf8 = ToUtf8(std::string(1, static_cast<char>(b)));
    wchar_t wc = 0;
    std::mbstate_t st{};
    std::mbrtowc(&wc, utf8.data(), utf8.size(), &st);
    const wchar_t up = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(wc)));
    char mb[8];
    std::mbstate_t st2{};
    const std::size_t n = std::wcrtomb(mb, up, &st2);
    bool lossless = false;
    const std::string capital = FromUtf8(std::string(mb, n), &lossless);
    // When the capital has no Windows-1252 byte, the original must stay: µ (B5) rises to the Greek
    // capital mu, FromUtf8 reports a loss, and B5 itself is expected.
    const int expected = lossless ? static_cast<unsigned char>(capital[0]) : b;
    EXPECT_EQ(UpperChar1252(static_cast<unsigned char>(b)), expected) << b;
  }
  std::setlocale(LC_CTYPE, restore.c_str());
}

}  // namespace
}  // namespace qv::sys

namespace qv::sys {
namespace {

TEST(SysText, BlankControlsReplacesControlsAndTheSeparator) {
  // Each control byte becomes one blank, so the length holds: CR and LF give two. Separator 0
  // leaves the ";" in place. The explicit length 8 is needed because that literal begins with a
  // NUL; its bytes 80 and C7 are not controls here and stay.
  const struct {
    std::string in;
    char separator;
    std::string out;
  } cases[] = {
      {"A\r\n99;FORGED", 0, "A  99;FORGED"},
      {"A\r\n99;FORGED", ';', "A  99 FORGED"},
      {std::string("\x00\x1f\x7f\x80\xc7 ok", 8), 0, "   \x80\xc7 ok"},
      {"sem nada", ';', "sem nada"},
  };
  for (const auto& c : cases) {
    std::string s = c.in;
    BlankControls(s.data(), s.size(), c.separator);
    EXPECT_EQ(s, c.out);
  }
}

}  // namespace
}  // namespace qv::sys
