// The operation register's rules on tables: the include checks with their
// order, the change's hour check, the shares, the lines of the screen and
// of the listing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "finance/operations/operation_rules.h"
#include "tests/operations/ops_home.h"

namespace {

using ops::testing::Operation;
using qvman41::Operations;

constexpr char kP[] = "ABC1234";

// One include against the records the vehicle already has. The reference is the new start as
// YYYYMMDD, the day on which the others are judged open or ended; hours are in tenths, so 80 is
// 8,0.
struct IncludeCase {
  const char* name;
  Operations vehicle;
  const char* code;
  const char* reference;
  int hours;
  const char* expected;  // "" passes
};

TEST(Qvman41Rules, IncludeChecksInTheirOrder) {
  const std::string o1 = Operation(kP, "000001", "20240101", "00000000", "080");
  const std::string o2 = Operation(kP, "000002", "20240101", "00000000", "080");
  const std::string o3 = Operation(kP, "000003", "20240101", "00000000", "080");
  // Several cases break two rules at once to pin the order: same operation, then count, then
  // hours. The fourth operation would also bring 240 + 10 = 250 tenths, yet the count is reported.
  // A record is ended only when its end lies before the reference: 20240314 frees its place on
  // 20240315, while an end of 20240315 still holds it. A start in the future does not exempt a
  // record, so 200 + 41 = 241 is refused.
  const std::vector<IncludeCase> cases = {
      {"a third is accepted", {o1, o2}, "000003", "20240315", 80, ""},
      {"a fourth is refused", {o1, o2, o3}, "000004", "20240315", 10,
       "Número operações excede limite"},
      {"24,0 in all passes", {o1, o2}, "000003", "20240315", 80, ""},
      {"24,1 in all is refused", {o1, o2}, "000003", "20240315", 81,
       "Número horas excede limite"},
      {"more than 24,0 alone is refused", {}, "000001", "20240315", 241,
       "Número horas excede limite"},
      {"the same operation open with another start", {o1}, "000001", "20240601", 10,
       "Existe cadastro no mesmo dia"},
      {"the same operation ended before the new start",
       {Operation(kP, "000001", "20240101", "20240131", "080")}, "000001", "20240201", 80, ""},
      {"an ended one does not count",
       {o1, o2, Operation(kP, "000003", "20240101", "20240314", "080")}, "000004", "20240315",
       80, ""},
      {"an end equal to the day is still open",
       {o1, o2, Operation(kP, "000003", "20240101", "20240315", "080")}, "000004", "20240315",
       10, "Número operações excede limite"},
      {"a record starting later counts at the date",
       {Operation(kP, "000001", "20250101", "00000000", "200")}, "000002", "20240315", 41,
       "Número horas excede limite"},
      {"the same operation comes before the count", {o1, o2, o3}, "000001", "20240315", 10,
       "Existe cadastro no mesmo dia"},
  };
  for (const IncludeCase& c : cases) {
    EXPECT_EQ(qvman41::CheckNewOperation(c.vehicle, c.code, c.reference, c.hours), c.expected)
        << c.name;
  }
}

TEST(Qvman41Rules, ChangePassesOverTheSameOperationAndNeverCounts) {
  // Both records of 000001 are passed over, even the one with 24,0 hours, and 000004 ended before
  // the reference. That leaves 80 + 80 = 160 tenths, so 80 more just reaches 240 and 81 exceeds
  // it. Four records are open here, yet no count message comes.
  const Operations vehicle = {Operation(kP, "000001", "20240101", "00000000", "080"),
                              Operation(kP, "000001", "20230101", "00000000", "240"),
                              Operation(kP, "000002", "20240101", "00000000", "080"),
                              Operation(kP, "000003", "20240101", "00000000", "080"),
                              Operation(kP, "000004", "20240101", "20240301", "240")};
  EXPECT_EQ(qvman41::CheckChangedOperation(vehicle, "000001", "20240315", 80), "");
  EXPECT_EQ(qvman41::CheckChangedOperation(vehicle, "000001", "20240315", 81),
            "Número horas excede limite");
}

TEST(Qvman41Rules, PeriodEndNotBeforeItsStart) {
  EXPECT_EQ(qvman41::CheckPeriod("20240315", "20240315"), "");
  // An end of zeros means still open, so it passes although it sorts before the start.
  EXPECT_EQ(qvman41::CheckPeriod("20240315", "00000000"), "");
  EXPECT_EQ(qvman41::CheckPeriod("20240315", "20240314"), "Datas inválidas");
}

// The three lists run in parallel, one entry per record. Hours are in tenths and shares in
// thousandths, so "1000" is the whole.
struct ShareCase {
  const char* name;
  std::vector<const char*> hours;   // every record open but those ended
  std::vector<bool> ended;
  std::vector<const char*> shares;  // after
};

TEST(Qvman41Rules, SharesDropTheirRemainders) {
  // A share is hours * 1000 / total open hours, cut off: 100 of 240 gives 416 and 140 gives 583,
  // so the sum may stay below 1000. A total of zero leaves the shares alone, as there is nothing
  // to divide by. An ended record neither adds to the total nor gets a new share.
  const std::vector<ShareCase> cases = {
      {"8/8/8", {"080", "080", "080"}, {false, false, false}, {"0333", "0333", "0333"}},
      {"10/14", {"100", "140"}, {false, false}, {"0416", "0583"}},
      {"after a delete", {"080", "080"}, {false, false}, {"0500", "0500"}},
      {"one alone", {"075"}, {false}, {"1000"}},
      {"all zero hours keep their shares", {"000", "000"}, {false, false}, {"0123", "0123"}},
      {"an ended record keeps its share", {"080", "080"}, {false, true}, {"1000", "0123"}},
  };
  for (const ShareCase& c : cases) {
    Operations vehicle;
    for (std::size_t i = 0; i < c.hours.size(); ++i) {
      // Each record starts with share 0123, a value no recomputed case yields, so an untouched
      // share shows. The code stays six characters wide only up to nine records.
      vehicle.push_back(Operation(kP, "00000" + std::to_string(i + 1), "20240101",
                                  c.ended[i] ? "20240101" : "00000000", c.hours[i], "0123"));
    }
    qvman41::RecomputeShares(vehicle, "20240315");
    for (std::size_t i = 0; i < vehicle.size(); ++i) {
      // The share follows plate, code, two dates and hours, at offset 34.
      EXPECT_EQ(vehicle[i].substr(34, 4), c.shares[i]) << c.name << " " << i;
    }
  }
}

TEST(Qvman41Rules, LinesOfTheScreenAndTheListing) {
  EXPECT_EQ(qvman41::OpenOperationLine("000002", "20240101", ops::testing::Pad("FRETE SUL", 30)),
            ops::testing::Pad("000002  01/01/2024  FRETE SUL", 60));
  const std::string heading = qvman41::ListingHeading();
  EXPECT_EQ(heading.size(), 132u);
  EXPECT_EQ(heading.substr(0, 16), "Codigo  Operacao");
  EXPECT_EQ(heading.substr(41, 7), "Veiculo");
  EXPECT_EQ(heading.substr(50, 34), "Data inicio  Data final Horas Nota");
  const std::string r = Operation(kP, "000123", "20240101", "00000000", "075", "1000", "NOTA A");
  const std::string line = qvman41::ListingDetail(r.data(), ops::testing::Pad("FRETE", 30));
  // Leading zeros of the code turn to blanks, 075 prints as 7,5, and an open end is printed as
  // 00/00/0000 rather than left blank.
  EXPECT_EQ(line, ops::testing::Pad("   123  " + ops::testing::Pad("FRETE", 30) +
                                        "   ABC1234   01/01/2024  00/00/0000   7,5 NOTA A",
                                    132));
  const std::string zero = Operation(kP, "000000", "20240101", "20241231", "240");
  // The last digit of the code is kept, so a code of zeros still prints one 0.
  EXPECT_EQ(qvman41::ListingDetail(zero.data(), ops::testing::Pad("", 30)).substr(0, 6),
            "     0");
  // Hours take four columns from 75, wide enough for 24,0; a smaller value such as 7,5 gets a
  // blank in front.
  EXPECT_EQ(qvman41::ListingDetail(zero.data(), ops::testing::Pad("", 30)).substr(75, 4), "24,0");
}

}  // namespace
