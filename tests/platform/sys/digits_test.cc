/*
 * Checks the wide integer type and the routines that move its values in and out of fixed-width
 * digit fields. The first tests cover arithmetic, order, parsing and the 64-bit bounds; the later
 * ones read and store fields, unsigned and signed. Expected results are decimal text, so values
 * far beyond 64 bits can be compared exactly. Most operands come through W, which means a parsing
 * fault can show up in the arithmetic tests too.
 */
#include "platform/sys/digits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv::sys {
namespace {

// Bad text is recorded as a failure but does not stop the test, which goes on with whatever v
// holds.
Wide W(const std::string& text) {
  Wide v;
  if (!Wide::Parse(text, &v)) ADD_FAILURE() << "not a number: " << text;
  return v;
}

TEST(SysWide, ArithmeticTable) {
  struct Case {
    std::string a, op, b, result;
  };
  // Division cuts toward zero and the remainder takes the dividend's sign: -7 / 2 is -3 and -7 % 2
  // is -1, so -3 * 2 - 1 gives -7 back. The smallest 64-bit value divided by -1 is listed because
  // its quotient, 9223372036854775808, is one more than a signed 64-bit integer holds.
  const std::vector<Case> cases = {
      {"7", "/", "2", "3"},       {"-7", "/", "2", "-3"},      {"7", "/", "-2", "-3"},
      {"-7", "/", "-2", "3"},     {"7", "%", "2", "1"},        {"-7", "%", "2", "-1"},
      {"7", "%", "-2", "1"},      {"-7", "%", "-2", "-1"},     {"0", "-", "5", "-5"},
      {"-5", "*", "-5", "25"},
      {"9223372036854775807", "%", "-9223372036854775808", "9223372036854775807"},
      {"18446744073709551615", "+", "1", "18446744073709551616"},  // carry across a limb
      {"18446744073709551616", "-", "1", "18446744073709551615"},  // borrow across a limb
      // A 25-digit by 25-digit product, exact.
      {"9999999999999999999999999", "*", "9999999999999999999999999",
       "99999999999999999999999980000000000000000000000001"},
      {"-1234567890123456789012345", "*", "9876543210987654321098765",
       "-12193263113702179522618496034720321071359549253925"},
      // A 38-digit value times 10^8 over a 10-digit factor: the dividend
      // needs about 153 bits.
      {"99999999999999999999999999999999999999" "00000000", "/", "1234567891",
       "8100000067149000556665214614754629156"},
      // Divisors wider than one limb go through the long division.
      {"340282366920938463463374607431768211456", "/", "18446744073709551617",
       "18446744073709551615"},
      {"340282366920938463463374607431768211456", "%", "18446744073709551617", "1"},
      {"-99999999999999999999999999999999999999999999999999", "/",
       "33333333333333333333333333333", "-3000000000000000000000"},
      {"-99999999999999999999999999999999999999999999999999", "%",
       "33333333333333333333333333333", "-999999999999999999999"},
      // Operands of 64 bits whose product or quotient leaves 64 bits.
      {"-9223372036854775808", "*", "-9223372036854775808", "85070591730234615865843651857942052864"},
      {"9223372036854775807", "*", "-9223372036854775808", "-85070591730234615856620279821087277056"},
      {"-9223372036854775808", "/", "-1", "9223372036854775808"},
      {"-9223372036854775808", "%", "-1", "0"},
      {"-9223372036854775808", "/", "7", "-1317624576693539401"},
      {"5", "/", "0", "0"},  // a missed divisor test does not end the process
      {"5", "%", "0", "5"},
  };
  for (const Case& c : cases) {
    const Wide a = W(c.a), b = W(c.b);
    Wide r;
    if (c.op == "+") r = a + b;
    if (c.op == "-") r = a - b;
    if (c.op == "*") r = a * b;
    if (c.op == "/") r = a / b;
    if (c.op == "%") r = a % b;
    EXPECT_EQ(r.ToString(), c.result) << c.a << " " << c.op << " " << c.b;
  }
}

TEST(SysWide, DivisionToThirtyNineSignificantDigits) {
  // An average cost of 1234.5678 over a factor of 1.2345, carried to 39
  // decimals: the dividend needs 154 bits, and the quotient is exact.
  const Wide q = Wide(12345678) * Wide::Pow10(39) / Wide(12345);
  EXPECT_EQ(q.ToString(), "1000054921020656136087484811664641555285540");
  EXPECT_EQ(DigitCount(q), 43);
  // Multiplying back and adding the remainder must rebuild the dividend, which checks the quotient
  // independently of the literal above. The operators * and % group from the left, so the
  // remainder is that of the whole product.
  EXPECT_EQ((q * Wide(12345) + Wide(12345678) * Wide::Pow10(39) % Wide(12345)).ToString(),
            (Wide(12345678) * Wide::Pow10(39)).ToString());
}

TEST(SysWide, ComparisonsAndSigns) {
  // The list must stay in rising order without duplicates, because the loops take the order of the
  // indexes as the expected order of the values.
  const std::vector<std::string> ascending = {
      "-100000000000000000000000000000000000000000000", "-18446744073709551616", "-1",
      "0", "1", "18446744073709551616", "100000000000000000000000000000000000000000000"};
  for (std::size_t i = 0; i < ascending.size(); ++i) {
    for (std::size_t j = 0; j < ascending.size(); ++j) {
      const Wide a = W(ascending[i]), b = W(ascending[j]);
      EXPECT_EQ(a < b, i < j) << ascending[i] << " < " << ascending[j];
      EXPECT_EQ(a == b, i == j);
      EXPECT_EQ(a >= b, i >= j);
    }
  }
  // Zero has no sign, so "-0" must parse to the same value as "0".
  EXPECT_TRUE(W("-0").zero());
  EXPECT_FALSE(W("-0").negative());
  EXPECT_EQ(W("-0").ToString(), "0");
  EXPECT_EQ(W("-12").abs().ToString(), "12");
}

TEST(SysWide, PowersTextAndInt64) {
  EXPECT_EQ(Wide::Pow10(0).ToString(), "1");
  EXPECT_EQ(Wide::Pow10(19).ToString(), "1" + std::string(19, '0'));
  EXPECT_EQ(Wide::Pow10(76).ToString(), "1" + std::string(76, '0'));
  // Counts digits, not the exponent: 10^76 is a 1 and 76 zeros. Zero itself counts as one digit,
  // and a minus sign is not counted.
  EXPECT_EQ(DigitCount(Wide::Pow10(76)), 77);
  EXPECT_EQ(DigitCount(Wide(0)), 1);
  EXPECT_EQ(DigitCount(Wide(-999)), 3);

  Wide v;
  for (const char* bad : {"", "-", "+1", "1 ", " 1", "1.5", "--1", "0x10"}) {
    EXPECT_FALSE(Wide::Parse(bad, &v)) << bad;
  }
  EXPECT_TRUE(Wide::Parse("000" + std::string(76, '9'), &v));  // leading zeros are free
  EXPECT_EQ(v.ToString(), std::string(76, '9'));
  // The limit of 76 digits belongs to Parse; Pow10(76) above yields a 77-digit value.
  EXPECT_FALSE(Wide::Parse("1" + std::string(76, '0'), &v));  // 77 digits

  std::int64_t out = 0;
  EXPECT_TRUE(W("9223372036854775807").ToInt64(&out));
  EXPECT_EQ(out, INT64_MAX);
  EXPECT_TRUE(W("-9223372036854775808").ToInt64(&out));
  EXPECT_EQ(out, INT64_MIN);
  // One past either end of the signed range must be refused. The last value, 2^64 - 1, has all 64
  // low bits set and would come out as -1 if they were simply copied.
  EXPECT_FALSE(W("9223372036854775808").ToInt64(&out));
  EXPECT_FALSE(W("-9223372036854775809").ToInt64(&out));
  EXPECT_FALSE(W("18446744073709551615").ToInt64(&out));
}

// A blank (0x20) counts as 0, 'A' (0x41) as 1 and 's' (0x73) as 3. Values above 9 are not cut down
// but carry into the next place: '?' (0x3F) counts as 15, so twelve of them give 15 * 111111111111
// = 1666666666665.
TEST(SysDigits, ReadDigitsCountsEachByteByItsLowFourBits) {
  struct Case {
    std::string field, value;
  };
  const std::vector<Case> cases = {
      {"00123", "123"}, {"     ", "0"}, {"12 34", "12034"}, {"1A2", "112"}, {"", "0"},
      {"9999999999999999999999999", "9999999999999999999999999"},
      {"000000000000000000" "01 2", "102"},  // a blank past the 18th byte
      {"12s", "123"},  // a signed field read as unsigned: its magnitude
      // Bytes whose low four bits pass 9, inside a run of eight and after it.
      {"1A2 3s4?:9", "1120335609"}, {"????????????", "1666666666665"},
  };
  for (const Case& c : cases) {
    const int width = static_cast<int>(c.field.size());
    EXPECT_EQ(ReadDigits(c.field.data(), width).ToString(), c.value) << c.field;
    // Eighteen places fit in a signed 64-bit integer even when each counts 15, so the small reader
    // is compared only up to that width.
    if (width <= 18) {
      EXPECT_EQ(std::to_string(ReadSmallDigits(c.field.data(), width)), c.value);
    }
  }
}

// Sets three ways of storing a value side by side. For -123456 in 3 bytes, StoreLast keeps the low
// digits without the sign, "456"; StoreFloor turns a negative into "000"; StoreIfFits refuses. A
// negative value is refused even when its digits would fit, as -1 in one byte shows.
TEST(SysDigits, StoreFormsTable) {
  struct Case {
    std::string value;
    int width;
    std::string last, floor, fits;  // fits "" means refused
  };
  const std::vector<Case> cases = {
      {"123", 5, "00123", "00123", "00123"},
      {"0", 3, "000", "000", "000"},
      {"-0", 3, "000", "000", "000"},
      {"999", 3, "999", "999", "999"},
      {"1000", 3, "000", "000", ""},
      {"123456", 3, "456", "456", ""},
      {"-123", 5, "00123", "00000", ""},
      {"-123456", 3, "456", "000", ""},
      {"-1", 1, "1", "0", ""},
      {"12345678901234567890123456789012345678901", 8, "45678901", "45678901", ""},
  };
  for (const Case& c : cases) {
    // The fields start as '#', so a byte left unwritten, or one written by a refused store, shows
    // in the comparisons.
    std::string last(c.width, '#'), floor(c.width, '#'), fits(c.width, '#');
    StoreLast(last.data(), c.width, W(c.value));
    StoreFloor(floor.data(), c.width, W(c.value));
    const bool stored = StoreIfFits(fits.data(), c.width, W(c.value));
    EXPECT_EQ(last, c.last) << c.value;
    EXPECT_EQ(floor, c.floor) << c.value;
    EXPECT_EQ(stored, !c.fits.empty()) << c.value;
    EXPECT_EQ(Fits(W(c.value), c.width), !c.fits.empty()) << c.value;
    EXPECT_EQ(fits, stored ? c.fits : std::string(c.width, '#')) << c.value;  // untouched
  }
}

// A negative value has its last digit d written as the character 'p' + d, so -123 becomes "12s"
// and -120 becomes "12p". Digits that do not fit are dropped from the left, as in -12345 stored in
// 3 bytes as "34u".
TEST(SysDigits, SignedFieldsUseTrailingOverpunch) {
  struct Case {
    std::string value;
    int width;
    std::string field;
  };
  const std::vector<Case> cases = {
      {"-123", 3, "12s"},  {"123", 3, "123"},     {"-120", 3, "12p"},  {"-9", 3, "00y"},
      {"-1", 1, "q"},      {"0", 3, "000"},       {"-1000", 3, "000"},  // no negative zero
      {"-12345", 3, "34u"}, {"-99999999", 8, "9999999y"},
      {"-123456789012345678901234567890", 30, "12345678901234567890123456789p"},
  };
  for (const Case& c : cases) {
    std::string field(c.width, '#');
    StoreSigned(field.data(), c.width, W(c.value));
    EXPECT_EQ(field, c.field) << c.value;
  }
  // Reading back every last digit of either sign.
  for (int d = 0; d <= 9; ++d) {
    // Runs 40 to 49 with both signs, so each of the ten last digits is written and read back plain
    // and overpunched; -43 passes through "004s".
    for (const std::string& v : {std::to_string(40 + d), "-" + std::to_string(40 + d)}) {
      std::string field(4, '#');
      StoreSigned(field.data(), 4, W(v));
      EXPECT_EQ(ReadSigned(field.data(), 4).ToString(), v) << field;
    }
  }
  // Only the lowercase letter carries the sign: "12S" reads as plain 123, since 'S' has the low
  // bits of 3. A field such as "00p" must give an ordinary zero, not a negative one.
  const std::vector<std::pair<std::string, std::string>> reads = {
      {"00p", "0"}, {"000", "0"}, {"   ", "0"}, {"12s", "-123"}, {"12S", "123"}, {"p", "0"},
  };
  for (const auto& [field, value] : reads) {
    const Wide v = ReadSigned(field.data(), static_cast<int>(field.size()));
    EXPECT_EQ(v.ToString(), value) << field;
    EXPECT_FALSE(v.negative() && v.zero());
  }
}

// Blanks and a trailing 'p' read as zero in the number routines but are not the character '0', so
// they fail here. An empty field holds no other character and passes.
TEST(SysDigits, IsAllZerosComparesCharacters) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"0000", true}, {"", true}, {"0001", false}, {"    ", false}, {"000p", false}, {" 000", false}};
  for (const auto& [field, zeros] : cases) {
    EXPECT_EQ(IsAllZeros(field.data(), static_cast<int>(field.size())), zeros) << field;
  }
}

}  // namespace
}  // namespace qv::sys
