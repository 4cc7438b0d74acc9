// QVMAP07, the statement with document summary: the selection tests and the
// summary table called directly; the program run whole from dialog scripts,
// its spool checked byte for byte.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/statements/balance.h"
#include "finance/statements/documents/document_rules.h"
#include "platform/forms/definition_check.h"
#include "tests/finance/accounts_home.h"
#include "tests/support/text_files.h"

namespace {

using namespace qv::finance::testing;
using ::testing::IsEmpty;
using qv::statements::AmountEdit;

// Fixed-width fields are compared whole, blanks included, so expected texts must be filled to the
// field's width. A string longer than n is cut by the same resize.
std::string Pad(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

TEST(Qvmap07Definition, MatchesTheDataBlock) {
  qv::forms::ProgramLayout layout{"QVMAP07", 16, 191};
  layout.message_offset = 1;
  layout.message_width = 60;
  // Each entry gives a name, an offset and a width. The last one, 185 + 6, ends exactly at the 191
  // given to the layout, so widening a field moves the offsets after it and that total as well.
  layout.fields = {{"RESUMO", 62, 1},   {"HISTORICO", 63, 30}, {"DOCUMENTO", 93, 30},
                   {"INICIO", 123, 8},  {"FIM", 131, 8},       {"CREDITOS", 139, 1},
                   {"SEM_REPASSADOS", 142, 1}, {"CONTA", 143, 6}, {"DESCRICAO", 149, 30},
                   {"PESSOA_DE", 179, 6}, {"PESSOA_ATE", 185, 6}};
  EXPECT_THAT(qv::forms::CheckDefinitionFile(
                  (qv::testing::BuildProgramFolder() / "QVMAP07.qvf").string(), layout),
              IsEmpty());
}

TEST(Qvmap07Rules, TheEightSelectionTests) {
  // The base lets a plain movement through: both types wanted, neither skip flag set, blank texts
  // and zero person codes standing for no filter. Each case then changes what it needs, so a wrong
  // result points at that criterion.
  const qvmap07::Criteria all{'1', '1', '0', '0', Pad("", 30), Pad("", 30), "000000", "000000"};
  struct Case {
    const char* why;
    std::string line;
    // A plain function pointer is enough because the lambdas capture nothing. They write into the
    // criteria passed to them, never into the shared base.
    void (*change)(qvmap07::Criteria&);
    bool selected;
  } cases[] = {
      {"everything wanted", Movement("20240101", "0001", 1, 'C'), [](qvmap07::Criteria&) {}, true},
      {"credits not wanted", Movement("20240101", "0001", 1, 'C'),
       [](qvmap07::Criteria& c) { c.credits_wanted = '0'; }, false},
      {"another type is no credit", Movement("20240101", "0001", 1, 'X'),
       [](qvmap07::Criteria& c) { c.credits_wanted = '0'; c.debits_wanted = '0'; }, true},
      {"debits not wanted", Movement("20240101", "0001", 1, 'D'),
       [](qvmap07::Criteria& c) { c.debits_wanted = '0'; }, false},
      {"handed over left out", Movement("20240101", "0001", 1, 'C', "", "", "000000", '1'),
       [](qvmap07::Criteria& c) { c.skip_handed_over = '1'; }, false},
      {"open left out", Movement("20240101", "0001", 1, 'C'),
       [](qvmap07::Criteria& c) { c.skip_open = '1'; }, false},
      {"the history filter is the whole field", Movement("20240101", "0001", 1, 'C', "", "ABCD"),
       [](qvmap07::Criteria& c) { c.history = Pad("ABC", 30); }, false},
      {"the history filter matching", Movement("20240101", "0001", 1, 'C', "", "ABC"),
       [](qvmap07::Criteria& c) { c.history = Pad("ABC", 30); }, true},
      {"the document filter", Movement("20240101", "0001", 1, 'C', "NF 2"),
       [](qvmap07::Criteria& c) { c.document = Pad("NF 1", 30); }, false},
      {"a first person leaves out lines without one", Movement("20240101", "0001", 1, 'C'),
       [](qvmap07::Criteria& c) { c.first_person = "000001"; }, false},
      {"above the last person", Movement("20240101", "0001", 1, 'C', "", "", "000009"),
       [](qvmap07::Criteria& c) { c.last_person = "000008"; }, false},
      {"on the last person", Movement("20240101", "0001", 1, 'C', "", "", "000008"),
       [](qvmap07::Criteria& c) { c.last_person = "000008"; }, true},
  };
  for (const Case& c : cases) {
    // The copy keeps one case's change from leaking into the next.
    qvmap07::Criteria criteria = all;
    c.change(criteria);
    EXPECT_EQ(qvmap07::Selected(criteria, c.line.data()), c.selected) << c.why;
  }
}

TEST(Qvmap07Rules, SummaryNetsEachDocumentAndKeepsTheOldLetterOnACancel) {
  qvmap07::DocumentSummary s;
  s.Reset();
  // NF 1 goes from 10000 D to 7000 D after the 3000 credit, then to zero with the 7000 credit. NF
  // 2 arrives in between and takes the second entry, which shows that the later NF 1 line is
  // matched by its text and not by the last entry used.
  for (const std::string& l : {Movement("20240101", "0001", 10000, 'D', "NF 1"),
                               Movement("20240101", "0002", 3000, 'C', "NF 1"),
                               Movement("20240101", "0003", 500, 'C', "NF 2"),
                               Movement("20240101", "0004", 7000, 'C', "NF 1")}) {
    s.Add(l.data());
  }
  EXPECT_EQ(s.entries()[0].count, 3);
  EXPECT_EQ(s.entries()[0].amount, qv::sys::Wide(0));
  EXPECT_EQ(s.entries()[0].letter, 'D');  // an exact cancel keeps the entry's letter
  EXPECT_EQ(s.entries()[1].letter, 'C');  // a new text takes the movement's type
  // The entry stands at zero with the letter D, so a credit of 1000 outweighs it and turns the
  // letter to C.
  s.Add(Movement("20240101", "0005", 1000, 'C', "NF 1").data());
  EXPECT_EQ(s.entries()[0].count, 4);
  EXPECT_EQ(s.entries()[0].amount, qv::sys::Wide(1000));
  EXPECT_EQ(s.entries()[0].letter, 'C');

  // 300 texts fill the table; a 301st is not counted, one of the 300 is.
  s.Reset();
  // The loop makes 301 different texts, DOC 0 to DOC 300. Entries are taken in order of arrival,
  // so the number in the text is also the index of its entry, which the checks on 299 and 7 rely
  // on.
  for (int i = 0; i < 301; ++i) s.Add(Movement("20240101", "0001", 100, 'C', "DOC " + std::to_string(i)).data());
  // The table is already full here, yet a text it holds must still be found and counted.
  s.Add(Movement("20240101", "0002", 100, 'C', "DOC 7").data());
  EXPECT_EQ(s.entries()[299].text, Pad("DOC 299", 30));
  EXPECT_EQ(s.entries()[7].count, 2);
  // The text that found no room must not have replaced an earlier one either.
  for (const auto& e : s.entries()) EXPECT_NE(e.text, Pad("DOC 300", 30));

  // A blank document leaves its entry free for the next text.
  s.Reset();
  // Had the blank line's 100 C stayed in the entry, netting it against the 200 D that follows
  // would leave 100 D and a count of 2. The checks ask for 200 and 1.
  s.Add(Movement("20240101", "0001", 100, 'C', "").data());
  s.Add(Movement("20240101", "0002", 200, 'D', "NF 9").data());
  EXPECT_EQ(s.entries()[0].text, Pad("NF 9", 30));
  EXPECT_EQ(s.entries()[0].count, 1);
  EXPECT_EQ(s.entries()[0].amount, qv::sys::Wide(200));
}

// Builds one printed line of 132 columns. Each part replaces as many characters as it has, so the
// columns after it stay where they are; a part running past column 132 would lengthen the line.
// Where parts overlap, the later one wins.
std::string Columns(std::vector<std::pair<int, std::string>> parts) {
  std::string l(132, ' ');
  for (auto& [at, s] : parts) l.replace(at, s.size(), s);
  // Trailing blanks are not in the spool. For a line of blanks the search gives npos, and npos + 1
  // wraps to 0, so the whole line is erased and just the line end is left.
  l.erase(l.find_last_not_of(' ') + 1);
  return l + "\r\n";
}

// Takes seven lines of the spool, the last being the empty one made by the extra line feed. The
// page tests count on this: the balance is 3 lines below the page header, the first printed row 7
// below. The date is a constant, so the text matches only while the run sees 15/03/2024 as its
// day.
std::string Heading(long long balance, char letter, int page = 1) {
  // Room for four digits and the terminator. The number is right-aligned, so page 1 reads "Pagina:
  // 1" with four blanks.
  char p[5];
  std::snprintf(p, sizeof p, "%4d", page);
  return std::string("Pagina: ") + p +
         " - Data: 15/03/2024 - Powered by Quorvane Engenharia de Software\r\n" +
         std::string(132, '-') + "\r\n" + Columns({{0, "Conta: 000123"}, {15, "FRETES"}}) +
         Columns({{0, "Saldo anterior: "}, {16, AmountEdit(balance)}, {35, std::string(1, letter)}}) +
         std::string(132, '-') + "\r\n" +
         Columns({{4, "Data"}, {10, "Lan"}, {14, "Documento"}, {60, "Valor"}, {66, "Historico"},
                  {112, "Saldo"}, {118, "Cadastro"}}) + "\n";
}

// An edited amount is 18 columns wide, which fixes the positions: 24 + 18 = 42 for the credits
// title, 55 + 18 = 73 for the balance title. A zero amount prints as blanks, so a zero footer
// still has its titles and letter.
std::string Footer(long long debits, long long credits, long long balance, char letter) {
  return std::string(132, '-') + "\r\n" +
         Columns({{0, "Movimento: --> DEBITOS: "}, {24, AmountEdit(debits)}, {42, " - CREDITOS: "},
                  {55, AmountEdit(credits)}, {73, " - SALDO: "}, {83, AmountEdit(balance)},
                  {102, std::string(1, letter)}}) +
         std::string(132, '-') + "\r\n";
}

// The history column at 66 is left blank, which fits the movements of these tests, since those
// that print as detail lines carry no history.
std::string Detail(const std::string& date, const std::string& entry, const std::string& doc,
                   long long value, char type, long long balance, char letter) {
  return Columns({{0, date}, {9, entry}, {14, doc}, {45, AmountEdit(value)}, {64, std::string(1, type)},
                  {97, AmountEdit(balance)}, {116, std::string(1, letter)}});
}

// The count is passed as text already right-aligned in 7 columns, for example "      2", so that
// it ends one blank before the amount at 39.
std::string SummaryRow(const std::string& doc, const std::string& count, long long amount, char letter) {
  return Columns({{0, doc}, {31, count}, {39, AmountEdit(amount)}, {58, std::string(1, letter)}});
}

class Qvmap07 : public ::testing::Test {
 protected:
  // The January credit lies before the periods used below and the May one after March, so the
  // tests can tell a balance brought forward, a period's own lines and an open end apart. The test
  // framework builds a new fixture for each test, so no spool or file carries over.
  Qvmap07() {
    home_.Put(kAccountFile, {Account("000123", "FRETES", "000042")});
    home_.PutMovements("000123", {Movement("20240110", "0001", 5000, 'C', "NF 1"),
                                  Movement("20240301", "0001", 2000, 'D', "NF 1"),
                                  Movement("20240302", "0001", 1000, 'C', "NF 2"),
                                  Movement("20240303", "0001", 300, 'D', "NF 3"),
                                  Movement("20240501", "0001", 900, 'C', "NF 2")});
  }
  // Only builds the dialog script; the program starts when home_.Run receives it. The caller's
  // lines go into the LEITURA step, after the account has been chosen.
  static std::string Run(const std::string& sets) {
    return "expect ROTINA\n  set CONTA 000123\n  action 0\nexpect LEITURA\n" + sets +
           "  action 0\nexpect ROTINA\n  action F\n";
  }
  AccountsHome home_;
};

TEST_F(Qvmap07, SummaryOptionBringsTheBalanceForwardAndSummarises) {
  EXPECT_EQ(home_.Run("QVMAP07", Run("  set INICIO 01032024\n  set FIM 31032024\n  set RESUMO 1\n"
                                     "  set CREDITOS 1\n  set DEBITOS 1\n")),
            0);
  EXPECT_THAT(home_.Failures(), IsEmpty()) << home_.Read("transcript.txt");
  // The running balance starts from January's 5000: less 2000 is 3000, plus 1000 is 4000, less 300
  // is 3700. The footer counts the period alone, 2300 and 1000, whereas the summary also takes in
  // the January line: NF 1 has 2 movements and 5000 - 2000 = 3000 C. The May line is past the end
  // and in neither.
  EXPECT_EQ(home_.Read(kFirstSpoolCopy),
            Heading(5000, 'C') + Detail("01/03/24", "0001", "NF 1", 2000, 'D', 3000, 'C') +
                Detail("02/03/24", "0001", "NF 2", 1000, 'C', 4000, 'C') +
                Detail("03/03/24", "0001", "NF 3", 300, 'D', 3700, 'C') + Footer(2300, 1000, 3700, 'C') +
                SummaryRow("NF 1", "      2", 3000, 'C') + SummaryRow("NF 2", "      1", 1000, 'C') +
                SummaryRow("NF 3", "      1", 300, 'D') + "\r\f");
}

TEST_F(Qvmap07, OptionZeroStartsAtThePeriodWithoutSummary) {
  EXPECT_EQ(home_.Run("QVMAP07", Run("  set INICIO 01032024\n  set FIM 00000000\n  set CREDITOS 1\n")), 0);
  // January's 5000 is not brought forward and an end of zeros sets no limit, so the May line is
  // printed. The debits left out do not touch the balance either: it runs 0, 1000, 1900.
  EXPECT_EQ(home_.Read(kFirstSpoolCopy),
            Heading(0, 'C') + Detail("02/03/24", "0001", "NF 2", 1000, 'C', 1000, 'C') +
                Detail("01/05/24", "0001", "NF 2", 900, 'C', 1900, 'C') + Footer(0, 1900, 1900, 'C') +
                "\r\f");
}

TEST_F(Qvmap07, NothingWantedPrintsTheHeadingAndAZeroFooter) {
  // Movements exist from the start date on, so the heading comes out although neither type is
  // wanted and no line passes the selection.
  EXPECT_EQ(home_.Run("QVMAP07", Run("  set INICIO 01032024\n  set FIM 31032024\n")), 0);
  EXPECT_EQ(home_.Read(kFirstSpoolCopy), Heading(0, 'C') + Footer(0, 0, 0, 'C') + "\r\f");
}

TEST_F(Qvmap07, NothingIsPrintedWithoutAMovementAfterThePositioningKey) {
  // The start lies after the last movement, 1 May, so there is no spool copy at all, not even an
  // empty page.
  EXPECT_EQ(home_.Run("QVMAP07", Run("  set INICIO 01062024\n")), 0);
  EXPECT_THAT(home_.Failures(), IsEmpty()) << home_.Read("transcript.txt");
  EXPECT_FALSE(home_.Exists(kFirstSpoolCopy));
}

// 54 detail lines to a page; the summary goes on counting and breaks the
// page the same way, its heading showing the final balance.
TEST(Qvmap07Pages, FiftyFourLinesAPageAndTheSummaryBreaksToo) {
  AccountsHome home;
  home.Put(kAccountFile, {Account("000123", "FRETES", "000042")});
  std::vector<std::string> lines;
  for (int i = 1; i <= 60; ++i) {
    char entry[5];
    std::snprintf(entry, sizeof entry, "%04d", i);
    // Each movement has its own document, which gives the summary 60 rows, enough to run over a
    // page end.
    lines.push_back(Movement("20240301", entry, 100, 'C', "DOC " + std::to_string(i)));
  }
  home.PutMovements("000123", lines);
  EXPECT_EQ(home.Run("QVMAP07", "expect ROTINA\n  set CONTA 000123\n  action 0\nexpect LEITURA\n"
                                "  set INICIO 01032024\n  set RESUMO 1\n  set CREDITOS 1\n  action 0\n"
                                "expect ROTINA\n  action F\n"),
            0);
  const std::vector<std::string> spool = qv::testing::Lines(home.Read(kFirstSpoolCopy));
  std::vector<int> pages;  // the line index of each page header
  for (std::size_t i = 0; i < spool.size(); ++i) {
    if (spool[i].find("Pagina:") != std::string::npos) pages.push_back(static_cast<int>(i));
  }
  // Page 1: 54 lines; page 2: 6 lines, the footer, 48 summary rows; page 3:
  // the other 12 rows.
  ASSERT_EQ(pages.size(), 3u);
  // Seven heading lines come first, so offset 7 + 53 is the 54th detail line; the next one must be
  // a rule and not a 55th detail.
  EXPECT_NE(spool[pages[0] + 7 + 53].find("01/03/24 0054"), std::string::npos);
  EXPECT_NE(spool[pages[0] + 7 + 54].find("---"), std::string::npos);
  EXPECT_NE(spool[pages[2] + 3].find(std::string("Saldo anterior: ") + AmountEdit(6000) + " C"),
            std::string::npos);
  // Page 2 has room for 54 - 6 = 48 summary rows, DOC 1 to DOC 48, so page 3 begins with DOC 49.
  EXPECT_NE(spool[pages[2] + 7].find("DOC 49"), std::string::npos);
}

// The line counter is the program's: a second statement that prints no
// heading counts its summary rows on from where the first one left it.
TEST(Qvmap07Pages, TheCounterIsNotResetByARun) {
  AccountsHome home;
  home.Put(kAccountFile, {Account("000123", "FRETES", "000042")});
  std::vector<std::string> lines;
  for (int i = 1; i <= 50; ++i) {
    char entry[5];
    std::snprintf(entry, sizeof entry, "%04d", i);
    // The remainder gives five documents, met in the order DOC 1, 2, 3, 4, 0. That makes DOC 4 the
    // fourth summary row and DOC 0 the fifth.
    lines.push_back(Movement("20240301", entry, 100, 'C', "DOC " + std::to_string(i % 5)));
  }
  home.PutMovements("000123", lines);
  const std::string open = "expect ROTINA\n  set CONTA 000123\n  action 0\nexpect LEITURA\n";
  // Both statements are played in one run of the program, since the counter must survive from one
  // to the next. The second starts on 1 April, after the last movement, so it has no detail lines
  // and no heading before its summary.
  EXPECT_EQ(home.Run("QVMAP07", open + "  set INICIO 01032024\n  set CREDITOS 1\n  action 0\n" + open +
                                    "  set INICIO 01042024\n  set RESUMO 1\n  action 0\n"
                                    "expect ROTINA\n  action F\n"),
            0);
  EXPECT_THAT(home.Failures(), IsEmpty()) << home.Read("transcript.txt");
  // The first left the counter at 57: the fourth summary row breaks the page.
  const std::string second = home.Read("C/QV/TMP/IMPRESSOS/QVIMP-000002.LSP");
  const std::size_t page = second.find("Pagina:    1");
  // This has to stop the test: npos is larger than any position, so the comparison with DOC 4
  // below would pass without a heading.
  ASSERT_NE(page, std::string::npos) << second;
  EXPECT_LT(second.find("DOC 4"), page);
  EXPECT_GT(second.find("DOC 0"), page);
}

TEST_F(Qvmap07, AccountNotOnFileIncludingZeros) {
  // Zeros are looked up like any other code here, whereas QVMAP08 takes them as the request for a
  // summary of the accounts. After the message the dialog is back at the account step.
  EXPECT_EQ(home_.Run("QVMAP07", "expect ROTINA\n  set CONTA 000000\n  action 0\n"
                                 "expect MENSAGEM\n  message \"Conta operacional não cadastrada\"\n"
                                 "expect ROTINA\n  action F\n"),
            0);
  EXPECT_THAT(home_.Failures(), IsEmpty()) << home_.Read("transcript.txt");
}

}  // namespace
