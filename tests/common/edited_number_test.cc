// Edited numbers: the masks of the exports, zero suppression, group points,
// the decimal comma, signs, and the low-order digits a mask keeps.
#include <gtest/gtest.h>

#include "common/edited_numbers/edited_number.h"

namespace {

using qv::edit::EditNumber;
using qv::sys::Wide;

struct Case {
  long long value;
  int decimals;
  const char* mask;
  const char* expected;
};

TEST(ItemsEditedNumber, Masks) {
  const Case cases[] = {
      // Quantity pattern: 6 integer digits, 4 decimals.
      {0, 4, qv::edit::kQuantityMask, "      0,0000"},
      {12345000, 4, qv::edit::kQuantityMask, "  1.234,5000"},
      {9999999999, 4, qv::edit::kQuantityMask, "999.999,9999"},
      {1000000, 4, qv::edit::kQuantityMask, "    100,0000"},
      {50, 4, qv::edit::kQuantityMask, "      0,0050"},
      {10000000, 4, qv::edit::kQuantityMask, "  1.000,0000"},
      // A 7th integer digit is lost: a mask keeps the low-order digits.
      {12345678901, 4, qv::edit::kQuantityMask, "234.567,8901"},
      // More decimals than the mask shows are truncated, fewer are padded.
      {123456, 6, qv::edit::kQuantityMask, "      0,1234"},
      {15, 1, qv::edit::kQuantityMask, "      1,5000"},
      // Reading pattern: 12 digits in four groups.
      {0, 0, qv::edit::kReadingMask, "              0"},
      {600, 0, qv::edit::kReadingMask, "            600"},
      {1234567, 0, qv::edit::kReadingMask, "      1.234.567"},
      {999999999999, 0, qv::edit::kReadingMask, "999.999.999.999"},
      // The lists' masks: daily averages, EAN, hour types, standard hours.
      {2500000, 6, qv::edit::kDailyAverageMask, "    2,500000"},
      {0, 6, qv::edit::kDailyAverageMask, "    0,000000"},
      {1234123456, 6, qv::edit::kDailyAverageMask, "1.234,123456"},
      {98765432101, 6, qv::edit::kDailyAverageMask, "8.765,432101"},
      {0, 0, qv::edit::kEanMask, "            0"},
      {7891234567890, 0, qv::edit::kEanMask, "7891234567890"},
      {5, 0, qv::edit::kHourTypeMask, "  5"},
      {0, 0, qv::edit::kHourTypeMask, "  0"},
      {150, 2, qv::edit::kStandardHoursMask, "  1,50"},
      {50, 2, qv::edit::kStandardHoursMask, "  0,50"},
      {12345, 4, qv::edit::kDayFigureMask, "   1"},
      {12345, 0, qv::edit::kDayFigureMask, "2345"},
      // The fleet fuel export's three columns.
      {8456, 3, qv::edit::kDistancePerLitreMask, " 8,45"},
      {123456, 3, qv::edit::kDistancePerLitreMask, "23,45"},
      {0, 3, qv::edit::kDistancePerLitreMask, " 0,00"},
      {12345, 1, qv::edit::kDistancePerDayMask, "1.234,50"},
      {123, 1, qv::edit::kDistancePerDayMask, "   12,30"},
      {0, 1, qv::edit::kDistancePerDayMask, "    0,00"},
      {123456, 1, qv::edit::kDistancePerDayMask, "2.345,60"},
      {12345678, 1, qv::edit::kPeriodDistanceMask, "1.234.567,8"},
      {123456, 1, qv::edit::kPeriodDistanceMask, "   12.345,6"},
      {0, 1, qv::edit::kPeriodDistanceMask, "        0,0"},
      // Dipstick pattern.
      {0, 0, qv::edit::kDipstickMask, "   0"},
      {42, 0, qv::edit::kDipstickMask, "  42"},
      {1234, 0, qv::edit::kDipstickMask, "1234"},
      // Signed pattern: a floating minus directly before the first digit.
      {-20, 0, qv::edit::kSignedCountMask, "        -20"},
      {20, 0, qv::edit::kSignedCountMask, "         20"},
      {0, 0, qv::edit::kSignedCountMask, "          0"},
      {-1234, 0, qv::edit::kSignedCountMask, "     -1.234"},
      {-12345678, 0, qv::edit::kSignedCountMask, "-12.345.678"},
      {12345678, 0, qv::edit::kSignedCountMask, " 12.345.678"},
      {-100000000, 0, qv::edit::kSignedCountMask, "          0"},  // low digits zero: no sign
      // Other masks later exports use: money with a trailing sign, all-Z.
      {-123456, 2, "Z.ZZZ.ZZ9,99-", "    1.234,56-"},
      {123456, 2, "Z.ZZZ.ZZ9,99-", "    1.234,56 "},
      {0, 2, "ZZZ,ZZ", "      "},
      {5, 2, "ZZZ,ZZ", "   ,05"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EditNumber(Wide(c.value), c.decimals, c.mask), c.expected)
        << c.value << " in " << c.mask;
  }
}

// Values beyond 64 bits, the lowest 64-bit value and scales of more than 18
// places keep the same rules: the low-order digits, truncation, the sign.
TEST(ItemsEditedNumber, WideValues) {
  struct WideCase {
    const char* value;
    int decimals;
    const char* mask;
    const char* expected;
  };
  const WideCase cases[] = {
      {"123456789012345678901234567890", 0, qv::edit::kReadingMask, "901.234.567.890"},
      {"-123456789012345678901", 0, qv::edit::kSignedCountMask, "-45.678.901"},
      {"-9223372036854775808", 0, qv::edit::kReadingMask, " 36.854.775.808"},
      {"-9223372036854775808", 0, qv::edit::kSignedCountMask, "-54.775.808"},
      {"12345678901234567890123", 20, qv::edit::kQuantityMask, "    123,4567"},
      {"7", 0, "Z9,9999999999999999999", " 7,0000000000000000000"},
  };
  for (const WideCase& c : cases) {
    Wide v;
    ASSERT_TRUE(Wide::Parse(c.value, &v)) << c.value;
    EXPECT_EQ(EditNumber(v, c.decimals, c.mask), c.expected) << c.value << " in " << c.mask;
  }
}

TEST(ItemsEditedNumber, DigitFieldsAndDates) {
  EXPECT_EQ(qv::edit::EditDigits("0000105000", 10, 4, qv::edit::kQuantityMask), "     10,5000");
  EXPECT_EQ(qv::edit::EditDateSlashes("20240315"), "15/03/2024");
}

// A digit field is edited as its value is, whether it takes the short way
// (plain digits, as many as the mask shows) or not: every mask of the system
// against fields of plain digits, zeros, blanks and other characters, of
// the mask's width and of others, with the mask's decimals and others.
TEST(ItemsEditedNumber, DigitFieldsEditAsTheirValues) {
  const char* masks[] = {qv::edit::kQuantityMask, qv::edit::kReadingMask, "ZZZ.ZZZ.ZZ9,99",
                         "ZZZ.ZZ9", "Z.ZZ.ZZ.ZZ.ZZ9", "ZZZZ", qv::edit::kSignedCountMask,
                         qv::edit::kDistancePerLitreMask, qv::edit::kDistancePerDayMask,
                         "ZZ9,99-", "999999"};
  const char* fields[] = {"00000000000000000", "12345678901234567", "00000000000000001",
                          "98765432109876543", "0000000   0000000", "00000A00000000099",
                          "        123456789", "90000000000000000"};
  for (const char* mask : masks) {
    int digits = 0;
    for (const char* c = mask; *c != '\0'; ++c) digits += *c == '9' || *c == 'Z';
    for (const char* field : fields) {
      for (int width : {digits, digits - 1, digits + 2, 1}) {
        if (width < 1) continue;
        for (int decimals : {0, 2, 4}) {
          EXPECT_EQ(qv::edit::EditDigits(field, width, decimals, mask),
                    EditNumber(qv::sys::ReadDigits(field, width), decimals, mask))
              << std::string(field, width) << " with " << decimals << " decimals in " << mask;
        }
      }
    }
  }
}

}  // namespace
