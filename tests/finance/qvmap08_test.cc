// QVMAP08, the account statements, run whole through the loader from dialog
// scripts, its spool checked byte for byte; the balance and amount rules
// called directly.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/edited_numbers/edited_number.h"
#include "common/statements/balance.h"
#include "platform/forms/definition_check.h"
#include "tests/finance/accounts_home.h"
#include "tests/support/text_files.h"

namespace {

using namespace qv::finance::testing;
using ::testing::IsEmpty;
using qv::statements::AmountEdit;

TEST(Qvmap08Definition, MatchesTheDataBlock) {
  qv::forms::ProgramLayout layout{"QVMAP08", 16, 115};
  layout.message_offset = 1;
  layout.message_width = 60;
  // The last field, 114 + 1, ends at the block length of 115 given above, so a change to one width
  // must be carried through to both.
  layout.fields = {{"INICIO", 62, 8}, {"FIM", 70, 8}, {"CONTA", 78, 6}, {"DESCRICAO", 84, 30},
                   {"DETALHE", 114, 1}};
  EXPECT_THAT(qv::forms::CheckDefinitionFile(
                  (qv::testing::BuildProgramFolder() / "QVMAP08.qvf").string(), layout),
              IsEmpty());
}

// One balance is carried through the rows, so each result depends on those before it and their
// order matters. The same letter adds; a different one subtracts and the larger side gives its
// letter: 10000 C less 25000 D is 15000 D. On equal amounts the movement's letter wins, unlike the
// document summary of QVMAP07, which keeps the old one.
TEST(StatementRules, ApplyToBalanceKeepsTheLettersAsListed) {
  struct Step {
    long long value;
    char type;
    long long magnitude;
    char letter;
  } steps[] = {
      {10000, 'C', 10000, 'C'}, {25000, 'D', 15000, 'D'}, {15000, 'C', 0, 'C'},
      {0, 'D', 0, 'D'},                    // equal amounts: the movement's type
      {500, 'X', 500, 'X'},                // another type turns the balance
      {200, 'C', 300, 'X'}, {300, 'X', 600, 'X'}, {600, 'D', 0, 'D'},
  };
  qv::statements::DebitCreditBalance b;
  for (const Step& s : steps) {
    qv::statements::ApplyToBalance(b, s.value, s.type);
    EXPECT_EQ(b.magnitude, qv::sys::Wide(s.magnitude)) << s.value << s.type;
    EXPECT_EQ(b.letter, s.letter) << s.value << s.type;
  }
}

// Every amount that its 14 digits hold is laid into the mask directly; the
// table walks each group boundary and the amounts beyond, which the general
// editing of the mask answers.
TEST(StatementRules, AmountEditLaysEachAmountAsTheMaskDoes) {
  // The mask has 14 digit places, so 99999999999999 is the last amount that fits and
  // 100000000000000 the first that does not. The final value is one more than a signed 64-bit
  // integer holds, which is why the amounts are parsed from text. Zero is not in the table because
  // it follows a rule of its own, checked in the next test.
  const std::vector<std::string> amounts = {
      "1",           "9",           "10",          "99",          "100",
      "999",         "1000",        "99999",       "100000",      "100001",
      "99999999",    "100000000",   "123456789012", "99999999999", "100000000000",
      "10000000000000", "99999999999999", "100000000000000", "123456789012345678",
      "-5",          "-123456",     "9223372036854775808"};
  for (const std::string& text : amounts) {
    qv::sys::Wide cents;
    ASSERT_TRUE(qv::sys::Wide::Parse(text, &cents)) << text;
    // The expected value comes from the general editor and not from a literal, so this proves that
    // the two agree, whatever the editor gives for negative or oversized amounts.
    EXPECT_EQ(AmountEdit(cents), qv::edit::EditNumber(cents, 2, "ZZZ.ZZZ.ZZZ.ZZ9,99")) << text;
  }
}

TEST(StatementRules, AmountEditIsBlankWhenZero) {
  // The result is 18 characters wide whatever the amount: 10 blanks and 8 characters here, 14 and
  // 4 for the next. The column positions in the expected spools depend on that width.
  EXPECT_EQ(AmountEdit(123456), std::string(10, ' ') + "1.234,56");
  EXPECT_EQ(AmountEdit(5), std::string(14, ' ') + "0,05");
  EXPECT_EQ(AmountEdit(0), std::string(18, ' '));
  EXPECT_EQ(AmountEdit(99999999999999LL), "999.999.999.999,99");
  // The conversion rewrites the eight characters in place, so it needs a writable array. It must
  // run once per typed date: a second pass over 20240115 would read the year's digits as day and
  // month.
  char date[] = "15012024";
  qv::statements::ConvertPeriodDate(date);
  EXPECT_EQ(std::string(date, 8), "20240115");
  EXPECT_EQ(qv::statements::ShortDate("20240115"), "15/01/24");
}

// The expected spool, built column by column.
class Spool {
 public:
  // The balances arrive as edited text of 18 columns and fill 13 to 30 and 48 to 65, each with its
  // letter after one blank. Like the other building methods it returns the object itself, so a
  // spool can be written as one chain in print order.
  Spool& Heading(int page, const std::string& real, char rl, const std::string& acc, char al) {
    char p[5];
    std::snprintf(p, sizeof p, "%4d", page);
    Add(std::string("Pagina: ") + p + " - Data: 15/03/2024 - Powered by Quorvane Engenharia de Software");
    Add(std::string(132, '-'));
    Add(Columns({{0, "Conta: 000123"}, {15, "FRETES"}}));
    Add(Columns({{0, "Saldo geral: "}, {13, real}, {32, std::string(1, rl)}, {33, "  - Saldo [-]: "},
                 {48, acc}, {67, std::string(1, al)}}));
    Add(std::string(132, '-'));
    // The column titles are followed by an extra line feed, which makes the empty line above the
    // first movement.
    Add(Columns({{4, "Data"}, {10, "Lan"}, {14, "Documento"}, {60, "Valor"}, {66, "Historico"},
                 {112, "Saldo"}, {118, "Cadastro"}}),
        "\r\n\n");
    return *this;
  }
  // The name starts at column 118, which leaves 14 columns up to 132. The caller must pass it
  // already cut, "TRANSPORTES SI" for instance, because a longer text would lengthen the line
  // instead of being cut here.
  Spool& Line(const std::string& date, const std::string& entry, const std::string& doc,
              long long value, char type, const std::string& hist, long long balance, char letter,
              const std::string& name = "") {
    Add(Columns({{0, date}, {9, entry}, {14, doc}, {45, AmountEdit(value)}, {64, std::string(1, type)},
                 {66, hist}, {97, AmountEdit(balance)}, {116, std::string(1, letter)}, {118, name}}));
    return *this;
  }
  Spool& Totals(long long debits, long long credits, long long balance, char letter) {
    Add(std::string(132, '-'));
    // Both rows get the same figures, so the tests in this file expect the two movement totals to
    // be equal throughout.
    for (const char* title : {"Movimento real  --> DEBITOS: ", "Movimento conta --> DEBITOS: "}) {
      Add(Columns({{0, title}, {29, AmountEdit(debits)}, {47, " - CREDITOS: "}, {60, AmountEdit(credits)},
                   {78, " - SALDO: "}, {88, AmountEdit(balance)}, {107, std::string(1, letter)}}));
    }
    Add(std::string(132, '-'));
    return *this;
  }
  Spool& Page() {
    text_ += "\r\f";
    return *this;
  }
  const std::string& text() const { return text_; }

