// The operation posting's rules on tables: the proposal, the three checks in
// their order, the day count, the amount cut to cents, the totals that
// would not fit, the roll forward; and the month slot rules of the common
// monthly totals with the posting's amount in the fourth accumulator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/posting/monthly_totals.h"
#include "finance/operation_posting/posting_rules.h"
#include "tests/operations/financing_fixture.h"

namespace {

using namespace ops::testing;
using qv::testing::Digits;

// The expected rates add the two pairs in the rate record: 100 + 5 = 105 per km|h and 2000 + 300 =
// 2300 per day. Comparing the whole 98-byte image also pins the fields the proposal leaves at
// their defaults.
TEST(Qvman81Rules, ProposalFromTheRates) {
  std::string image(98, ' ');
  const std::string rate = Rate(100, 2000, 5, 300);
  qvman81::ProposeFinancing(image.data(), kPlate, rate.data(), "01032024");
  Period p;
  p.per_kmh = 105;
  p.per_day = 2300;
  p.start = "01032024";
  EXPECT_EQ(image, Financing(p));
  // The image still holds the first proposal, so this call also shows that a null rate record
  // overwrites the old rates with zero while plate and start date are still filled in.
  qvman81::ProposeFinancing(image.data(), kPlate, nullptr, "01032024");
  p.per_kmh = p.per_day = 0;
  EXPECT_EQ(image, Financing(p));
}

struct PostCase {
  const char* name;
  Period period;
  const char* refused;  // "" posts
  long long amount;     // cents
  long long days;
};

TEST(Qvman81Rules, ChecksInOrderAndTheAmount) {
  // Money is in cents and the readings are in tenths, so a reading term is difference times rate,
  // divided by 10.
  auto P = [](long long fixed, long long kmh, long long day, const char* start, const char* end,
              long long initial, long long final_kmh) {
    Period p;
    p.fixed = fixed;
    p.per_kmh = kmh;
    p.per_day = day;
    p.start = start;
    p.end = end;
    p.initial = initial;
    p.final_kmh = final_kmh;
    return p;
  };
  // Ten more days would take 99995 to 100005. In the next period, 100 cents on top of 99999999999
  // would need a twelfth digit, while the total amount field has eleven. Its zero dates pass
  // because it has no rate per day.
  Period full_days = P(0, 0, 100, "01032024", "11032024", 0, 0);
  full_days.total_days = 99995;
  Period full_amount = P(100, 0, 0, "00000000", "00000000", 0, 0);
  full_amount.total_amount = 99999999999LL;
  // The cut to cents, traced: 1123 - 1000 = 123 tenths, times 5 is 615, and dividing by 10 leaves
  // 61, not 62. All three terms together: 1000 fixed, 50 x 10 / 10 = 50 for the readings and 10
  // days x 250 = 2500, so 3550.
  const std::vector<PostCase> cases = {
      {"no amount at all", P(0, 0, 0, "01032024", "10032024", 10, 5), "Valores inválidos", 0, 0},
      {"end before start with a rate per day", P(0, 0, 100, "10032024", "01032024", 10, 5),
       "Datas inválidas", 0, 0},
      {"no end date with a rate per day", P(0, 0, 100, "01032024", "00000000", 0, 0),
       "Datas inválidas", 0, 0},
      {"end before start without a rate per day: the size of the difference",
       P(500, 0, 0, "10032024", "01032024", 0, 0), "", 500, 9},
      {"final below initial with a rate per km|h", P(0, 5, 0, "01032024", "10032024", 100, 50),
       "Km|H inválidos", 0, 0},
      {"a zero initial reading counts the whole final one", P(0, 5, 0, "00000000", "00000000", 0, 123),
       "", 61, 0},
      {"0,05 x 12,3 is cut to 0,61", P(0, 5, 0, "01032024", "01032024", 1000, 1123), "", 61, 0},
      {"all three terms", P(1000, 10, 250, "01032024", "11032024", 100, 150), "", 1000 + 50 + 2500,
       10},
      {"a date that is not a calendar date counts no day", P(700, 0, 100, "01032024", "32032024", 0, 0),
       "", 700, 0},
      {"total days that would not fit", full_days, "Valores inválidos", 0, 0},
      {"a total amount that would not fit", full_amount, "Valores inválidos", 0, 0},
  };
  for (const PostCase& c : cases) {
    const std::string image = Financing(c.period);
    const qvman81::PeriodPosting got = qvman81::ComputePosting(image.data());
    EXPECT_EQ(got.refused, c.refused) << c.name;
    // For a refused row the amount and days in the table are only fillers, so they are not
    // compared.
    if (*c.refused != '\0') continue;
    EXPECT_EQ(got.amount, qv::sys::Wide(c.amount)) << c.name;
    EXPECT_EQ(got.days, c.days) << c.name;
  }
}

// Totals start at non-zero values so that adding can be told from overwriting: 7 + 50, 3 + 10 and
// 99 + 3550. The end date and final reading become the next period's start and initial reading,
// and the fixed amount is cleared so it is not charged twice; the rates stay.
TEST(Qvman81Rules, RollForward) {
  Period p = Stored();
  p.total_kmh = 7;
  p.total_days = 3;
  p.total_amount = 99;
  std::string image = Financing(p);
  const qvman81::PeriodPosting posted = qvman81::ComputePosting(image.data());
  qvman81::RollForward(image.data(), posted);
  Period after = p;
  after.fixed = 0;
  after.start = "11032024";
  after.end = "00000000";
  after.initial = 150;
  after.final_kmh = 0;
  after.total_kmh = 57;
  after.total_days = 13;
  after.total_amount = 99 + 3550;
  EXPECT_EQ(image, Financing(after));
  // A lower final reading (no rate per km|h) adds no km|h and keeps the
  // initial one; no end date keeps the start.
  Period lower;
  // With no rate per km|h the falling reading, 500 to 400, is not refused, so the roll forward has
  // to cope with it. The final reading is cleared all the same, and only the fixed 100 reaches the
  // total.
  lower.fixed = 100;
  lower.start = "01032024";
  lower.initial = 500;
  lower.final_kmh = 400;
  image = Financing(lower);
  qvman81::RollForward(image.data(), qvman81::ComputePosting(image.data()));
  Period lower_after = lower;
  lower_after.fixed = 0;
  lower_after.final_kmh = 0;
  lower_after.total_amount = 100;
  EXPECT_EQ(image, Financing(lower_after));
}

// The month slot of today's month: an earlier year cleared, a later year
// kept untouched, a later day kept, a new record with "00000000" after the
// plate and "0" in every other slot.
TEST(Qvman81Rules, MonthSlotRulesWithTheAmount) {
  qv::posting::MonthlyPosting m;
  m.plate9 = kPlate;
  m.date8 = "20240315";
  m.kind = ' ';
  m.fuel_kind = '0';
  m.revenue = qv::sys::Wide(1234);
  // A 17-byte head is followed by twelve 67-byte slots, 17 + 12 x 67 = 821; March is the third,
  // hence index 2. A slot opens with year and day, and its last 11 bytes, at offset 56, hold the
  // fourth accumulator.
  const int slot = 17 + 67 * 2;
  // Left uninitialised on purpose of the comparison below: all 821 bytes are checked, so the new
  // record must be filled completely.
  char rec[821];
  qv::posting::NewMonthlyTotals(rec, m);
  ASSERT_EQ(qv::posting::AddToMonthlyTotals(rec, m), qv::posting::MonthlyAdd::kAdded);
  std::string expected = Pad(kPlate, 9) + std::string(812, '0');
  expected.replace(slot, 6, "202415");
  expected.replace(slot + 56, 11, Digits(1234, 11));
  EXPECT_EQ(std::string(rec, 821), expected);

  struct Case {
    const char* name;
    const char* slot_head;  // year and day before
    long long before;
    qv::posting::MonthlyAdd result;
    const char* head_after;
    long long after;
  };
  // The posting is dated 15 March 2024. An older year loses its 5000 and keeps only 1234; the same
  // year adds up to 6234 under the later day 20; a later year stays at 5000.
  const Case cases[] = {
      {"an earlier year is cleared", "202328", 5000, qv::posting::MonthlyAdd::kAdded, "202415", 1234},
      {"a later day is kept", "202420", 5000, qv::posting::MonthlyAdd::kAdded, "202420", 6234},
      {"a later year is kept", "202501", 5000, qv::posting::MonthlyAdd::kLaterYear, "202501", 5000},
  };
  for (const Case& c : cases) {
    std::string r = Pad(kPlate, 9) + std::string(812, '0');
    r.replace(slot, 6, c.slot_head);
    r.replace(slot + 23, 11, Digits(777, 11));  // a cost of the postings
    r.replace(slot + 56, 11, Digits(c.before, 11));
    EXPECT_EQ(qv::posting::AddToMonthlyTotals(r.data(), m), c.result) << c.name;
    EXPECT_EQ(r.substr(slot, 6), c.head_after) << c.name;
    EXPECT_EQ(r.substr(slot + 56, 11), Digits(c.after, 11)) << c.name;
    // Text order is enough here because the year comes first: "202328" sorts below "2024", while
    // "202420" and "202501" sort above it. Clearing must wipe the whole slot, so the 777 cost goes
    // too.
    const bool cleared = std::string(c.slot_head) < "2024";
    EXPECT_EQ(r.substr(slot + 23, 11), Digits(cleared ? 0 : 777, 11)) << c.name;
  }
  // 99999999999 + 1234 needs twelve digits. The refusal must come before any byte changes, so even
  // the day stays 01 instead of moving to 15.
  std::string full = Pad(kPlate, 9) + std::string(812, '0');
  full.replace(slot, 6, "202401");
  full.replace(slot + 56, 11, "99999999999");
  const std::string before = full;
  EXPECT_EQ(qv::posting::AddToMonthlyTotals(full.data(), m), qv::posting::MonthlyAdd::kTooLarge);
  EXPECT_EQ(full, before);
}

}  // namespace
