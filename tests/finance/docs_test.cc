// The worked scripts of docs/QVMAP21.md, QVMAP02.md, QVMAP08.md and QVMAP07.md
// run as written, on the workstations their pages describe, with the
// outcome the pages state.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/finance/accounts_home.h"
#include "tests/report_launcher/support/doc_script.h"

namespace {

using namespace qv::finance::testing;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Each block builds a workstation of its own, so no record, audit line or spool copy carries over
// from one page's run to the next. The script comes from the page while the seeded records and the
// outcome are written here, so a change to a page's example must be followed in its block.
TEST(AccountDocs, WorkedScriptsRun) {
  {
    AccountsHome home;
    home.Put(kPersonFile, {Person("000005", "DONO")});
    const std::string script = qv::doc_test::DocumentScript("QVMAP21.md");
    ASSERT_FALSE(script.empty());
    EXPECT_EQ(home.Run("QVMAP21", script), 0);
    EXPECT_THAT(home.Failures(), IsEmpty()) << home.Read("transcript.txt");
    EXPECT_THAT(home.Records(kAccountFile), ElementsAre(Account("000123", "FRETES", "000005")));
    // The two checks belong together: the new account's movement file is there, and it holds no
    // line yet.
    EXPECT_THAT(home.Movements("000123"), IsEmpty());
    EXPECT_TRUE(home.HasMovementFile("000123"));
  }
  {
    AccountsHome home;
    home.Put(kPersonFile, {Person("000042", "TRANSPORTES SILVA")});
    home.Put(kAccountFile, {Account("000123", "FRETES", "000042")});
    const std::string script = qv::doc_test::DocumentScript("QVMAP02.md");
    ASSERT_FALSE(script.empty());
    EXPECT_EQ(home.Run("QVMAP02", script), 0);
    EXPECT_THAT(home.Failures(), IsEmpty()) << home.Read("transcript.txt");
    EXPECT_THAT(home.Movements("000123"),
                ElementsAre(Movement("20240315", "0001", 123450, 'C', "NF 1", "FRETE", "000042")));
    // The audit log is compared as single-byte text, in which C7 and C3 are the letters Ç and Ã.
    EXPECT_THAT(home.AuditLines(),
                ElementsAre(HasSubstr("OPERA\xC7\xC3O: 000123 VALOR:       1.234,50 CADASTRO: 000042")));
  }
  {
    AccountsHome home;
    home.Put(kAccountFile, {Account("000123", "FRETES", "000042")});
    home.PutMovements("000123", {Movement("20240301", "0001", 10000, 'C'),
                                 Movement("20240302", "0001", 25000, 'D'),
                                 Movement("20240302", "0002", 15000, 'C')});
    const std::string script = qv::doc_test::DocumentScript("QVMAP08.md");
    ASSERT_FALSE(script.empty());
    EXPECT_EQ(home.Run("QVMAP08", script), 0);
    EXPECT_THAT(home.Failures(), IsEmpty()) << home.Read("transcript.txt");
    // The credits of 100,00 and 150,00 equal the debit of 250,00. A zero balance is printed as
    // blanks followed by C.
    EXPECT_THAT(home.Read(kFirstSpoolCopy),
                HasSubstr("Movimento real  --> DEBITOS:             250,00 - CREDITOS:             "
                          "250,00 - SALDO:                    C"));
  }
  {
    AccountsHome home;
    home.Put(kAccountFile, {Account("000123", "FRETES", "000042")});
    home.PutMovements("000123", {Movement("20240110", "0001", 5000, 'C', "NF 1"),
                                 Movement("20240301", "0001", 2000, 'D', "NF 1"),
                                 Movement("20240302", "0001", 1000, 'C', "NF 2"),
                                 Movement("20240303", "0001", 300, 'D', "NF 3")});
    const std::string script = qv::doc_test::DocumentScript("QVMAP07.md");
    ASSERT_FALSE(script.empty());
    EXPECT_EQ(home.Run("QVMAP07", script), 0);
    EXPECT_THAT(home.Failures(), IsEmpty()) << home.Read("transcript.txt");
    const std::string spool = home.Read(kFirstSpoolCopy);
    // Only the January credit of 50,00 makes up the previous balance. The three March lines then
    // give 50,00 - 20,00 + 10,00 - 3,00 = 37,00, still a credit.
    EXPECT_THAT(spool, HasSubstr("Saldo anterior:              50,00 C"));
    EXPECT_THAT(spool, HasSubstr("- SALDO:              37,00 C"));
    // The only line of NF 3 is a debit of 300 cents, so its total carries D although the account
    // as a whole ends in credit.
    EXPECT_THAT(spool, HasSubstr("NF 3                                 1               3,00 D"));
  }
}

}  // namespace
