// QVMAP02, the account movement entry, run whole through the loader from
// dialog scripts: the account's choice, include, alter and delete with their
// record bytes and audit texts, the entry numbers, the person search, a line
// another workstation holds, forms failures, and the hand-over of open
// credits to the payables stand-in QVMAN18.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/audit/audit_log.h"
#include "common/records/account_movement_record.h"
#include "finance/movements/entry_rules.h"
#include "platform/forms/definition_check.h"
#include "platform/forms/forms.h"
#include "platform/sys/text.h"
#include "tests/finance/accounts_home.h"
#include "tests/support/record_holder.h"
#include "tests/support/test_records.h"
#include "tests/support/text_files.h"

namespace {

using namespace qv::finance::testing;
using qv::people::testing::AuditText;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The expected audit lines start with this text, put directly before the audit text, so its
// trailing blanks up to ten characters are part of the comparison.
constexpr char kUser[] = "JOAO      ";

std::string Code(int i) {
  char c[7];
  // The buffer takes six digits and the terminating null; a number above 999999 would be cut to
  // its first six digits.
  std::snprintf(c, sizeof c, "%06d", i);
  return c;
}

// Another workstation holding one line of an account's movement file under
// its lock, from construction to Release() or destruction.
class MovementLock : public qv::testing::RecordHolder {
 public:
  // The key is the date as YYYYMMDD followed by the four-digit entry, such as 202403150001. Taking
  // the lock can fail, so a test must ask locked() before it relies on the line being held.
  MovementLock(std::string_view code6, std::string_view key12)
      : RecordHolder(qv::records::AccountMovementDescriptor(), AccountsHome::MovementFile(code6),
                     std::string(key12), -1) {}
};

// Each test starts from a new workstation with two people and the account 000123, but no movement
// lines. Tests that loop over cases build a local AccountsHome for each case instead, since the
// lines and audit records of one case would spoil the counts of the next.
class Qvmap02 : public ::testing::Test {
 protected:
  Qvmap02() {
    home_.Put(kPersonFile, {Person("000042", "TRANSPORTES SILVA"), Person("000012", "DOZE")});
    home_.Put(kAccountFile, {Account("000123", "FRETES", "000042")});
  }
  // Opens account 000123, runs the steps, then leaves at the menu.
  void RunClean(const std::string& steps) {
    // The steps must lead back to the menu SELECAO3, because the closing step expects it there.
    // That also makes each call prove that the program returned to the menu after the steps.
    EXPECT_EQ(home_.Run("QVMAP02", Open() + steps + "expect SELECAO3\n  action Z\n"), 0);
    EXPECT_THAT(home_.Failures(), IsEmpty()) << home_.Read("transcript.txt");
  }
  static std::string Open() {
    return "expect SELECAO1\n  set CONTA 000123\n  action 0\n";
  }
  std::vector<std::string> Lines() const { return home_.Movements("000123"); }
  std::vector<std::string> PayablesCalls() const {
    return home_.Exists("C/QV/LOG/QVMAN18.LOG") ? qv::testing::Lines(home_.Read("C/QV/LOG/QVMAN18.LOG"))
                                                : std::vector<std::string>{};
  }
  AccountsHome home_;
};

std::string IncludeSteps(const std::string& date, const std::string& value, char type = 'C',
                         const std::string& person_text = "") {
  // A person text is resolved with action 2 at INCLAN1, an empty one is passed over with action 0.
  // Both ways must arrive directly at INCLAN3, where action 0 stores the line, so a text that
  // brings up the pick list or a message does not fit here.
  return "expect SELECAO3\n  set LINHA.DATA " + date + "\n  action A\n" +
         "expect INCLAN1\n  set LINHA.VALOR " + value + "\n  set LINHA.TIPO " +
         std::string(1, type) + "\n  set LINHA.DOCUMENTO \"NF 1\"\n  set LINHA.HISTORICO \"FRETE\"\n" +
         "  set NOME \"" + person_text + "\"\n  action " + (person_text.empty() ? "0" : "2") +
         "\nexpect INCLAN3\n  action 0\n";
}

std::string AlterSteps(const std::string& date, const std::string& entry) {
  // The steps stop right after action B. The caller goes on with ALTLAN1 when the line can be
  // read, or with MENSAGEM when the read is refused.
  return "expect SELECAO3\n  set LINHA.DATA " + date + "\n  set LINHA.NUMERO " + entry +
         "\n  action B\n";
}

TEST(Qvmap02Definition, MatchesTheDataBlock) {
  qv::forms::ProgramLayout layout{"QVMAP02", 116, 3868};
  layout.message_offset = 2;
  layout.message_width = 100;
  // The offsets follow from the widths. The list starts at 177 with 36 bytes a row, so row 100 is
  // at 177 + 99 * 36 = 3741 and LINHA at 3741 + 36 = 3777. Its 91 bytes end at 3868, the size
  // given above. Inside LINHA the value is at 12, the person at 84 and the mark at 90, hence 3789,
  // 3861 and 3867.
  layout.fields = {{"QTDE_LISTA", 102, 3},    {"ESCOLHIDO", 105, 6},  {"CONTA", 111, 6},
                   {"DESCRICAO", 117, 30},    {"NOME", 147, 30},      {"LISTA[1]", 177, 36},
                   {"LISTA[100]", 3741, 36},  {"LINHA", 3777, 91},    {"LINHA.VALOR", 3789, 11},
                   {"LINHA.CADASTRO", 3861, 6}, {"LINHA.MARCA", 3867, 1}};
  EXPECT_THAT(qv::forms::CheckDefinitionFile(
                  (qv::testing::BuildProgramFolder() / "QVMAP02.qvf").string(), layout),
              IsEmpty());
}

TEST(Qvmap02Rules, SearchTextCodeDatesAndAuditText) {
  struct Case {
    const char* text;
    const char* code;
  } cases[] = {{"12", "000012"}, {"12AB", "000012"}, {"1 2", "000012"},
               {"1234567", "123456"}, {"0", "000000"}, {"9A8B7C6D", "000987"}};
  // Only the first six characters of the text count; their digits are kept in order and filled
  // with zeros on the left. So 1234567 gives 123456, and 9A8B7C6D is cut to 9A8B7C and gives
  // 000987, not 009876.
  for (const Case& c : cases) {
    std::string t = c.text;
    t.resize(20, ' ');
    EXPECT_EQ(qvmap02::CodeFromSearchText(t), c.code) << c.text;
  }
  // Keys hold the date with the year first, so that their order is the order of the dates; the
  // forms show the day first. The two functions must undo each other.
  EXPECT_EQ(qvmap02::KeyDate("15032024"), "20240315");
  EXPECT_EQ(qvmap02::FormDate("20240315"), "15032024");
  EXPECT_EQ(qvmap02::SignificantLength("SILVA               "), 5);

  // The 74 significant characters of the include's text; zero after ten blanks.
  for (auto [cents, edited] : {std::pair{123450LL, "      1.234,50"}, std::pair{0LL, "          0,00"}}) {
    const std::string line = Movement("20240315", "0001", cents, 'C', "", "", "000042");
    qv::common::AuditText text;
    qvmap02::MovementAuditText(text, "INCLUSÃO REGISTRO: OPERAÇÃO: ", "000123", line.data());
    // The length adds up as 29 for the opening text, 14 for the account and the value's label, 14
    // for the edited value and 17 for the person part. It is the same for both amounts because the
    // edited value has a fixed width.
    EXPECT_EQ(text.used(), 74);
    // All 102 characters are compared, so the filling behind the 74 used ones is checked as well.
    EXPECT_EQ(std::string(text.data(), 102),
              AuditText("INCLUSÃO REGISTRO: OPERAÇÃO: ",
                        std::string("000123 VALOR: ") + edited + " CADASTRO: 000042"));
  }
}

TEST_F(Qvmap02, WithoutTheDataRootFileItReturnsAtOnce) {
  std::filesystem::remove(home_.Host("C/QV/PRG/QVMAN.INI"));
  // The script would answer the first form, so the empty procedure list shows that the program
  // came back before it asked for one, and did so with return code 0.
  EXPECT_EQ(home_.Run("QVMAP02", "expect SELECAO1\n  action Z\n"), 0);
  EXPECT_THAT(home_.Procedures("QVMAP02"), IsEmpty());
}

// The account and person files are created after the first form call, so
// not at all when it fails.
TEST(Qvmap02Start, FilesAreCreatedOnlyAfterTheFirstFormCall) {
  // This test does without the fixture, which stores people and accounts beforehand and so would
  // create the very files looked for here. The loop variable is also the expected answer: with the
  // definition in place the files appear, without it they do not.
  for (bool definition : {false, true}) {
    AccountsHome home;
    if (!definition) std::filesystem::remove(home.Host("C/QV/PRG/QVMAP02.qvf"));
    home.Run("QVMAP02", "expect SELECAO1\n  action Z\n");
    EXPECT_EQ(home.Exists("C/QV/DTA/QVMAN09.DTA"), definition);
    EXPECT_EQ(home.Exists("C/QV/DTA/QVMAN12.DTA"), definition);
  }
}

TEST_F(Qvmap02, AnAccountNotOnFileIsAskedForAgain) {
  EXPECT_EQ(home_.Run("QVMAP02", "expect SELECAO1\n  set CONTA 000999\n  action 0\n"
                                 "expect MENSAGEM\n  message \"Conta operacão não localizada\"\n"
                                 "expect SELECAO1\n  action Z\n"),
            0);
  EXPECT_THAT(home_.Failures(), IsEmpty()) << home_.Read("transcript.txt");
  // Asking for an unknown account must not leave an empty movement file behind under its code.
  EXPECT_FALSE(home_.HasMovementFile("000999"));
}

TEST_F(Qvmap02, IncludeStoresTheLineAndAuditsIt) {
  // The form takes the date with the day first and the person as the search text 42; the stored
  // line has the date as 20240315, the value as 123450 cents and the person as 000042.
  RunClean(IncludeSteps("15032024", "1234,50", 'C', "42"));
  EXPECT_THAT(Lines(), ElementsAre(Movement("20240315", "0001", 123450, 'C', "NF 1", "FRETE", "000042")));
  EXPECT_THAT(home_.AuditLines(),
              ElementsAre(kUser + AuditText("INCLUSÃO REGISTRO: OPERAÇÃO: ",
                                            "000123 VALOR:       1.234,50 CADASTRO: 000042")));
}

TEST_F(Qvmap02, EntryNumbersFollowTheHighestOfTheDate) {
  struct Case {
    const char* why;
    std::vector<std::string> entries;  // on 20240315
    const char* next;                  // nullptr: refused
  } cases[] = {
      {"the first of a date, other dates on file", {}, "0001"},
      {"after a gap", {"0001", "0003"}, "0004"},
      {"the top number reused once deleted", {"0001", "0002"}, "0003"},
      {"9999 taken", {"0001", "9999"}, nullptr},
  };
  for (const Case& c : cases) {
    AccountsHome home;
    home.Put(kAccountFile, {Account("000123", "FRETES", "000042")});
    // The neighbouring dates carry higher numbers than the first case has on its own date. A
    // search for the highest entry that strayed over the date's limits would give 0008 or 0010
    // instead of 0001.
    std::vector<std::string> lines = {Movement("20240314", "0007", 1, 'C'),
                                      Movement("20240316", "0009", 1, 'C')};
    for (const std::string& e : c.entries) lines.push_back(Movement("20240315", e, 1, 'C'));
    home.PutMovements("000123", lines);
    std::string script = Open() + "expect SELECAO3\n  set LINHA.DATA 15032024\n  action A\n";
    // The next number is already shown at INCLAN1. After 9999 no four-digit number is left, so the
    // message comes instead of that form and the program goes back to the menu.
    if (c.next != nullptr) {
      script += std::string("expect INCLAN1\n  check LINHA.NUMERO ") + c.next +
                "\n  action 0\nexpect INCLAN3\n  action 0\n";
    } else {
      script += "expect MENSAGEM\n  message \"Numeração inválida\"\n";
    }
    EXPECT_EQ(home.Run("QVMAP02", script + "expect SELECAO3\n  action Z\n"), 0);
    EXPECT_THAT(home.Failures(), IsEmpty()) << c.why << "\n" << home.Read("transcript.txt");
    EXPECT_EQ(home.Movements("000123").size(), lines.size() + (c.next ? 1 : 0)) << c.why;
    if (c.next != nullptr) {
      bool found = false;
      // The new line is looked for by its 12-byte key, date and entry, because the lines of 16
      // March sort behind it and it is not the last one.
      for (const std::string& l : home.Movements("000123")) found |= l.substr(0, 12) == std::string("20240315") + c.next;
      EXPECT_TRUE(found) << c.why;
    }
    EXPECT_EQ(home.AuditLines().size(), c.next ? 1u : 0u) << c.why;
  }
}

// Two workstations including on one account and date at the same time: every
// line is stored, under distinct numbers.
TEST_F(Qvmap02, TwoProcessesIncludingOnOneDateStoreEveryLine) {
  constexpr int kEach = 15;
  pid_t kids[2];
  for (int k = 0; k < 2; ++k) {
    // Both children inherit the same workstation and work on the same movement file, which is what
    // makes them compete for entry numbers.
    kids[k] = ::fork();
    if (kids[k] == 0) {
      std::string script = Open();
      for (int i = 0; i < kEach; ++i) script += IncludeSteps("15032024", std::to_string(k + 1));
      script += "expect SELECAO3\n  action Z\n";
      const std::string name = "script" + std::to_string(k);
      // Script and transcript are named after the child, so that neither process overwrites the
      // other's.
      home_.Write(name + ".txt", script);
      home_.Set("QV_DIALOG_SCRIPT", home_.Host(name + ".txt").string());
      home_.Set("QV_TRANSCRIPT", home_.Host(name + ".out").string());
      // The forms state copied by the fork is reset after the new script and transcript are set
      // and before the program is called. The child then leaves through _exit, so it neither runs
      // the remaining tests nor destroys the workstation the parent still reads.
      qv::forms::ResetForms();
      ::_exit(home_.Call("QVMAP02") == 0 ? 0 : 1);
    }
  }
  for (pid_t kid : kids) {
    int status = 0;
    ::waitpid(kid, &status, 0);
    // A failed expectation inside a child would not reach the parent's test result, so the exit
    // status carries the outcome.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << home_.Read("script0.out") << home_.Read("script1.out");
  }
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 2u * kEach);
  // The keys must run from 0001 to 0030 without a gap. A number given out twice would show up as a
  // missing line or a broken sequence.
  for (int i = 0; i < 2 * kEach; ++i) {
    EXPECT_EQ(lines[i].substr(0, 12), "20240315" + qv::testing::Digits(i + 1, 4));
  }
  EXPECT_EQ(home_.AuditLines().size(), 2u * kEach);
}

