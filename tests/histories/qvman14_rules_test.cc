// The item history's rules on tables: the card's expected duration and
// corrected values, what a collection takes with and without a vehicle, and
// the readings run whose average never prints below zero.
#include "maintenance/item_history/rules.h"

#include <gtest/gtest.h>

#include "common/records/item_record.h"
#include "tests/histories/history_home.h"
#include "tests/support/test_records.h"

namespace {

using namespace qvman14;
using history::testing::Item;
using history::testing::Posting;
using history::testing::PostingSpec;
using qv::testing::Digits;

// Stock has four decimals and the rates six, so the stock is multiplied by 100 before the
// division: 120000 x 100 / 750000 = 16. A zero sum of rates gives zero days instead of a division
// by zero. The last row comes to 999999999900, of which the low six digits, 999900, remain.
TEST(Qvman14Rules, TheExpectedDurationIsTheStockOverTheSummedDailyRates) {
  struct Case {
    long long stock;               // 4 decimals
    std::vector<long long> rates;  // 6 decimals, garages 1..6
    long long days;
  } const cases[] = {
      {120000, {500000, 250000, 0, 0, 0, 0}, 16},     // 12 / 0,75 = 16
      {100000, {0, 0, 0, 0, 0, 3000000}, 3},          // 10 / 3 = 3,33 -> 3
      {0, {500000, 0, 0, 0, 0, 0}, 0},                // no stock
      {120000, {0, 0, 0, 0, 0, 0}, 0},                // no issues
      {9999999999LL, {1, 0, 0, 0, 0, 0}, 999900},     // kept to 6 digits
  };
  for (const Case& c : cases) {
    std::string item = Item("X", "X", '0');
    // Each field is overwritten with exactly ten digits, so the record keeps its length and the
    // fields behind it their offsets.
    item.replace(qv::records::item::kTotalStock.offset, 10, Digits(c.stock, 10));
    // Garages count from 1 in the record and from 0 in the table, hence g - 1.
    for (int g = 1; g <= 6; ++g) {
      item.replace(qv::records::ItemGarageField(g, qv::records::item::kDailyIssueAverage), 10,
                   Digits(c.rates[g - 1], 10));
    }
    EXPECT_EQ(ExpectedDuration(item.data()), Wide(c.days)) << c.stock;
  }
}

// Four decimals times four make eight, of which four are dropped: 33333 x 15000 / 10000 = 49999,5,
// cut to 49999.
TEST(Qvman14Rules, CorrectedValuesAreTheReferenceTimesTodaysFactorCut) {
  EXPECT_EQ(CorrectedValue(110000, 20000), Wide(220000));   // 11 x 2
  EXPECT_EQ(CorrectedValue(100617, 20000), Wide(201234));
  EXPECT_EQ(CorrectedValue(33333, 15000), Wide(49999));     // 4,99995 -> 4,9999
  EXPECT_EQ(CorrectedValue(110000, 0), Wide(0));
}

// What ends a collection depends on the vehicle. For all vehicles, another item stops it and a
// date past the end is only skipped, so a later posting can still be taken. For one vehicle,
// another plate or a date past the end stops it.
TEST(Qvman14Rules, ACollectionTakesTheItemsPartPostingsOfThePeriod) {
  struct Case {
    const char* name;
    std::string plate, code, date;
    char type;
    const char* chosen_plate;
    Selection expected;
  } const cases[] = {
      {"all vehicles, in the period", "XYZ9876", "FILTRO-1", "20240310", '1', "", Selection::kTake},
      {"all vehicles, another item", "ABC1234", "FILTRO-2", "20240310", '1', "", Selection::kStop},
      {"all vehicles, after the end", "ABC1234", "FILTRO-1", "20240401", '1', "", Selection::kSkip},
      {"all vehicles, before the start", "ABC1234", "FILTRO-1", "20240229", '1', "",
       Selection::kSkip},
      {"a service posting", "ABC1234", "FILTRO-1", "20240310", '2', "", Selection::kSkip},
      {"one vehicle, its posting", "ABC1234", "FILTRO-1", "20240310", '1', "ABC1234",
       Selection::kTake},
      {"one vehicle, another vehicle", "ABD0001", "FILTRO-1", "20240310", '1', "ABC1234",
       Selection::kStop},
      {"one vehicle, past the end", "ABC1234", "FILTRO-1", "20240401", '1', "ABC1234",
       Selection::kStop},
  };
  for (const Case& c : cases) {
    PostingSpec spec;
    spec.plate = c.plate;
    spec.code = c.code;
    spec.date = c.date;
    spec.type = c.type;
    const std::string p = Posting(spec);
    // An empty plate becomes nine blanks, and that blank plate is what asks for all vehicles.
    const std::string plate = history::testing::Pad(c.chosen_plate, 9);
    EXPECT_EQ(SelectPosting(p.data(), history::testing::Pad("FILTRO-1", 20), plate,
                            {"20240301", "20240331"}),
              c.expected)
        << c.name;
  }
  // No end: nothing is past it.
  PostingSpec late;
  // Read literally, an end of zeros would lie before this date and, with a vehicle chosen, stop
  // the collection.
  late.plate = "ABC1234";
  late.code = "FILTRO-1";
  late.date = "20991231";
  EXPECT_EQ(SelectPosting(Posting(late).data(), history::testing::Pad("FILTRO-1", 20),
                          "ABC1234  ", {"00000000", "00000000"}),
            Selection::kTake);
}

// Unlike the fuel run of QVMAN12, a fall is not left out here: it is subtracted and its posting
// counted. Only the average is held at zero.
TEST(Qvman14Rules, TheReadingsRunCountsPostingsWithBothReadingsAndNeverPrintsBelowZero) {
  ReadingsRun run;
  AddReadings(run, 100000, 105000);  // +500,0
  AddReadings(run, 100000, 0);       // no final reading yet: not counted
  AddReadings(run, 0, 50000);        // no reading at the posting: not counted
  // The sum is now 5000 - 1999 = 3001 over two postings, as the two with a zero reading entered
  // neither sum nor count; 3001 / 2 is cut to 1500.
  AddReadings(run, 100000, 98001);   // -199,9
  EXPECT_EQ(run.count, Wide(2));
  EXPECT_EQ(AverageRun(run), Wide(1500));  // 300,1 / 2 = 150,05 -> 150,0
  ReadingsRun falling;
  // One posting of -10000 would average -1000,0 and gives zero. The empty run after it has a count
  // of zero and must not divide by it.
  AddReadings(falling, 100000, 90000);
  EXPECT_EQ(AverageRun(falling), Wide(0));
  EXPECT_EQ(AverageRun(ReadingsRun{}), Wide(0));
}

}  // namespace
