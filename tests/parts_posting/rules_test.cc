// The posting rules on tables of cases, over records and plain values: the
// item and fuel checks, the consumption band, the corrected values, the
// vehicle's figures, the movement values, the warranty fields, the month
// slots and the link's fuel figures.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/posting/monthly_totals.h"
#include "common/posting/movements.h"
#include "common/posting/previous_posting.h"
#include "common/records/posting_record.h"
#include "common/records/vehicle_monthly_totals_record.h"
#include "common/records/vehicle_record.h"
#include "maintenance/parts_posting/rules.h"
#include "tests/parts_posting/posting_home.h"

namespace {

namespace rec = qv::records;
namespace vh = qv::records::vehicle;
using qv::sys::Wide;
using qv::testing::Digits;
using namespace qvman08;
using namespace qvman08::testing;

TEST(PostingRules, ItemSuitsVehicleByKindAndCodes) {
  const struct {
    const char* kind;
    const char* codes;
    bool suits;
  } cases[] = {
      {"1", "001002005000000000", true},   // TAB01 code 005 among the six
      {"1", "001002003004006007", false},
      {"2", "005005005005005005", false},  // the vehicle's TAB02 code is 000 ...
      {"2", "005005005005005000", true},   // ... found as the sixth
      {"3", "000111222333444555", true},
      {"4", "999999999999999999", true},   // above 3: every vehicle
      {"9", "999999999999999999", true},
      {"0", "005005005005005005", false},  // never
      {" ", "005005005005005005", false},
  };
  const std::string vehicle = Vehicle();
  for (const auto& c : cases) {
    std::string item = Diesel();
    item.replace(93, 1, c.kind);
    item.replace(442, 18, c.codes);
    EXPECT_EQ(ItemSuitsVehicle(item.data(), vehicle.data()), c.suits) << c.kind << " " << c.codes;
  }
}

TEST(PostingRules, FuelKindNeedsItsVehicleFlag) {
  // Kinds "1" to "7" read the flags at 534, 533, 535, 536, 539, 538, 537.
  const int flag_of[] = {534, 533, 535, 536, 539, 538, 537};
  for (int k = 0; k < 7; ++k) {
    std::string v = Vehicle();
    for (int at = 533; at <= 539; ++at) v[at] = '1';
    const char kind = static_cast<char>('1' + k);
    EXPECT_TRUE(VehicleTakesFuel(v.data(), kind)) << kind;
    v[flag_of[k]] = '0';
    EXPECT_FALSE(VehicleTakesFuel(v.data(), kind)) << kind;
  }
  std::string v = Vehicle();
  EXPECT_TRUE(VehicleTakesFuel(v.data(), '0'));
  EXPECT_FALSE(VehicleTakesFuel(v.data(), '8'));
  EXPECT_FALSE(VehicleTakesFuel(v.data(), ' '));
}

// 50 litres at 10.0 km per litre with 10 %: 450 to 550 inclusive.
TEST(PostingRules, ConsumptionBandEdgesAndRateZero) {
  const struct {
    long long rate, tolerance, typed;
    ConsumptionCheck result;
  } cases[] = {
      {100, 10, 104500, ConsumptionCheck::kPass},
      {100, 10, 105500, ConsumptionCheck::kPass},
      {100, 10, 104499, ConsumptionCheck::kIncompatible},
      {100, 10, 105501, ConsumptionCheck::kIncompatible},
      {100, 10, 99999, ConsumptionCheck::kIncompatible},  // the lower bound comes first
      {0, 10, 100000, ConsumptionCheck::kPass},          // rate zero: any distance ...
      {0, 10, 190000, ConsumptionCheck::kPass},
      {0, 10, 99999, ConsumptionCheck::kReadingBelow},   // ... but never below
      // 12345 units per bound: more than the four digits the bounds once had.
      {2469, 0, 100000 + 123450, ConsumptionCheck::kPass},
      {2469, 0, 100000 + 123460, ConsumptionCheck::kIncompatible},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CheckConsumption(Wide(500000), Wide(c.rate), Wide(c.tolerance), Wide(c.typed),
                               Wide(100000)),
              c.result)
        << c.rate << " " << c.typed;
  }
}

