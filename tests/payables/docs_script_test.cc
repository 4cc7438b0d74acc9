// The worked scripts of docs/QVMAP01.md and docs/QVMAP04.md, run as the
// pages give them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/payables/payables_home.h"
#include "tests/support/text_files.h"

namespace {

using namespace qv::payables::testing;

using qv::testing::PageScript;

// The page's script types the entry, and the test compares the whole stored record and the audit
// line, so a change to the page or to the program shows here. Amounts have two decimals: 100000 in
// the record is 1.000,00 in the audit text.
TEST(PayablesDocs, TitleEntryWorkedScriptRuns) {
  const std::string script = PageScript(QV_SOURCE_DIR "/docs/QVMAP01.md");
  // Stops here when the page yields no script, before the program is run with nothing to answer
  // it.
  ASSERT_FALSE(script.empty());
  PayablesHome home;
  // Supplier 001234, which the expected title and audit line carry, is put on file before the run.
  home.Put(kPersonFile, {Person("001234", "ALFA TRANSPORTES")});
  EXPECT_EQ(home.Run("QVMAP01", script), 0);
  EXPECT_THAT(home.Failures(), ::testing::IsEmpty()) << home.Read("transcript.txt");
  EXPECT_THAT(home.Records(kTitleFile),
              ::testing::ElementsAre(Title({.number = "000001", .supplier = "001234",
                                            .document = "NF123", .amount = 100000})));
  EXPECT_THAT(home.AuditLines(),
              ::testing::ElementsAre(
                  "JOAO      " +
                  AuditText("INCLUSÃO FLUXO: REGISTRO: ",
                            "000001 VALOR:           1.000,00 CADASTRO: 001234")));
}

// Two titles due on the same day are settled: the first at 1950 against 2000, the second in full.
// Both must end with status 'P', so a smaller paid amount still closes the title. The payment date
// is 20240325, not the home's fixed day of 20240315.
TEST(PayablesDocs, SettlementWorkedScriptRuns) {
  const std::string script = PageScript(QV_SOURCE_DIR "/docs/QVMAP04.md");
  ASSERT_FALSE(script.empty());
  PayablesHome home;
  home.Put(kTitleFile, {Title({.number = "000001", .due = "20240325", .amount = 2000}),
                        Title({.number = "000002", .due = "20240325", .amount = 3000})});
  EXPECT_EQ(home.Run("QVMAP04", script), 0);
  EXPECT_THAT(home.Failures(), ::testing::IsEmpty()) << home.Read("transcript.txt");
  EXPECT_THAT(home.Records(kTitleFile),
              ::testing::ElementsAre(
                  Title({.number = "000001", .due = "20240325", .amount = 2000,
                         .payment = "20240325", .paid = 1950, .status = 'P'}),
                  Title({.number = "000002", .due = "20240325", .amount = 3000,
                         .payment = "20240325", .paid = 3000, .status = 'P'})));
}

}  // namespace
