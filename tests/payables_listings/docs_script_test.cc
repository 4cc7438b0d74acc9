// The worked script of docs/QVMAP06.md, run as the page gives it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/payables_listings/listing_fixture.h"
#include "tests/support/text_files.h"

namespace qvmap06::testing {
namespace {

using qv::payables::testing::kTitleFile;
using qv::payables::testing::TitleSpec;

using qv::testing::PageScript;

// Running the page's own script makes this test fail when the page and the program drift apart.
TEST(PayablesListingsDocs, WorkedScriptRuns) {
  const std::string script = PageScript(QV_SOURCE_DIR "/docs/QVMAP06.md");
  ASSERT_FALSE(script.empty());
  ListingHome home;
  TitleSpec a;
  a.number = "000001";
  a.amount = 10000;
  TitleSpec b;
  b.number = "000002";
  b.amount = 3000;
  // Amounts are in cents: a debit of 10000 and a credit of 3000 give 100,00 less 30,00, the
  // balance of 70,00 D expected below.
  home.Put(kTitleFile, {T(a), T(b, 'C')});
  EXPECT_EQ(home.Run("QVMAP06", script), 0);
  EXPECT_THAT(home.Failures(), ::testing::IsEmpty()) << home.Read("transcript.txt");
  const std::string spool = home.Read("C/QV/TMP/IMPRESSOS/QVIMP-000001.LSP");
  // Only the closing totals are looked for, so the rest of the spool may change freely.
  EXPECT_NE(spool.find(Dashes() + "\r\nACUMULADO | DEBITOS:             100,00 - CREDITOS:              30,00"
                       " - SALDO:              70,00 D\r\n" + Dashes() + "\r\n"),
            std::string::npos);
  const std::string csv = home.Read("C/QV/TMP/PAGAR.CSV");
  // Three lines: the headings, which begin with SEQU, and one for each title.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 3);
  EXPECT_EQ(csv.substr(0, 4), "SEQU");
}

}  // namespace
}  // namespace qvmap06::testing