TEST(PostingRules, CorrectedValuesAndTheirZeroFactor) {
  EXPECT_EQ(CorrectedValue(Wide(55000), Wide(10000)), Wide(55000));
  EXPECT_EQ(CorrectedValue(Wide(55000), Wide(20000)), Wide(27500));
  EXPECT_EQ(CorrectedValue(Wide(10000), Wide(30000)), Wide(3333));
  EXPECT_EQ(CorrectedValue(Wide(55000), Wide(0)), Wide(0));
  // 507: the quotient to 39 significant digits, so 3 x (1 / 3) is 0.999999.
  EXPECT_EQ(CorrectedCostGrowth(Wide(30000), Wide(10000), Wide(30000)), Wide(999999));
  EXPECT_EQ(CorrectedCostGrowth(Wide(500000), Wide(50000), Wide(10000)), Wide(250000000));
  EXPECT_EQ(CorrectedCostGrowth(Wide(500000), Wide(50000), Wide(0)), Wide(0));
}

TEST(PostingRules, VehicleFiguresInOrderAndRefusedWhenTheyDoNotFit) {
  VehicleFigures f{"15032024", true, Wide(105000), Wide(500000), Wide(50000), Wide(10000)};
  std::string v = Vehicle();
  ASSERT_TRUE(ApplyVehicleFigures(v.data(), f));
  EXPECT_EQ(v.substr(396, 8), "15032024");
  EXPECT_EQ(v.substr(404, 8), Digits(105000, 8));
  EXPECT_EQ(v.substr(416, 8), Digits(5000, 8));
  EXPECT_EQ(v.substr(424, 11), Digits(25000, 11));

  // Back-dated, with a reading below: neither the date nor the reading move.
  v = Vehicle();
  f.posting_date = "01022024";
  f.reading = Wide(90000);
  ASSERT_TRUE(ApplyVehicleFigures(v.data(), f));
  EXPECT_EQ(v.substr(396, 8), "01032024");
  EXPECT_EQ(v.substr(404, 8), Digits(100000, 8));

  // Estimated reading: 333 grows by litres x rate (50 x 10.0 = 500.0).
  v = Vehicle();
  v[vh::kMeterMode.offset] = '1';
  ASSERT_TRUE(ApplyVehicleFigures(v.data(), f));
  EXPECT_EQ(v.substr(333, 6), Digits(12345 + 5000, 6));
  EXPECT_EQ(v.substr(404, 8), Digits(100000, 8));

  // A part: no litres, no reading.
  v = Vehicle();
  f.fuel = false;
  f.reading = Wide(200000);
  ASSERT_TRUE(ApplyVehicleFigures(v.data(), f));
  EXPECT_EQ(v.substr(416, 8), Digits(0, 8));
  EXPECT_EQ(v.substr(404, 8), Digits(100000, 8));

  // A cost that would need a twelfth digit refuses, the record unchanged.
  v = Vehicle();
  v.replace(424, 11, "99999999000");
  const std::string before = v;
  EXPECT_FALSE(ApplyVehicleFigures(v.data(), f));
  EXPECT_EQ(v, before);
  v = Vehicle();
  v.replace(416, 8, "99999000");
  f.fuel = true;
  EXPECT_FALSE(ApplyVehicleFigures(v.data(), f));
}

TEST(PostingRules, MovementValuesTruncatedToCents) {
  const struct {
    long long f1;
    int d1;
    long long f2;
    int d2;
    int share;
    long long cents;
  } cases[] = {
      {25000, 4, 100000, 4, 333, 832},   // 8.325 gives 8.32
      {150, 2, 4000, 2, 500, 3000},      // services: 1.50 h x 40.00 x 50 %
      {500000, 4, 50000, 4, 1000, 25000},
      {500000, 4, 50000, 4, 0, 0},       // a share of zero: a line of zero
  };
  for (const auto& c : cases) {
    EXPECT_EQ(qv::posting::MovementValue(Wide(c.f1), c.d1, Wide(c.f2), c.d2, c.share),
              Wide(c.cents))
        << c.f1 << " " << c.share;
  }
}

TEST(PostingRules, WarrantyFields) {
  const struct {
    const char* date;
    const char* reading;
    bool fuel;
    const char* kind_limit;
  } cases[] = {
      {"31122024", "00123456", true, "131122024"},
      {"00000000", "00123456", true, "200012345"},
      {"00000000", "00000000", true, "000001234"},  // 333 at 1234.5: its whole units
      {"00000000", "00000000", false, "000000000"},
  };
  for (const auto& c : cases) {
    std::string p(252, '0');
    rec::SetWarrantyFields(p.data(), c.date, c.reading, c.fuel, "012345");
    EXPECT_EQ(p.substr(42, 1) + p.substr(59, 8), c.kind_limit) << c.date << " " << c.reading;
  }
}

