// QVMAP04, the settlement, run whole through the loader from dialog
// scripts: the search modes, the settlement of one title under its lock and
// its date rule, a title another workstation holds, and the payment run
// with the marking program: the work file, today's and a back-dated run,
// amounts changed and records deleted.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/definition_check.h"
#include "tests/payables/payables_home.h"
#include "tests/support/index_damage.h"

namespace {

using namespace qv::payables::testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(Qvmap04Definition, MatchesTheDataBlock) {
  qv::forms::ProgramLayout layout{"QVMAP04", 104, 445};
  layout.message_offset = 2;
  layout.message_width = 100;
  layout.fields = {{"TXT_FORNECEDOR", 102, 20}, {"TXT_CC3", 202, 20}, {"F_FORNECEDOR", 222, 6},
                   {"F_DOCUMENTO", 228, 8},     {"F_NUMERO", 236, 6}, {"F_VALOR", 242, 11},
                   {"F_CENTRO", 253, 10},       {"F_EMISSAO", 263, 8}, {"F_VENCIMENTO", 271, 8},
                   {"DATA_PAGAMENTO", 279, 8},  {"TITULO", 287, 154}, {"F_VINCULO", 441, 4}};
  EXPECT_THAT(qv::forms::CheckDefinitionFile(
                  (qv::testing::BuildProgramFolder() / "QVMAP04.qvf").string(), layout),
              IsEmpty());
}

// Five titles: 1 and 2 of document NF1 (suppliers 12 and 13), 3 paid, 4
// and 5 issued and due later; 5 linked to 0007.
std::vector<std::string> FiveTitles() {
  return {Title({.number = "000001", .supplier = "000012", .document = "NF1", .issue = "20240301",
                 .due = "20240320", .amount = 1000}),
          Title({.number = "000002", .supplier = "000013", .document = "NF1", .issue = "20240305",
                 .due = "20240325", .amount = 2000}),
          Title({.number = "000003", .supplier = "000012", .issue = "20240301", .due = "20240320",
                 .amount = 1000, .payment = "20240310", .paid = 1000, .status = 'P'}),
          Title({.number = "000004", .supplier = "000012", .document = "NF2", .issue = "20240310",
                 .due = "20240320", .amount = 3000}),
          Title({.number = "000005", .supplier = "000014", .document = "NF3", .issue = "20240302",
                 .due = "20240330", .amount = 1000, .link = "0007"})};
}

TEST(Qvmap04Search, ModesAndFiltersShowTheirTitlesInKeyOrder) {
  struct Case {
    std::string fields;
    std::vector<std::string> shown;
  } cases[] = {
      {"", {"000001", "000002", "000004", "000005"}},
      {"  set F_NUMERO 3\n", {}},  // a paid title is never shown
      {"  set F_NUMERO 2\n  set F_FORNECEDOR 12\n", {"000002"}},
      {"  set F_DOCUMENTO NF1\n", {"000001", "000002"}},
      {"  set F_DOCUMENTO NF1\n  set F_FORNECEDOR 13\n", {"000002"}},
      {"  set F_FORNECEDOR 12\n", {"000001", "000004"}},
      {"  set F_EMISSAO 02032024\n", {"000005", "000002", "000004"}},
      {"  set F_VENCIMENTO 25032024\n", {"000002", "000005"}},
      {"  set F_VALOR 10,00\n", {"000001", "000005"}},
  };
  for (const Case& c : cases) {
    PayablesHome home;
    home.Put(kTitleFile, FiveTitles());
    std::string script = "expect ROTINA\n" + c.fields + "  action B\n";
    for (const std::string& n : c.shown) {
      script += "expect MOSTRA-TITULO\n  check TITULO.NUMERO " + n + "\n  action P\n";
    }
    script += "expect ROTINA\n  action Z\n";
    EXPECT_EQ(home.Run("QVMAP04", script), 0);
    EXPECT_THAT(home.Failures(), IsEmpty()) << c.fields << home.Read("transcript.txt");
  }
}

TEST(Qvmap04Settle, OnItsDueDateOnlyAndNotBeforeToday) {
  PayablesHome home;
  home.Put(kPersonFile, {Person("000012", "ALFA TRANSPORTES")});
  home.Put(kTitleFile,
           {Title({.number = "000001", .supplier = "000012", .due = "20240314", .amount = 1000}),
            Title({.number = "000002", .supplier = "000012", .due = "20240325", .amount = 2000}),
            Title({.number = "000003", .due = "20240325", .amount = 3000})});
  EXPECT_EQ(home.Run("QVMAP04",
                     "expect ROTINA\n  check DATA_PAGAMENTO 15032024\n  action B\n"
                     // Due yesterday: the proposal is refused, and so is today.
                     "expect MOSTRA-TITULO\n  check TITULO.PAGAMENTO 14032024\n"
                     "  check TXT_FORNECEDOR \"ALFA TRANSPORTES\"\n  action S\n"
                     "expect MENSAGEM\n  message \"Data de pagamento inválida\"\n"
                     "expect MOSTRA-TITULO\n  set TITULO.PAGAMENTO 15032024\n  action S\n"
                     "expect MENSAGEM\n  message \"Data de pagamento inválida\"\n"
                     "expect MOSTRA-TITULO\n  action P\n"
                     // Due in ten days: settled with another amount.
                     "expect MOSTRA-TITULO\n  check TITULO.PAGO 20,00\n"
                     "  set TITULO.PAGO 19,50\n  action S\n"
                     // A zero amount only shows the title again, as read.
                     "expect MOSTRA-TITULO\n  check TITULO.NUMERO 3\n  set TITULO.PAGO 0\n"
                     "  action S\n"
                     "expect MOSTRA-TITULO\n  check TITULO.PAGO 30,00\n  action C\n"
                     "expect ROTINA\n  action Z\n"),
            0);
  EXPECT_THAT(home.Failures(), IsEmpty()) << home.Read("transcript.txt");
  EXPECT_THAT(
      home.Records(kTitleFile),
      ElementsAre(
          Title({.number = "000001", .supplier = "000012", .due = "20240314", .amount = 1000}),
          Title({.number = "000002", .supplier = "000012", .due = "20240325", .amount = 2000,
                 .payment = "20240325", .paid = 1950, .status = 'P'}),
          Title({.number = "000003", .due = "20240325", .amount = 3000})));
}

// A title another workstation holds is not shown: the browse says so and
// shows the next.
TEST(Qvmap04Settle, ATitleHeldElsewhereIsNeitherShownNorRewritten) {
  PayablesHome home;
  home.Put(kTitleFile, {Title({.number = "000001", .amount = 1000}),
                        Title({.number = "000002", .amount = 2000})});
  const std::vector<std::string> before = home.Records(kTitleFile);
  TitleLockHolder other("000001");
  ASSERT_TRUE(other.locked());
  EXPECT_EQ(home.Run("QVMAP04", "expect ROTINA\n  action B\n"
                                "expect MENSAGEM\n  message \"Registro bloqueado\"\n"
                                "expect MOSTRA-TITULO\n  check TITULO.NUMERO 2\n  action C\n"
                                "expect ROTINA\n  action Z\n"),
            0);
  EXPECT_THAT(home.Failures(), IsEmpty()) << home.Read("transcript.txt");
  EXPECT_EQ(home.Records(kTitleFile), before);
}

// The browse's pass takes no locks: a title held elsewhere that its filters
// pass over goes by unsaid; one they would show is said to be held.
TEST(Qvmap04Settle, OnlyAHeldTitleTheFiltersWouldShowIsSaidToBeHeld) {
  PayablesHome home;
  home.Put(kTitleFile, FiveTitles());
  TitleLockHolder passed_over("000002");  // 20,00
  TitleLockHolder shown("000005");        // 10,00
  ASSERT_TRUE(passed_over.locked());
  ASSERT_TRUE(shown.locked());
  EXPECT_EQ(home.Run("QVMAP04", "expect ROTINA\n  set F_VALOR 10,00\n  action B\n"
                                "expect MOSTRA-TITULO\n  check TITULO.NUMERO 1\n  action P\n"
                                "expect MENSAGEM\n  message \"Registro bloqueado\"\n"
                                "expect ROTINA\n  action Z\n"),
            0);
  EXPECT_THAT(home.Failures(), IsEmpty()) << home.Read("transcript.txt");
  EXPECT_EQ(home.Records(kTitleFile), FiveTitles());
}

// The payment run with the marks of `marks` (none: every record marked).
int PaymentRun(PayablesHome& home, const std::string& fields, const std::string& marks) {
  if (!marks.empty()) home.Set("QV_QVMAP04A_MARKS", home.Write("marks.txt", marks).string());
  return home.Run("QVMAP04",
                  "expect ROTINA\n" + fields + "  action L\nexpect ROTINA\n  action Z\n");
}

TEST(Qvmap04PaymentRun, SelectsByEqualKeyAndLeavesTheWorkFileAsWritten) {
  PayablesHome home;
  home.Put(kPersonFile, {Person("000014", "GAMA COMERCIO")});
  home.Put(kLinkFile, {TextRecord("0007", "OBRA NORTE")});
  home.Put(kTitleFile, FiveTitles());
  // Marks for a title not selected: nothing is settled, the records stay.
  EXPECT_EQ(PaymentRun(home, "  set F_VENCIMENTO 30032024\n", "000001 M\n"), 0);
  EXPECT_THAT(home.Failures(), IsEmpty()) << home.Read("transcript.txt");
  std::string name(30, ' '), link(20, ' ');
  name.replace(0, 13, "GAMA COMERCIO");
  link.replace(0, 10, "OBRA NORTE");
  EXPECT_THAT(home.Records(kSelectionFile),
              ElementsAre("000005" + name + " " + link + " " + "         10,00 02/03/2024 " +
                          "30/03/2024  000000010000"));
  EXPECT_EQ(home.Records(kTitleFile), FiveTitles());
}

TEST(Qvmap04PaymentRun, SettlesTheMarkedTitlesByTheRunsDate) {
  struct Case {
    std::string fields;
    std::string marks;
    std::vector<std::string> paid;       // number and paid amount (cents)
    std::vector<std::string> remaining;  // work records left
    const char* why;
  } cases[] = {
      {"  set F_VINCULO 7\n", "", {"000005 1000 20240315"}, {}, "the link: every title walked"},
      {"", "", {"000001 1000 20240315", "000002 2000 20240315", "000004 3000 20240315",
                "000005 1000 20240315"}, {}, "today: every marked title, overdue or not"},
      {"", "000002 M 00000001500\n000004 D\n000005 M\n",
       {"000002 1500 20240315", "000005 1000 20240315"}, {"000001"},
       "an amount changed, a record deleted, one left unmarked"},
      {"  set DATA_PAGAMENTO 20032024\n  set F_FORNECEDOR 12\n", "",
       {"000001 1000 20240320", "000004 3000 20240320"}, {}, "a later date: every marked title"},
      {"  set DATA_PAGAMENTO 14032024\n", "", {}, {"000001", "000002", "000004", "000005"},
       "back-dated to a day nothing is due"},
  };
  for (const Case& c : cases) {
    PayablesHome home;
    home.Put(kTitleFile, FiveTitles());
    EXPECT_EQ(PaymentRun(home, c.fields, c.marks), 0) << c.why;
    EXPECT_THAT(home.Failures(), IsEmpty()) << c.why << home.Read("transcript.txt");
    std::vector<std::string> paid, remaining;
    for (const std::string& r : home.Records(kTitleFile)) {
      if (r.substr(0, 6) == "000003") continue;
      if (r[72] == 'P') {
        paid.push_back(r.substr(0, 6) + " " + std::to_string(std::stoll(r.substr(61, 11))) + " " +
                       r.substr(42, 8));
      }
    }
    for (const std::string& w : home.Records(kSelectionFile)) remaining.push_back(w.substr(0, 6));
    EXPECT_EQ(paid, c.paid) << c.why;
    EXPECT_EQ(remaining, c.remaining) << c.why;
  }
}

// A damaged title met by the selection: the run marks and settles nothing
// and says why; the titles read before it stay unpaid.
TEST(Qvmap04PaymentRun, ADamagedTitleSettlesNothingAndIsNamed) {
  PayablesHome home;
  if (home.on_server()) GTEST_SKIP() << "the damage is made in a local file";
  home.Put(kTitleFile, FiveTitles());
  std::string why;
  ASSERT_TRUE(qv::testing::DamageStoredRecord(home.Host("C/QV/DTA/QVMAN15.DTA").string(), 3, &why))
      << why;  // 000004
  EXPECT_EQ(home.Run("QVMAP04", "expect ROTINA\n  action L\n"
                                "expect MENSAGEM\n  message \"Arquivo corrompido\"\n"
                                "expect ROTINA\n  action Z\n"),
            0);
  EXPECT_THAT(home.Failures(), IsEmpty()) << home.Read("transcript.txt");
  const std::vector<std::string> before = FiveTitles();
  EXPECT_THAT(home.Records(kTitleFile), ElementsAre(before[0], before[1], before[2]));
}

// A back-dated run settles only the titles due on its date.
TEST(Qvmap04PaymentRun, BackDatedRunSettlesOnlyTitlesDueThatDay) {
  PayablesHome home;
  home.Put(kTitleFile, {Title({.number = "000001", .due = "20240314", .amount = 1000}),
                        Title({.number = "000002", .due = "20240313", .amount = 1000})});
  EXPECT_EQ(PaymentRun(home, "  set DATA_PAGAMENTO 14032024\n", ""), 0);
  EXPECT_THAT(home.Failures(), IsEmpty());
  const std::vector<std::string> titles = home.Records(kTitleFile);
  EXPECT_EQ(titles[0][72], 'P');
  EXPECT_EQ(titles[0].substr(42, 8), "20240314");
  EXPECT_EQ(titles[1][72], 'A');
  EXPECT_THAT(home.Records(kSelectionFile), ElementsAre(::testing::StartsWith("000002")));
}

// A title another workstation holds is left out of the selection; without
// the marking program nothing is settled.
TEST(Qvmap04PaymentRun, HeldTitlesAndAMissingMarkingProgram) {
  PayablesHome home;
  home.Put(kTitleFile, FiveTitles());
  {
    TitleLockHolder other("000002");
    ASSERT_TRUE(other.locked());
    EXPECT_EQ(PaymentRun(home, "  set F_DOCUMENTO NF1\n", ""), 0);
  }
  EXPECT_EQ(home.Records(kTitleFile)[0][72], 'P');
  EXPECT_EQ(home.Records(kTitleFile)[1][72], 'A');
  std::filesystem::remove(home.Host("C/QV/PRG/QVMAP04A.so"));
  EXPECT_EQ(PaymentRun(home, "", ""), 0);
  EXPECT_THAT(home.Failures(), IsEmpty());
  EXPECT_EQ(home.Records(kTitleFile)[1][72], 'A');
  EXPECT_EQ(home.Records(kSelectionFile).size(), 3u);
}

// The selection's pass on a key many titles share (supplier 000012: 000001,
// 000003 paid, 000004) goes on past a title held elsewhere, first or last.
TEST(Qvmap04PaymentRun, APassOnASharedKeyGoesOnPastAHeldTitle) {
  const struct {
    const char* held;
    const char* selected;
  } cases[] = {{"000001", "000004"}, {"000004", "000001"}};
  for (const auto& c : cases) {
    PayablesHome home;
    home.Put(kTitleFile, FiveTitles());
    {
      TitleLockHolder other(c.held);
      ASSERT_TRUE(other.locked());
      EXPECT_EQ(PaymentRun(home, "  set F_FORNECEDOR 12\n", "999999 M\n"), 0) << c.held;
    }
    EXPECT_THAT(home.Failures(), IsEmpty()) << c.held << home.Read("transcript.txt");
    const std::vector<std::string> work = home.Records(kSelectionFile);
    ASSERT_EQ(work.size(), 1u) << c.held;
    EXPECT_EQ(work[0].substr(0, 6), c.selected) << c.held;
    EXPECT_EQ(home.Records(kTitleFile), FiveTitles()) << c.held;
  }
}

// A title settled on another workstation while the marking program ran:
// the write-back leaves it as paid there, and keeps its work record.
TEST(Qvmap04PaymentRun, ATitleSettledMeanwhileElsewhereKeepsThatPayment) {
  PayablesHome home;
  home.Install("QVMAP04A.so", QV_TEST_PAYABLES_PROGRAMS);
  home.Set("QV_TEST_SETTLE_TITLE", "000002");
  home.Put(kTitleFile, FiveTitles());
  EXPECT_EQ(PaymentRun(home, "  set F_DOCUMENTO NF1\n", ""), 0);
  EXPECT_THAT(home.Failures(), IsEmpty());
  const std::vector<std::string> titles = home.Records(kTitleFile);
  EXPECT_EQ(titles[0].substr(42, 8), "20240315");
  EXPECT_EQ(titles[1], Title({.number = "000002", .supplier = "000013", .document = "NF1",
                              .issue = "20240305", .due = "20240325", .amount = 2000,
                              .payment = "20240401", .paid = 2000, .status = 'P'}));
  EXPECT_THAT(home.Records(kSelectionFile), ElementsAre(::testing::StartsWith("000002")));
}

}  // namespace

namespace {

// A failed form call at the title shown leaves "Z": nothing is settled.
TEST(Qvmap04Forms, AFailedFormCallNeverSettles) {
  PayablesHome home;
  home.Put(kTitleFile, {Title({.number = "000001", .due = "20240325", .amount = 1000})});
  const std::vector<std::string> before = home.Records(kTitleFile);
  EXPECT_EQ(home.Run("QVMAP04", "expect ROTINA\n  action B\nexpect MOSTRA-TITULO\n  fail 1\n"), 1);
  EXPECT_EQ(home.Records(kTitleFile), before);
}

}  // namespace