TEST_F(Qvmap02, AlterRewritesUnderTheKeyReadAndKeepsTheMark) {
  // The entry is 0002 with no 0001 on file, and the mark is already set. An alteration that
  // numbered the line anew or cleared the mark would therefore differ from the expected record.
  home_.PutMovements("000123", {Movement("20240315", "0002", 5000, 'C', "DOC", "HIST", "000012", '1')});
  RunClean(AlterSteps("15032024", "0002") +
           "expect ALTLAN1\n  check LINHA.VALOR 50,00\n  check NOME \"DOZE\"\n"
           "  set LINHA.VALOR 0\n  set LINHA.HISTORICO \"NOVO\"\n  action 0\n"
           "expect ALTLAN3\n  action D\n");
  // Only the value and the history were typed over; document, person and type come through from
  // the line as read. A value of zero is accepted.
  EXPECT_THAT(Lines(), ElementsAre(Movement("20240315", "0002", 0, 'C', "DOC", "NOVO", "000012", '1')));
  EXPECT_THAT(home_.AuditLines(),
              ElementsAre(kUser + AuditText("ALTERAÇÃO REGISTRO: OPERAÇÃO: ",
                                            "000123 VALOR:           0,00 CADASTRO: 000012")));
  // After the run the account's own record must be free for others again.
  EXPECT_FALSE(qv::people::testing::LockedElsewhere(kAccountFile, "000123"));
}