 private:
  // Returns the full 132 columns; trimming and the line end are left to Add, because the column
  // titles need a different advance.
  static std::string Columns(std::vector<std::pair<int, std::string>> parts) {
    std::string l(132, ' ');
    for (auto& [at, s] : parts) l.replace(at, s.size(), s);
    return l;
  }
  // Takes the line by value so that it can be trimmed. A blank line trims to nothing, since npos +
  // 1 is 0, and adds just its advance.
  void Add(std::string line, const char* advance = "\r\n") {
    line.erase(line.find_last_not_of(' ') + 1);
    text_ += line + advance;
  }
  std::string text_;
};

class Qvmap08 : public ::testing::Test {
 protected:
  // The person record lets a movement's person code be printed as a name. Tests that make their
  // own home do without it and expect no names.
  Qvmap08() {
    home_.Put(kPersonFile, {Person("000042", "TRANSPORTES SILVA LTDA")});
    home_.Put(kAccountFile, {Account("000123", "FRETES", "000042")});
  }
  // Ends once the period is confirmed and leaves the program running, so that several reports can
  // be joined in one script. The caller has to add the closing ROTINA step with F.
  static std::string Print(const std::string& start, const std::string& end) {
    return "expect ROTINA\n  set CONTA 000123\n  action 0\nexpect LEITURA\n  set INICIO " + start +
           "\n  set FIM " + end + "\n  action 0\n";
  }
  // Adds the closing step itself, so scripts passed in must not have one. The transcript is
  // printed when a step did not go as scripted.
  void RunClean(const std::string& script) {
    EXPECT_EQ(home_.Run("QVMAP08", script + "expect ROTINA\n  action F\n"), 0);
    EXPECT_THAT(home_.Failures(), IsEmpty()) << home_.Read("transcript.txt");
  }
  AccountsHome home_;
};

TEST_F(Qvmap08, StatementRunsTheBalanceAndPrintsTheTotals) {
  home_.PutMovements("000123", {Movement("20240301", "0001", 10000, 'C', "NF 1", "FRETE", "000042"),
                                Movement("20240302", "0001", 25000, 'D', "NF 2", "PECAS"),
                                Movement("20240302", "0002", 15000, 'C', "NF 3", "FRETE", "000777")});
  RunClean(Print("01032024", "00000000"));
  Spool expected;
  // The balance goes 10000 C, 15000 D, then 0 with the letter of the last movement, C. The debits
  // are 25000 and the credits 10000 + 15000. A name is printed for person 000042 alone: the second
  // line has no person and 000777 is not on file, which leaves the column blank without failing
  // the run.
  expected.Heading(1, AmountEdit(0), 'C', AmountEdit(0), 'C')
      .Line("01/03/24", "0001", "NF 1", 10000, 'C', "FRETE", 10000, 'C', "TRANSPORTES SI")
      .Line("02/03/24", "0001", "NF 2", 25000, 'D', "PECAS", 15000, 'D')
      .Line("02/03/24", "0002", "NF 3", 15000, 'C', "FRETE", 0, 'C')
      .Totals(25000, 25000, 0, 'C')
      .Page();
  EXPECT_EQ(home_.Read(kFirstSpoolCopy), expected.text());
}

TEST_F(Qvmap08, PeriodBoundsAndTheBalanceBroughtForward) {
  const std::vector<std::string> lines = {
      Movement("20240110", "0001", 5000, 'C'), Movement("20240201", "0001", 1000, 'D'),
      Movement("20240229", "0001", 2000, 'C'), Movement("20240301", "0001", 700, 'D')};
  struct Case {
    const char* why;
    const char* start;
    const char* end;
    // Holds a copy because text() returns a reference into a temporary Spool that is gone once the
    // table has been initialised.
    std::string spool;
  } cases[] = {
      {"the bounds themselves are in the period", "01022024", "29022024",
       Spool().Heading(1, AmountEdit(5000), 'C', AmountEdit(5000), 'C')
           .Line("01/02/24", "0001", "", 1000, 'D', "", 4000, 'C')
           .Line("29/02/24", "0001", "", 2000, 'C', "", 6000, 'C')
           .Totals(1000, 2000, 6000, 'C').Page().text()},
      {"all before the period: the totals alone", "01042024", "00000000",
       Spool().Totals(0, 0, 5300, 'C').Page().text()},
      {"none in the period, some after it: heading and totals", "15012024", "20012024",
       Spool().Heading(1, AmountEdit(5000), 'C', AmountEdit(5000), 'C')
           .Totals(0, 0, 5000, 'C').Page().text()},
  };
  // Each case needs a home of its own, since the check reads the first spool copy. In the first
  // case 5000 C comes from January, then 5000 - 1000 = 4000 and + 2000 = 6000, with the March
  // debit left out. In the second the four lines net to 5000 - 1000 + 2000 - 700 = 5300. In the
  // third the movements after the period are what brings out the heading.
  for (const Case& c : cases) {
    AccountsHome home;
    home.Put(kAccountFile, {Account("000123", "FRETES", "000042")});
    home.PutMovements("000123", lines);
    EXPECT_EQ(home.Run("QVMAP08", "expect ROTINA\n  set CONTA 000123\n  action 0\nexpect LEITURA\n"
                                  "  set INICIO " + std::string(c.start) + "\n  set FIM " + c.end +
                                      "\n  action 0\nexpect ROTINA\n  action F\n"),
              0);
    EXPECT_THAT(home.Failures(), IsEmpty()) << c.why << home.Read("transcript.txt");
    EXPECT_EQ(home.Read(kFirstSpoolCopy), c.spool) << c.why;
  }
}

// 44 lines fill a page: the totals, a new page with the heading; the 45th
// goes on page 2.
TEST_F(Qvmap08, FortyFourLinesAPage) {
  for (int count : {44, 45}) {
    AccountsHome home;
    home.Put(kAccountFile, {Account("000123", "FRETES", "000042")});
    std::vector<std::string> lines;
    Spool expected;
    expected.Heading(1, AmountEdit(0), 'C', AmountEdit(0), 'C');
    for (int i = 1; i <= count; ++i) {
      char entry[5];
      std::snprintf(entry, sizeof entry, "%04d", i);
      lines.push_back(Movement("20240301", entry, 100, 'C'));
      expected.Line("01/03/24", entry, "", 100, 'C', "", 100 * i, 'C');
      // The break comes right after the 44th line and does not wait for a 45th. With exactly 44
      // movements, page 2 therefore holds a heading and the totals with no line between them.
      if (i == 44) {
        expected.Totals(0, 4400, 4400, 'C').Page().Heading(2, AmountEdit(4400), 'C', AmountEdit(4400), 'C');
      }
    }
    // The totals run on over the page break: 45 movements end with 4500, not with the 100 of page
    // 2.
    expected.Totals(0, 100 * count, 100 * count, 'C').Page();
    home.PutMovements("000123", lines);
    EXPECT_EQ(home.Run("QVMAP08", Print("01032024", "00000000") + "expect ROTINA\n  action F\n"), 0);
    EXPECT_EQ(home.Read(kFirstSpoolCopy), expected.text()) << count;
  }
}

TEST_F(Qvmap08, NothingIsPrintedWithoutMovements) {
  struct Case {
    const char* why;
    bool file;
    std::string script;
  } cases[] = {
      {"a missing movement file", false, Print("01032024", "00000000")},
      {"an empty movement file", true, Print("01032024", "00000000")},
      {"C at the period step", true, "expect ROTINA\n  set CONTA 000123\n  action 0\nexpect LEITURA\n  action C\n"},
      {"an account not on file", true,
       "expect ROTINA\n  set CONTA 000999\n  action 0\n"
       "expect MENSAGEM\n  message \"Conta operacional não cadastrada\"\n"},
  };
  for (const Case& c : cases) {
    AccountsHome home;
    home.Put(kAccountFile, {Account("000123", "FRETES", "000042")});
    // An empty movement file and a missing one are different states on disk, and both must end
    // without a spool.
    if (c.file) home.PutMovements("000123", {});
    EXPECT_EQ(home.Run("QVMAP08", c.script + "expect ROTINA\n  action F\n"), 0);
    EXPECT_THAT(home.Failures(), IsEmpty()) << c.why << home.Read("transcript.txt");
    EXPECT_FALSE(home.Exists(kFirstSpoolCopy)) << c.why;
    // Typing a code that is not on file must not leave a movement file behind for it.
    EXPECT_FALSE(home.HasMovementFile("000999"));
  }
}

// A second report, its period typed afresh, converts the dates once; the
// dates a report used stay YYYYMMDD in the block, and the period screen asks
// for them again, empty.
TEST_F(Qvmap08, ASecondRunConvertsItsPeriodOnce) {
  home_.PutMovements("000123", {Movement("20240301", "0001", 100, 'C')});
  // After the first report the block shows 20240301 and 20240331. The period step then starts from
  // zeros, so the script types both dates again and they are converted from DDMMYYYY like the
  // first time.
  RunClean(Print("01032024", "31032024") +
           "expect ROTINA\n  check INICIO 20240301\n  check FIM 20240331\n  action 0\n"
           "expect LEITURA\n  check INICIO 00000000\n  check FIM 00000000\n  set INICIO 01032024\n"
           "  set FIM 31032024\n  action 0\n");
  const std::string second = home_.Read("C/QV/TMP/IMPRESSOS/QVIMP-000002.LSP");
  EXPECT_EQ(second, home_.Read(kFirstSpoolCopy));
  // Two copies that both lack the movement would also be equal, so its line is looked for as well.
  EXPECT_NE(second.find("01/03/24 0001"), std::string::npos);
}

// Account 000000 asks for the summary over the accounts. DETALHE picks its form: the tests expect
// the short one for 0 and 2 and the detailed one for 1.
std::string Summary(const std::string& end, char detail) {
  return std::string("expect ROTINA\n  set CONTA 000000\n  action 0\nexpect LEITURA\n  set INICIO 01012024\n"
                     "  set FIM ") + end + "\n  set DETALHE " + detail + "\n  action 0\nexpect ROTINA\n  action F\n";
}

// The code must have six characters, because it replaces exactly six columns and another length
// would shift the rest. The amount fills 38 to 55 and the letter stands at 57 after a blank.
std::string ShortLine(const std::string& code, const std::string& description, long long balance,
                      char letter) {
  std::string l(132, ' ');
  l.replace(0, 6, code);
  l.replace(7, description.size(), description);
  l.replace(38, 18, AmountEdit(balance));
  l[57] = letter;
  l.erase(l.find_last_not_of(' ') + 1);
  return l + "\r\n";
}

// The lines must come out in code order although the file is written 2, 1, 3, 4. An account with
// an empty or missing movement file gets no line, but one whose movements all lie after the end is
// printed with 0 C. The 700 D of account 000002 dates from December 2023, before the typed start
// of 1 January 2024, and still counts: the start does not limit this balance.
TEST_F(Qvmap08, ShortSummaryGivesEachAccountsBalanceUpToThePeriodEnd) {
  struct Case {
    const char* why;
    const char* end;
    std::vector<std::string> lines;
    long long balance;
    char letter;
  } cases[] = {
      {"up to 31 January", "31012024",
       {Movement("20240110", "0001", 10000, 'C'), Movement("20240210", "0001", 25000, 'D')}, 10000, 'C'},
      {"no end", "00000000",
       {Movement("20240110", "0001", 10000, 'C'), Movement("20240210", "0001", 25000, 'D')}, 15000, 'D'},
      {"all after the end", "31122023", {Movement("20240110", "0001", 10000, 'C')}, 0, 'C'},
      {"equal amounts", "00000000",
       {Movement("20240110", "0001", 10000, 'C'), Movement("20240111", "0001", 10000, 'D')}, 0, 'D'},
  };
  for (const Case& c : cases) {
    AccountsHome home;
    // Written out of code order; 000003 has an empty movement file, 000004
    // none at all.
    home.Put(kAccountFile, {Account("000002", "SEGUNDA"), Account("000001", "PRIMEIRA"),
                            Account("000003", "VAZIA"), Account("000004", "SEM ARQUIVO")});
    home.PutMovements("000001", c.lines);
    home.PutMovements("000002", {Movement("20231201", "0001", 700, 'D')});
    home.PutMovements("000003", {});
    EXPECT_EQ(home.Run("QVMAP08", Summary(c.end, '0')), 0);
    EXPECT_THAT(home.Failures(), IsEmpty()) << c.why << home.Read("transcript.txt");
    EXPECT_EQ(home.Read(kFirstSpoolCopy),
              ShortLine("000001", "PRIMEIRA", c.balance, c.letter) +
                  ShortLine("000002", "SEGUNDA", 700, 'D') + "\r\f")
        << c.why;
    // The summary passes over an account without a movement file and must not create one for it.
    EXPECT_FALSE(home.HasMovementFile("000004"));
  }
}

TEST_F(Qvmap08, ShortSummaryHolds51AccountsAPage) {
  for (int count : {0, 51, 52}) {
    AccountsHome home;
    std::vector<std::string> accounts;
    std::string expected;
    for (int i = 1; i <= count; ++i) {
      char code[7];
      std::snprintf(code, sizeof code, "%06d", i);
      accounts.push_back(Account(code, "C"));
      home.PutMovements(code, {Movement("20240110", "0001", 100, 'C')});
      expected += ShortLine(code, "C", 100, 'C');
      // The page is closed as soon as the 51st account is printed. With exactly 51 accounts the
      // closing feed below then follows directly, so the expected text ends in two feeds; with
      // none it is a single feed.
      if (i == 51) expected += "\r\f";
    }
    home.Put(kAccountFile, accounts);
    EXPECT_EQ(home.Run("QVMAP08", Summary("00000000", '2')), 0);
    EXPECT_EQ(home.Read(kFirstSpoolCopy), expected + "\r\f") << count;
  }
}

// The detailed form: 39 movement lines follow a heading on a page; the
// result closes the page, the heading opens the next with the balance so
// far.
TEST_F(Qvmap08, DetailedSummaryBreaksAfter39LinesUnderAHeading) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 40; ++i) {
    char entry[5];
    std::snprintf(entry, sizeof entry, "%04d", i);
    // The last movement has type X, neither C nor D, to show how the totals and the balance each
    // treat such a type.
    lines.push_back(Movement("20240301", entry, 100, i == 40 ? 'X' : 'C'));
  }
  home_.PutMovements("000123", lines);
  EXPECT_EQ(home_.Run("QVMAP08", Summary("00000000", '1')), 0);
  const std::vector<std::string> spool = qv::testing::Lines(home_.Read(kFirstSpoolCopy));
  // Counts the lines that contain the text, a line at most once. The counts below check the page
  // structure without spelling out the whole spool.
  auto count = [&](const std::string& what) {
    int n = 0;
    for (const std::string& l : spool) n += l.find(what) != std::string::npos;
    return n;
  };
  EXPECT_EQ(count("Pagina:"), 2);
  EXPECT_EQ(count("Saldo anterior: "), 2);
  EXPECT_EQ(count("RESULTADO  --> DEBITOS: "), 2);
  // 39 movement lines on the first page and one on the second: none may be lost or printed twice
  // at the break.
  EXPECT_EQ(count("01/03/24"), 40);
  // The second heading carries the balance after the 39th line; the type "X"
  // of the 40th is a credit in the totals, and the other side of a "C"
  // balance, which it lowers.
  EXPECT_EQ(count(std::string("Saldo anterior: ") + AmountEdit(3900) + " C"), 1);
  EXPECT_EQ(count(std::string("RESULTADO  --> DEBITOS: ") + AmountEdit(0) + " - CREDITOS: " +
                  AmountEdit(4000) + " - SALDO: " + AmountEdit(3800) + " C"), 1);
}

