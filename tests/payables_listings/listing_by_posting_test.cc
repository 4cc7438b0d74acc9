// The listing by posting on the spool and its export, byte for byte, on a
// small fixture: the page header, detail and second lines, the totals with
// their date subtotals and gap, the page break, the selection, the export.
#include <gtest/gtest.h>

#include <string>

#include "tests/payables_listings/listing_fixture.h"

namespace qvmap06::testing {
namespace {

using qv::payables::testing::TitleSpec;
using qv::payables::testing::kTitleFile;

// The date is the report_date that List puts in the run, so the expected text does not depend on
// the day the test runs.
const std::string kPageLine =
    "Pagina:    1 - Data: 15/03/2024 - Powered by Quorvane Engenharia de Software";
const std::string kHeadings = " LANCTO  EMISSAO   VENCTO    PAGTO HISTORICO" + std::string(20, ' ') +
                              "  DOCUMENTO       CADASTRO   " + std::string(20, ' ') + "  VALOR TITULO  SIT";

// The two line feeds after the headings leave one blank line before the first detail line.
std::string Header(const std::string& page_line = kPageLine) {
  return Adv(page_line) + Adv(Dashes()) + Adv(kHeadings, 2);
}

// Callers pass the figures already padded to 18 characters. The balance carries no sign, its side
// being in the letter: 100,00 against 30,00 gives 70,00 D, and a zero balance takes C.
std::string Running(const char* debits, const char* credits, const char* balance, char letter) {
  return std::string("ACUMULADO | DEBITOS: ") + debits + " - CREDITOS: " + credits + " - SALDO: " + balance +
         " " + letter;
}

std::string Footer(const std::string& running) { return Adv(Dashes()) + Adv(running) + Adv(Dashes()); }

class ListingByPostingTest : public ::testing::Test {
 protected:
  // The first title finds all its names in the registers, the second has a supplier they lack, and
  // the third has no amount and a blank nature. The first is due on 20240401 by default and the
  // others on 20240402, which makes two groups for the date subtotals.
  void SetUp() override {
    home_.PutRegisters();
    TitleSpec a = FirstTitle();
    TitleSpec b;
    b.number = "000002";
    b.supplier = "000060";  // not on file
    b.amount = 3000;
    b.cost_centre1 = "0000000300";
    b.due = "20240402";
    TitleSpec c;
    c.number = "000003";
    c.amount = 0;
    c.due = "20240402";
    home_.Put(kTitleFile, {T(a), T(b, 'C'), T(c, ' ')});
  }
  ListingHome home_;
};

// The register holds OFICINA CENTRAL DE MANUTENCAO; the second line has room for only the start of
// that name.
const std::string kRef300 = "           300 OFICINA CENTRAL";

const std::string kLine1 = Cols({{0, "      1"}, {8, "01/03/24"}, {17, "01/04/24"}, {26, "00/00/00"},
                                 {35, "COMBUSTIVEL"}, {66, "NF100"}, {82, "FORNECEDOR UM"},
                                 {113, "        100,00"}, {128, "D"}, {130, "A"}});
const std::string kSecond1 = Cols({{0, "FILIAL NORTE"}, {31, kRef300}});
// The supplier is not on file, so the name's column stays blank and the title is listed all the
// same.
const std::string kLine2 = Cols({{0, "      2"}, {8, "01/03/24"}, {17, "02/04/24"}, {26, "00/00/00"},
                                 {113, "         30,00"}, {128, "C"}, {130, "A"}});
// With no link text ahead of it, the cost centre moves from column 31 to column 0.
const std::string kSecond2 = Cols({{0, kRef300}});
// A blank nature prints no letter at column 128, and the zero amount leaves the totals as they
// were.
const std::string kLine3 = Cols({{0, "      3"}, {8, "01/03/24"}, {17, "02/04/24"}, {26, "00/00/00"},
                                 {113, "          0,00"}, {130, "A"}});

TEST_F(ListingByPostingTest, EveryTitleWithItsSecondLineAndTheRunningTotals) {
  const std::string want = Header() + Adv(kLine1) + Adv(kSecond1) + Adv(kLine2) + Adv(kSecond2) + Adv(kLine3) +
                           Footer(Running("            100,00", "             30,00", "             70,00", 'D'));
  EXPECT_EQ(home_.List(All('1', '1')), want);
}

// The range is empty, but its start 000001 is a key on file, so positioning succeeds and the
// listing runs: it prints the header and zero totals.
TEST_F(ListingByPostingTest, NoTitleGivesTheHeaderAndZeroTotals) {
  ReportOptions o = All('1', '1');
  o.number_from = "000001";
  o.number_to = "000000";
  o.include_open = '0';
  const std::string zero = "              0,00";
  EXPECT_EQ(home_.List(o), Header() + Footer(Running(zero.c_str(), zero.c_str(), zero.c_str(), 'C')));
}

TEST_F(ListingByPostingTest, AStartPastEveryKeyListsNothing) {
  ReportOptions o = All('1', '1');
  // The last key is 000003, so PositionTitles finds no start and List never calls the listing; not
  // even a header is printed.
  o.number_from = "000004";
  EXPECT_EQ(home_.List(o), "");
}

TEST_F(ListingByPostingTest, AReportTitleStandsUnderThePageHeader) {
  ReportOptions o = All('1', '1');
  o.report_title = "CONTAS DE MARCO";
  // The option is kept at its full 80 characters, as All sets it; the printed line loses the
  // trailing blanks.
  o.report_title.resize(80, ' ');
  o.number_to = "000001";
  const std::string want = Adv(kPageLine) + Adv(Dashes()) + Adv("CONTAS DE MARCO", 2) + Adv(kHeadings, 2) +
                           Adv(kLine1) + Adv(kSecond1) +
                           Footer(Running("            100,00", "              0,00", "            100,00", 'D'));
  EXPECT_EQ(home_.List(o), want);
}

// Order 4 breaks at each due date. The first group is 100,00 D; the second holds titles 2 and 3,
// 30,00 and 0,00, so its balance is 30,00 C while the running balance goes from 100,00 to 70,00 D.
// The last group's block ends the listing, with no further footer.
TEST_F(ListingByPostingTest, DateSubtotalsAtEachDueDateWithTheirGap) {
  ReportOptions o = All('1', '4');
  o.date_subtotals = true;
  o.subtotal_gap = 3;
  const std::string zero = "              0,00";
  auto group = [](const char* d, const char* c, const char* b, char letter) {
    return std::string(12, ' ') + "DEBITOS: " + d + " - CREDITOS: " + c + " - SALDO: " + b + " " + letter;
  };
  // The gap of 3 is an empty line with three line feeds, printed ahead of the dashes of each
  // subtotal.
  const std::string gap = Adv("", 3);
  const std::string want =
      Header() + Adv(kLine1) + Adv(kSecond1) + gap + Adv(Dashes()) +
      Adv(group("            100,00", zero.c_str(), "            100,00", 'D')) +
      Adv(Running("            100,00", zero.c_str(), "            100,00", 'D')) + Adv(Dashes()) + Adv(kLine2) +
      Adv(kSecond2) + Adv(kLine3) + gap + Adv(Dashes()) +
      Adv(group(zero.c_str(), "             30,00", "             30,00", 'C')) +
      Adv(Running("            100,00", "             30,00", "             70,00", 'D')) + Adv(Dashes());
  EXPECT_EQ(home_.List(o), want);
}

TEST_F(ListingByPostingTest, TheLinkSelectionKeepsOnlyTheSelectedCodes) {
  ReportOptions o = All('1', '1');
  // The code switches the selection on; the codes to keep come from the work file that List fills
  // with its second argument. Only the first title has link 0007.
  o.selection_code = "0001";
  EXPECT_EQ(home_.List(o, {"0007"}),
            Header() + Adv(kLine1) + Adv(kSecond1) +
                Footer(Running("            100,00", "              0,00", "            100,00", 'D')));
  // Selection switched on by the second item alone, nothing selected.
  o.selection_code = "0000";
  o.selection_item = "0007";
  const std::string zero = "              0,00";
  // This call writes an empty work file, so even the title linked to 0007 drops out: the item
  // switches the selection on but selects nothing.
  EXPECT_EQ(home_.List(o), Header() + Footer(Running(zero.c_str(), zero.c_str(), zero.c_str(), 'C')));
}

// A page takes 24 of these one-line titles. The totals at its foot are carried on, not restarted:
// 24,00 on the first page and 25,00 on the second.
TEST(ListingByPostingPages, TheTwentyFifthTitleStartsTheSecondPage) {
  ListingHome home;
  std::vector<std::string> titles;
  std::string lines;
  for (int n = 1; n <= 25; ++n) {
    TitleSpec s;
    s.number = std::string(6 - std::to_string(n).size(), '0') + std::to_string(n);
    s.amount = 100;
    titles.push_back(T(s));
    // The last title is stored, but its line is left out here because it belongs after the second
    // page's header.
    if (n == 25) break;
    lines += Adv(Cols({{0, std::string(7 - std::to_string(n).size(), ' ') + std::to_string(n)},
                       {8, "01/03/24"}, {17, "01/04/24"}, {26, "00/00/00"}, {113, "          1,00"},
                       {128, "D"}, {130, "A"}}));
  }
  home.Put(kTitleFile, titles);
  const std::string zero = "              0,00";
  const std::string want =
      Header() + lines + Footer(Running("             24,00", zero.c_str(), "             24,00", 'D')) +
      Adv("", -1) + Header("Pagina:    2 - Data: 15/03/2024 - Powered by Quorvane Engenharia de Software") +
      Adv(Cols({{0, "     25"}, {8, "01/03/24"}, {17, "01/04/24"}, {26, "00/00/00"}, {113, "          1,00"},
                {128, "D"}, {130, "A"}})) +
      Footer(Running("             25,00", zero.c_str(), "             25,00", 'D'));
  EXPECT_EQ(home.List(All('1', '1')), want);
}

}  // namespace
}  // namespace qvmap06::testing