TEST_F(Qvmap02, DeleteAuditsTheLineAsRead) {
  home_.PutMovements("000123", {Movement("20240315", "0001", 700, 'D', "", "", "000042")});
  // The value typed before the deletion is never stored, and the audit text must show the 700
  // cents on file as 7,00 rather than the amount on the form.
  RunClean(AlterSteps("15032024", "0001") +
           "expect ALTLAN1\n  set LINHA.VALOR 99\n  action 0\nexpect ALTLAN3\n  action E\n");
  EXPECT_THAT(Lines(), IsEmpty());
  EXPECT_THAT(home_.AuditLines(),
              ElementsAre(kUser + AuditText("EXCLUSÃO REGISTRO: OPERAÇÃO: ",
                                            "000123 VALOR:           7,00 CADASTRO: 000042")));
}

TEST_F(Qvmap02, RefusedReadsAndAbandonedStepsStoreNothing) {
  const std::string line = Movement("20240315", "0001", 700, 'C');
  struct Case {
    const char* why;
    std::string steps;
    bool hold;  // another workstation holds the line
  } cases[] = {
      {"a line not on file", AlterSteps("15032024", "0005") +
                                 "expect MENSAGEM\n  message \"Lançamento operação não localizado\"\n",
       false},
      {"a line locked elsewhere", AlterSteps("15032024", "0001") +
                                      "expect MENSAGEM\n  message \"Registro bloqueado\"\n",
       true},
      {"X at ALTLAN3", AlterSteps("15032024", "0001") +
                           "expect ALTLAN1\n  set LINHA.VALOR 1\n  action 0\nexpect ALTLAN3\n  action X\n",
       false},
      {"X at INCLAN1", "expect SELECAO3\n  set LINHA.DATA 15032024\n  action A\nexpect INCLAN1\n  action X\n",
       false},
  };
  for (const Case& c : cases) {
    AccountsHome home;
    home.Put(kAccountFile, {Account("000123", "FRETES", "000042")});
    home.PutMovements("000123", {line});
    {
      // The lock lives only inside this block. It is taken after the line has been written and
      // given up before the movements are read back for comparison.
      std::unique_ptr<MovementLock> lock;
      if (c.hold) {
        lock = std::make_unique<MovementLock>("000123", "202403150001");
        ASSERT_TRUE(lock->locked());
      }
      EXPECT_EQ(home.Run("QVMAP02", Open() + c.steps + "expect SELECAO3\n  action Z\n"), 0);
    }
    EXPECT_THAT(home.Failures(), IsEmpty()) << c.why << "\n" << home.Read("transcript.txt");
    EXPECT_THAT(home.Movements("000123"), ElementsAre(line)) << c.why;
    EXPECT_THAT(home.AuditLines(), IsEmpty()) << c.why;
  }
}