TEST_F(Qvmap08, SummaryWithoutAccountsOrCancelled) {
  struct Case {
    char detail;
    bool account;  // one account with an empty movement file
    const char* spool;
  } cases[] = {{'0', false, "\r\f"}, {'1', false, "\r\f"}, {'0', true, "\r\f"}};
  // A confirmed summary leaves a spool with one page feed even when it has no account to print.
  // This differs from the statement of a single account, which leaves no spool when there are no
  // movements.
  for (const Case& c : cases) {
    AccountsHome home;
    if (c.account) {
      home.Put(kAccountFile, {Account("000123", "FRETES")});
      home.PutMovements("000123", {});
    }
    EXPECT_EQ(home.Run("QVMAP08", Summary("00000000", c.detail)), 0);
    EXPECT_EQ(home.Read(kFirstSpoolCopy), c.spool);
  }
  AccountsHome home;
  // Leaving the period step with C prints nothing and does not convert the date: INICIO is still
  // 01012024 as typed, not 20240101.
  EXPECT_EQ(home.Run("QVMAP08", "expect ROTINA\n  action 0\nexpect LEITURA\n  set INICIO 01012024\n"
                                "  action C\nexpect ROTINA\n  check INICIO 01012024\n  action F\n"),
            0);
  EXPECT_THAT(home.Failures(), IsEmpty()) << home.Read("transcript.txt");
  EXPECT_FALSE(home.Exists(kFirstSpoolCopy));
}

