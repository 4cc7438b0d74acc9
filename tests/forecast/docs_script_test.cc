// The worked script of docs/QVMAN13.md, run as the page gives it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "common/records/item_record.h"
#include "common/records/vehicle_record.h"
#include "tests/forecast/forecast_home.h"
#include "tests/support/text_files.h"

namespace {

using namespace forecast::testing;
using qv::testing::Digits;

using qv::testing::PageScript;

TEST(Qvman13Docs, WorkedScriptRuns) {
  ForecastHome home;
  home.Put(qv::records::VehicleFileDescriptor(), "C:\\QV\\DTA\\QVMAN01.DTA",
           {Vehicle("AAA1111", "F-01", "CAMINHAO BAU", '1')});
  std::string diesel = Item("DIESEL", "OLEO DIESEL S10", 0);
  diesel[94] = '1';
  // Garage 1 holds 1000000, which with four decimals is 100,0000 litres, the opening stock for the
  // day line checked below.
  Set(diesel, qv::records::ItemGarageField(1, qv::records::item::kGarageStock),
      Digits(1000000, 10));
  home.Put(qv::records::ItemFileDescriptor(), "C:\\QV\\DTA\\QVMAN02.DTA", {diesel});
  const std::string script = PageScript(QV_SOURCE_DIR "/docs/QVMAN13.md");
  // An empty script ends the test here, before the program runs with nothing to do.
  ASSERT_FALSE(script.empty());
  EXPECT_EQ(home.Run(script), 0);
  EXPECT_THAT(home.Failures(), ::testing::IsEmpty()) << home.Read("transcript.txt");
  const std::vector<std::string> csv = qv::testing::LinesWithoutCr(home.Read("C/QV/TMP/COMB.CSV"));
  // Header, one day and totals; it has to hold before csv[1] is indexed.
  ASSERT_EQ(csv.size(), 3u);
  EXPECT_EQ(csv[1].substr(0, 22), "01/03/2024;     103,3;");
  // 3.100 km over 30 days is 103,33 km a day, or 10,3330 litres at 10 km per litre; 100,0000 less
  // 10,3330 leaves 89,6670.
  EXPECT_EQ(csv[1].substr(197, 13), "      89,6670");
}

}  // namespace