// A forms failure at "ALTLAN3" abandons the step: the line unchanged, its
// lock released, no audit; at "INCLAN3" nothing is stored.
TEST_F(Qvmap02, FormsFailureAbandonsTheStep) {
  const std::string line = Movement("20240315", "0001", 700, 'C');
  home_.PutMovements("000123", {line});
  for (const std::string& steps :
       {AlterSteps("15032024", "0001") + "expect ALTLAN1\n  set LINHA.VALOR 1\n  action 0\n"
                                         "expect ALTLAN3\n  fail 00033\n",
        std::string("expect SELECAO3\n  set LINHA.DATA 15032024\n  action A\n"
                    "expect INCLAN1\n  action 0\nexpect INCLAN3\n  fail 00033\n")}) {
    // The script ends with the failing form, so the return code is not looked at here; what counts
    // is the state of the files afterwards.
    home_.Run("QVMAP02", Open() + steps);
    EXPECT_THAT(Lines(), ElementsAre(line));
    EXPECT_THAT(home_.AuditLines(), IsEmpty());
    // The probe lock is a temporary that ends with the statement, so the line is free again for
    // the next pass of the loop.
    EXPECT_TRUE(MovementLock("000123", "202403150001").locked());  // released
  }
}

TEST_F(Qvmap02, PersonSearchByCodeOrByTheBeginningOfTheName) {
  std::vector<std::string> persons = {Person("000012", "DOZE"), Person("123456", "SEIS DIGITOS")};
  // These are 105 people with codes 000501 to 000605, more than the 100 rows of the pick list. The
  // count then reads 101, row 100 holds 000600 and row 2 holds 000502. SILVEIRA does not begin
  // with SILVA, so it stays out of that list.
  for (int i = 1; i <= 105; ++i) persons.push_back(Person(Code(500 + i), "SILVA " + Code(i)));
  persons.push_back(Person("000900", "SILVEIRA"));
  struct Case {
    const char* text;
    std::string steps;  // from the search on, up to INCLAN3
    const char* person;
  } cases[] = {
      {"12", "", "000012"},
      {"12AB", "", "000012"},
      {"1 2", "", "000012"},
      {"1234567", "", "123456"},
      {"SILVE", "expect LE-NOME\n  check QTDE_LISTA 001\n  select LISTA 1\n  action 0\n", "000900"},
      {"SILVA", "expect LE-NOME\n  check QTDE_LISTA 101\n  check LISTA[100].CODIGO 000600\n"
                "  select LISTA 2\n  action 0\n", "000502"},
      {"", "", "000000"},
      {"77", "expect MENSAGEM\n  message \"Registro não localizado\"\n", "000777"},  // kept
  };
  for (const Case& c : cases) {
    AccountsHome home;
    home.Put(kPersonFile, persons);
    home.Put(kAccountFile, {Account("000123", "FRETES", "000042")});
    // The person is first set to 000777, a code that is not on file, to tell three outcomes apart:
    // a hit replaces it, an empty text clears it to 000000, and a code that is not found leaves it
    // as it was.
    const std::string script = Open() +
                               "expect SELECAO3\n  set LINHA.DATA 15032024\n  action A\n"
                               "expect INCLAN1\n  set LINHA.CADASTRO 000777\n  set NOME \"" +
                               c.text + "\"\n  action 2\n" + c.steps +
                               "expect INCLAN3\n  check LINHA.CADASTRO " + c.person +
                               "\n  action 0\nexpect SELECAO3\n  action Z\n";
    EXPECT_EQ(home.Run("QVMAP02", script), 0);
    EXPECT_THAT(home.Failures(), IsEmpty()) << c.text << "\n" << home.Read("transcript.txt");
  }
}