// Both statement programs create the person and the account files after
// their first form call, so not at all when it fails.
TEST(StatementStart, FilesAreCreatedOnlyAfterTheFirstFormCall) {
  for (const char* program : {"QVMAP08", "QVMAP07"}) {
    for (bool definition : {false, true}) {
      AccountsHome home;
      // Without its definition file the program's first form call fails. The home is given no
      // person or account file, so one found afterwards was created by the run. Each check
      // therefore expects the file exactly when the definition was there.
      if (!definition) std::filesystem::remove(home.Host(std::string("C/QV/PRG/") + program + ".qvf"));
      home.Run(program, "expect ROTINA\n  action F\n");
      EXPECT_EQ(home.Exists("C/QV/DTA/QVMAN12.DTA"), definition) << program;
      EXPECT_EQ(home.Exists("C/QV/DTA/QVMAN09.DTA"), definition) << program;
    }
  }
}

TEST_F(Qvmap08, WithoutTheDataRootFileItReturnsAtOnce) {
  std::filesystem::remove(home_.Host("C/QV/PRG/QVMAN.INI"));
  EXPECT_EQ(home_.Run("QVMAP08", "expect ROTINA\n  action F\n"), 0);
  // A normal run also ends with 0, so the exit code alone would not tell the two apart; the empty
  // procedure list shows that the program stopped before it called one.
  EXPECT_THAT(home_.Procedures("QVMAP08"), IsEmpty());
}

}  // namespace
