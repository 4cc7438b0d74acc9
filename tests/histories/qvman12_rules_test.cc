// The vehicle posting history's rules on tables: what the selection takes,
// the fuel mode's run of readings, the amounts cut to their decimals and
// digits, and which items a choice leaves out.
#include "maintenance/vehicle_history/rules.h"

#include <gtest/gtest.h>

#include "common/listing/listing_rules.h"
#include "tests/histories/history_home.h"

namespace {

using namespace qvman12;
using history::testing::Posting;
using history::testing::PostingSpec;

// The outcome has three values: kTake, kSkip to pass over one posting, and kStop, which here
// answers only the first posting of another vehicle. Both period edges are inside. Fuels alone
// also take type 1 postings older than the start, because the consumption needs a reading from
// before the period as its previous one; the same old date with "110" is skipped.
TEST(Qvman12Rules, TheSelectionTakesTheVehiclesPostingsOfThePeriodAndTheChosenKinds) {
  struct Case {
    const char* name;
    std::string plate, date;
    char type;
    const char* start;
    const char* end;
    // One character per kind, '1' for on: fuels, parts, services.
    const char* choices;
    Selection expected;
  } const cases[] = {
      {"another vehicle ends it", "XYZ9876", "20240310", '1', "00000000", "00000000", "111",
       Selection::kStop},
      {"on the start date", "ABC1234", "20240305", '1', "20240305", "20240331", "110",
       Selection::kTake},
      {"on the end date", "ABC1234", "20240331", '1', "20240305", "20240331", "110",
       Selection::kTake},
      {"after the end", "ABC1234", "20240401", '1', "20240305", "20240331", "110",
       Selection::kSkip},
      {"a zero end is no limit", "ABC1234", "20991231", '1', "20240305", "00000000", "110",
       Selection::kTake},
      {"before the start", "ABC1234", "20240304", '1', "20240305", "20240331", "110",
       Selection::kSkip},
      {"before the start, fuel mode: kept", "ABC1234", "20240304", '1', "20240305", "20240331",
       "100", Selection::kTake},
      {"before the start, fuel mode, a service", "ABC1234", "20240304", '2', "20240305",
       "20240331", "100", Selection::kSkip},
      {"type 1 with fuels and parts off", "ABC1234", "20240310", '1', "00000000", "00000000",
       "001", Selection::kSkip},
      {"type 1 with parts alone", "ABC1234", "20240310", '1', "00000000", "00000000", "010",
       Selection::kTake},
      {"type 2 with services off", "ABC1234", "20240310", '2', "00000000", "00000000", "110",
       Selection::kSkip},
      {"type 2 with services", "ABC1234", "20240310", '2', "00000000", "00000000", "001",
       Selection::kTake},
      {"start after end", "ABC1234", "20240310", '1', "20240320", "20240301", "111",
       Selection::kSkip},
  };
  for (const Case& c : cases) {
    PostingSpec spec;
    spec.plate = c.plate;
    // The code stays DIESEL in every row, even where parts alone take it: the selection sees type
    // 1 only, and telling a fuel from a part is left to ItemListed, which has the item's fuel
    // kind.
    spec.code = "DIESEL";
    spec.date = c.date;
    spec.type = c.type;
    const std::string p = Posting(spec);
    EXPECT_EQ(SelectPosting(p.data(), "ABC1234  ", {c.start, c.end}, ReadChoices(c.choices)),
              c.expected)
        << c.name;
  }
}

TEST(Qvman12Rules, TheFuelModeIsFuelsAlone) {
  EXPECT_TRUE(FuelMode(ReadChoices("100")));
  for (const char* other : {"110", "101", "111", "000", "010", "001"}) {
    EXPECT_FALSE(FuelMode(ReadChoices(other))) << other;
  }
}

// Readings 10.000,0, 10.500,0, 10.400,0, 11.000,0 and 50, 40, 30, 45 units
// with no reading before the period: the first sets the previous reading,
// the falling third counts nothing.
TEST(Qvman12Rules, AFallingReadingCountsNothingAndTheConsumptionIsCut) {
  // With previous still zero, the first line returns true and sets it to 100000, but its 500000
  // units stay out of fuel_quantity. The second adds 5000. The fall to 104000 leaves previous at
  // 105000, so the last line adds 5000 and not 6000, giving 10000 over 400000 + 450000 units.
  FuelRun run;
  const struct {
    long long reading, quantity;
    bool counted;
  } lines[] = {{100000, 500000, true}, {105000, 400000, true}, {104000, 300000, false},
               {110000, 450000, true}};
  for (const auto& l : lines) EXPECT_EQ(AddFuelLine(run, l.reading, l.quantity), l.counted);
  EXPECT_EQ(run.distance, Wide(10000));        // 1.000,0
  EXPECT_EQ(run.fuel_quantity, Wide(850000));  // 85,0000
  EXPECT_EQ(run.previous, Wide(110000));
  // Distance has one decimal, quantity four and the result three, so the quotient is scaled by
  // 1000000: 10000 x 1000000 / 850000 = 11764,7, cut to 11764.
  EXPECT_EQ(Consumption(run), Wide(11764));    // 11,764 (11,7647...)
  FuelRun none;
  // A distance with no quantity must give zero instead of a division by zero.
  none.distance = 5000;
  EXPECT_EQ(Consumption(none), Wide(0));
}

// The two amounts of every history line (common/listing).
TEST(ListingRules, AmountsAreCutNeverRounded) {
  // Unit, reference, factor and quantity carry four decimals, both amounts two. The third row
  // tells cutting from rounding: 19999 x 10000 / 1000000 = 199,99 stays 199, where rounding would
  // give 200.
  struct Case {
    long long unit, reference, factor, quantity, total, revalued;
  } const cases[] = {
      {50000, 50000, 20000, 500000, 25000, 50000},    // 5 x 50; revalued at factor 2
      {12345, 12345, 10000, 33333, 411, 411},         // 4,1149... -> 4,11
      {19999, 19999, 0, 10000, 199, 0},               // a zero factor gives zero
      {50000, 25000, 15000, 10000, 500, 375},         // reference 2,5 x 1,5
  };
  for (const Case& c : cases) {
    // Two factors of four decimals make eight, so six are dropped; the revalued amount has a third
    // factor and drops ten: 25000 x 15000 x 10000 becomes 375.
    EXPECT_EQ(qv::listing::PostedAmount(c.unit, c.quantity), Wide(c.total)) << c.unit;
    EXPECT_EQ(qv::listing::RevaluedAmount(c.reference, c.factor, c.quantity), Wide(c.revalued)) << c.unit;
  }
  // 999.999,9999 x 999.999,9999 keeps the last 11 of its digits.
  EXPECT_EQ(qv::listing::PostedAmount(9999999999LL, 9999999999LL), Wide(99999980000LL));
}

// Kind '0' is a part and goes with the second choice; '1' and '7' are fuels and go with the first.
// The services choice has no say for a part, as "011" shows.
TEST(Qvman12Rules, AChoiceLeavesOutTheItemsOfTheOtherKind) {
  const struct {
    char fuel_kind;
    const char* choices;
    bool listed;
  } cases[] = {{'1', "100", true}, {'1', "010", false}, {'7', "110", true},
               {'0', "100", false}, {'0', "010", true}, {'0', "011", true}};
  for (const auto& c : cases) {
    EXPECT_EQ(ItemListed(c.fuel_kind, ReadChoices(c.choices)), c.listed)
        << c.fuel_kind << " " << c.choices;
  }
}

}  // namespace