TEST_F(Qvmap02, CancellingThePickListAbandonsTheInclude) {
  // TRANS matches a person on file, so the pick list does open. Leaving it with X must lead
  // straight to the menu, without INCLAN3.
  RunClean("expect SELECAO3\n  set LINHA.DATA 15032024\n  action A\n"
           "expect INCLAN1\n  set NOME \"TRANS\"\n  action 2\n"
           "expect LE-NOME\n  action X\n");
  EXPECT_THAT(Lines(), IsEmpty());
}

// Credits of 100,00 and 50,00 on two dates, a debit of 30,00, a credit of
// 20,00 handed over before and a line of type "X" of 5,00.
std::vector<std::string> HandOverLines() {
  return {Movement("20240101", "0001", 10000, 'C'), Movement("20240102", "0001", 3000, 'D'),
          Movement("20240103", "0001", 2000, 'C', "", "", "000000", '1'),
          Movement("20240201", "0001", 5000, 'C'), Movement("20240202", "0001", 500, 'X')};
}

std::vector<std::string> Marked(std::vector<std::string> lines, std::vector<int> which) {
  // The indexes count from 0 in the order of the lines, and byte 90, the last of the 91, is the
  // mark. The list is taken by value, so the caller's lines stay unmarked.
  for (int i : which) lines[i][90] = '1';
  return lines;
}

