// The services posting's rules on tables: the packing of the hours and the
// value per hour into the posting, and the vehicle's figures after a
// service, with the fields that would not fit.
#include <gtest/gtest.h>

#include <string>

#include "common/records/vehicle_record.h"
#include "maintenance/services_posting/rules.h"
#include "tests/parts_posting/posting_home.h"
#include "tests/support/test_records.h"

namespace {

namespace vh = qv::records::vehicle;
using qv::sys::Wide;
using qv::testing::Digits;

// Hours come in hundredths, rates in cents and factors with four decimals; the packed fields are
// ten digits with four decimals. So 250 becomes 0000025000 and 4000 becomes 0000400000. The
// corrected value is the unit value divided by the factor: 400000 by 2.0000 gives 200000. A factor
// of 0 gives zeros instead of a division, and 100000 by 3.0000 is cut to 33333.
TEST(ServicePacking, HoursRateAndCorrectedValue) {
  const struct {
    long long hours, rate, factor;
    const char *quantity, *unit, *corrected;
    // Hours times rate in whole cents, with the rest cut off: 133 x 1001 / 100 is 1331.33, so
    // 1331. The row with 99999999 fills all ten digits of the unit value.
    long long cents;
  } cases[] = {
      {250, 4000, 10000, "0000025000", "0000400000", "0000400000", 10000},
      {250, 4000, 20000, "0000025000", "0000400000", "0000200000", 10000},
      {250, 4000, 0, "0000025000", "0000400000", "0000000000", 10000},
      {133, 1001, 10000, "0000013300", "0000100100", "0000100100", 1331},  // 13.3133
      {99999, 99999999, 10000, "0009999900", "9999999900", "9999999900", 99999LL * 99999999LL / 100},
      {100, 1000, 30000, "0000010000", "0000100000", "0000033333", 1000},
  };
  for (const auto& c : cases) {
    const qvman10::PackedService p =
        qvman10::PackService(Wide(c.hours), Wide(c.rate), Wide(c.factor));
    EXPECT_EQ(p.quantity, c.quantity) << c.hours << " " << c.rate;
    EXPECT_EQ(p.unit, c.unit) << c.hours << " " << c.rate;
    EXPECT_EQ(p.corrected, c.corrected) << c.hours << " " << c.rate << " " << c.factor;
    EXPECT_EQ(qvman10::LabourValue(Wide(c.hours), Wide(c.rate)), Wide(c.cents));
  }
}

// The corrected cost has six decimals and is worked out from the uncut product, not from the cents
// or the packed unit value. For 133 x 1001 it is 13313300, where 1331 cents would give 13310000; a
// third of 10000000 is 3333333, not 3333300.
TEST(ServiceFigures, VehicleAfterAService) {
  const struct {
    const char* what;
    long long hours, rate, factor;
    int days;
    bool preventive;
    const char* date;
    long long cost, corrected;  // added
    int inactive_before, inactive_after;
    bool fits;
  } cases[] = {
      {"factor 1", 250, 4000, 10000, 3, false, "15032024", 10000, 100000000, 5, 8, true},
      {"factor 2", 250, 4000, 20000, 0, true, "15032024", 10000, 50000000, 5, 5, true},
      {"factor 0", 250, 4000, 0, 0, false, "15032024", 10000, 0, 5, 5, true},
      {"cents dropped", 133, 1001, 10000, 0, false, "15032024", 1331, 13313300, 5, 5, true},
      {"a third of a factor", 100, 1000, 30000, 0, false, "15032024", 1000, 3333333, 5, 5, true},
      {"the inactive days' carry", 100, 100, 10000, 7, false, "15032024", 100, 1000000, 9998, 5,
       true},
      {"an earlier posting", 100, 100, 10000, 0, false, "29022024", 100, 1000000, 5, 5, true},
      {"the count would not fit", 100, 100, 10000, 0, false, "15032024", 0, 0, 5, 5, false},
  };
  for (const auto& c : cases) {
    std::string v = qvman08::testing::Vehicle();
    // Inactive days keep only their low four digits: 9998 + 7 is 10005, stored as 0005. The
    // counters do not wrap like this; 999999 + 1 is refused.
    v.replace(vh::kInactiveDays.offset, 4, Digits(c.inactive_before, 4));
    v.replace(vh::kAccumulatedCost.offset, 11, Digits(50000, 11));
    v.replace(vh::kPreventiveCount.offset, 6, Digits(4, 6));
    v.replace(vh::kCorrectiveCount.offset, 6,
              Digits(std::string(c.what) == "the count would not fit" ? 999999 : 9, 6));
    const std::string before = v;
    const qvman10::ServiceFigures f{c.date, Wide(c.hours), Wide(c.rate), Wide(c.factor), c.days,
                                    c.preventive};
    EXPECT_EQ(qvman10::ApplyServiceFigures(v.data(), f), c.fits) << c.what;
    // A refusal must leave the whole record as it was, so no figure may be written before all of
    // them are known to fit.
    if (!c.fits) {
      EXPECT_EQ(v, before) << c.what;
      continue;
    }
    std::string want = before;
    // Dates are DDMMYYYY, whose text order is not the calendar's. 29022024 must leave the stored
    // date alone and 15032024 must replace it, though the second has the smaller text.
    if (std::string(c.date) == "15032024") want.replace(vh::kCurrentReadingDate.offset, 8, c.date);
    want.replace(vh::kInactiveDays.offset, 4, Digits(c.inactive_after, 4));
    want.replace(vh::kAccumulatedCost.offset, 11, Digits(50000 + c.cost, 11));
    want.replace(vh::kIndexedCost.offset, 15, Digits(c.corrected, 15));
    if (c.preventive) {
      want.replace(vh::kPreventiveCount.offset, 6, Digits(5, 6));
    } else {
      want.replace(vh::kCorrectiveCount.offset, 6, Digits(10, 6));
    }
    EXPECT_EQ(v, want) << c.what;
  }
}

}  // namespace