qv::posting::MonthlyPosting March(const char* date, long long reading) {
  qv::posting::MonthlyPosting p;
  p.plate9 = "ABC1234  ";
  p.date8 = date;
  p.kind = '0';
  p.fuel_kind = '0';
  p.reading = Wide(reading);
  p.quantity = Wide(10000);     // 1.0000
  p.unit_value = Wide(123456);  // 12.3456: 12.34 added
  p.vehicle_reading = Wide(123000);
  return p;
}

TEST(PostingRules, MonthSlots) {
  using qv::posting::MonthlyAdd;
  char rec[821];
  const int slot = rec::MonthSlotOffset(3);
  // New record: 12,345.6 on 15 March against 12,300.0.
  qv::posting::MonthlyPosting p = March("20240315", 123456);
  qv::posting::NewMonthlyTotals(rec, p);
  ASSERT_EQ(qv::posting::AddToMonthlyTotals(rec, p), MonthlyAdd::kAdded);
  std::string r(rec, 821);
  EXPECT_EQ(r.substr(9, 8), Digits(123456, 8));
  EXPECT_EQ(r.substr(slot, 6), "202415");
  EXPECT_EQ(r.substr(slot + 13, 8), Digits(456, 8));
  EXPECT_EQ(r.substr(slot + 45, 11), Digits(1234, 11));
  EXPECT_EQ(r.substr(17, slot - 17), std::string(slot - 17, '0'));

  // No reading, an earlier day: km|h and the last day stay; the cost grows.
  p = March("20240310", 0);
  p.kind = '1';
  ASSERT_EQ(qv::posting::AddToMonthlyTotals(rec, p), MonthlyAdd::kAdded);
  r.assign(rec, 821);
  EXPECT_EQ(r.substr(slot + 4, 2), "15");
  EXPECT_EQ(r.substr(slot + 13, 8), Digits(456, 8));
  EXPECT_EQ(r.substr(slot + 34, 11), Digits(1234, 11));

  // An earlier year than the slot holds adds nothing anywhere.
  p = March("20230320", 200000);
  ASSERT_EQ(qv::posting::AddToMonthlyTotals(rec, p), MonthlyAdd::kLaterYear);
  EXPECT_EQ(std::string(rec, 821), r);

  // The next year clears the slot and starts it again.
  p = March("20250301", 124456);
  p.fuel_kind = '3';
  ASSERT_EQ(qv::posting::AddToMonthlyTotals(rec, p), MonthlyAdd::kAdded);
  r.assign(rec, 821);
  EXPECT_EQ(r.substr(slot, 6), "202501");
  EXPECT_EQ(r.substr(slot + 6, 7), Digits(1000, 7));
  EXPECT_EQ(r.substr(slot + 13, 8), Digits(1000, 8));
  EXPECT_EQ(r.substr(slot + 23, 11), Digits(1234, 11));
  EXPECT_EQ(r.substr(slot + 45, 11), Digits(0, 11));

  // A cost that would not fit: nothing changes.
  r.replace(slot + 23, 11, "99999999999");
  std::memcpy(rec, r.data(), 821);
  ASSERT_EQ(qv::posting::AddToMonthlyTotals(rec, p), MonthlyAdd::kTooLarge);
  EXPECT_EQ(std::string(rec, 821), r);
}

TEST(PostingRules, LinkFuelFigures) {
  const struct {
    long long now, before, quantity, days, per_day, per_litre;
  } cases[] = {
      {15000, 10000, 500000, 5, 1000, 10000},  // 500 km, 50 l, 5 days: 100.0 and 10.000
      {15000, 10000, 500000, 0, 5000, 10000},  // one day: the distance itself
      {10000, 15000, 500000, 5, 1000, 10000},  // without sign
      // The distance is kept in the five digits of 522, its low-order ones;
      // it refuses nothing. 12345.6 km over 2 days and 10 l: 2345.6 kept.
      {133456, 10000, 100000, 2, 11728, 234560},
      {1500000, 0, 1000, 0, 0, 0},  // 150,000.0 km: 0000.0 kept
      // 5000 km on 1 l: 527 is held at its largest value.
      {50000, 0, 10000, 0, 50000, 999999},
  };
  for (const auto& c : cases) {
    const qv::posting::LinkFigures f =
        qv::posting::FuelLinkFigures(Wide(c.now), Wide(c.before), Wide(c.quantity), c.days);
    EXPECT_EQ(f.per_day, Wide(c.per_day)) << c.now << " " << c.days;
    EXPECT_EQ(f.per_litre, Wide(c.per_litre)) << c.now << " " << c.days;
  }
}

}  // namespace