TEST_F(Qvmap02, HandOverPassesTheOpenCreditsAndMarksThem) {
  home_.PutMovements("000123", HandOverLines());
  RunClean("expect SELECAO3\n  action L\n");
  // The amount is 10000 + 5000 + 500 = 15500 cents: the line of type X counts with the credits,
  // while the debit and the line already marked are left out. The account goes over as 00000123,
  // with two zeros before its code.
  EXPECT_THAT(PayablesCalls(), ElementsAre(HasSubstr(" 15032024 00000015500 00000123 000042")));
  EXPECT_EQ(Lines(), Marked(HandOverLines(), {0, 3, 4}));
  // Nothing is left to hand over.
  RunClean("expect SELECAO3\n  action L\n");
  // The log still has the one call of the first run, because all the lines that were summed now
  // carry the mark.
  EXPECT_EQ(PayablesCalls().size(), 1u);
}

TEST_F(Qvmap02, HandOverMakesNoCallOrMarksNothingWhenItCannot) {
  struct Case {
    const char* why;
    std::vector<std::string> lines;
    bool refuse;
    size_t calls;
    const char* message;
  } cases[] = {
      {"only debits and lines handed over",
       {Movement("20240101", "0001", 100, 'D'), Movement("20240101", "0002", 100, 'C', "", "", "000000", '1')},
       false, 0, nullptr},
      {"the library refuses", HandOverLines(), true, 0, nullptr},
      {"a sum above 999.999.999,99",
       {Movement("20240101", "0001", 99999999999LL, 'C'), Movement("20240101", "0002", 1, 'C')},
       false, 0, "Soma dos créditos em aberto excede 999.999.999,99: nada foi repassado"},
  };
  for (const Case& c : cases) {
    AccountsHome home;
    home.Put(kAccountFile, {Account("000123", "FRETES", "000042")});
    home.PutMovements("000123", c.lines);
    if (c.refuse) home.Set("QV_QVMAN18_REFUSE", "1");
    std::string script = Open() + "expect SELECAO3\n  action L\n";
    // Only the last case brings a message. Its first credit, 99999999999 cents, is the largest
    // amount 11 digits can hold; one cent more makes 100000000000, which has 12.
    if (c.message) script += std::string("expect MENSAGEM\n  message \"") + c.message + "\"\n";
    EXPECT_EQ(home.Run("QVMAP02", script + "expect SELECAO3\n  action Z\n"), 0) << c.why;
    EXPECT_THAT(home.Failures(), IsEmpty()) << c.why << "\n" << home.Read("transcript.txt");
    // The lines are compared whole, so a mark set on just some of them would also fail the case.
    EXPECT_EQ(home.Movements("000123"), c.lines) << c.why;
    if (c.refuse) home.Set("QV_QVMAN18_REFUSE", "0");
  }
}

// A line appended while QVMAN18 runs was not summed: it stays open and is
// offered at the next hand-over, alone.
TEST_F(Qvmap02, HandOverLeavesALineAppendedDuringTheCallOpen) {
  home_.PutMovements("000123", HandOverLines());
  home_.Install("QVMAN18.so", QV_TEST_FINANCE_DIR);
  RunClean("expect SELECAO3\n  action L\n");
  const std::string appended = Movement("20240401", "0001", 999, 'C');
  std::vector<std::string> expected = Marked(HandOverLines(), {0, 3, 4});
  // The line goes at the end because its date, 1 April, sorts behind the others. Its mark stays 0,
  // although it is on file by the time the summed lines are marked.
  expected.push_back(appended);
  EXPECT_EQ(Lines(), expected);
  home_.Install("QVMAN18.so");  // the stand-in again
  RunClean("expect SELECAO3\n  action L\n");
  // The appending library keeps no log, so the one call listed is the second hand-over, with 999
  // cents and none of the 15500 handed over before.
  EXPECT_THAT(PayablesCalls(), ElementsAre(HasSubstr(" 00000000999 ")));
  EXPECT_EQ(Lines().back()[90], '1');
}

// An open credit another workstation holds is left out of the sum and named;
// the lines summed are the lines marked. Once released, the next hand-over
// takes that line alone: no amount is ever handed over twice.
TEST_F(Qvmap02, HandOverLeavesALineHeldElsewhereOutAndNamesIt) {
  home_.PutMovements("000123", HandOverLines());
  // The line held is the credit of 50,00, index 3 of the list. It must be on file before it can be
  // locked, so the movements are stored first.
  MovementLock lock("000123", "202402010001");
  ASSERT_TRUE(lock.locked());
  RunClean("expect SELECAO3\n  action L\n"
           "expect MENSAGEM\n  message \"Lançamentos bloqueados, não repassados: 01/02/2024-0001\"\n");
  // Without the held line the sum is 10000 + 500 = 10500 cents, and the marks go to indexes 0 and
  // 4 only.
  EXPECT_THAT(PayablesCalls(), ElementsAre(HasSubstr(" 00000010500 ")));
  EXPECT_EQ(Lines(), Marked(HandOverLines(), {0, 4}));
  lock.Release();
  RunClean("expect SELECAO3\n  action L\n");
  // The second call carries the 5000 cents left over. Both calls together make 15500, the same
  // total as when no line is held.
  EXPECT_THAT(PayablesCalls(), ElementsAre(HasSubstr(" 00000010500 "), HasSubstr(" 00000005000 ")));
  EXPECT_EQ(Lines(), Marked(HandOverLines(), {0, 3, 4}));
}

}  // namespace
