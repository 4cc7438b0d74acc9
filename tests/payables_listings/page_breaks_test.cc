// The page limits of the listings, byte for byte: the detailed listing after
// 55 lines, the supplier listing and the forecast after 60, and the date
// subtotal of the listing by posting whose gap does not fit on the page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/payables_listings/listing_fixture.h"

namespace qvmap06::testing {
namespace {

using qv::payables::testing::kTitleFile;
using qv::payables::testing::TitleSpec;

// The zero-filled form that the title record holds. n may have at most six digits, because the
// fill length is computed as an unsigned difference.
std::string Number6(int n) {
  std::string s = std::to_string(n);
  return std::string(6 - s.size(), '0') + s;
}
// The blank-filled form that the listings print, one column wider than the stored number; n may
// have at most seven digits.
std::string Number7(int n) {
  std::string s = std::to_string(n);
  return std::string(7 - s.size(), ' ') + s;
}

// n titles of 1,00 each, supplier 000060 (not on file), due as given.
void PutTitles(ListingHome& home, int n, const std::string& due_after = "", int from = 0) {
  std::vector<std::string> titles;
  for (int i = 1; i <= n; ++i) {
    TitleSpec s;
    s.number = Number6(i);
    s.supplier = "000060";
    s.amount = 100;
    // With from at 0 all titles keep the default due date. PutTitles(home, 18, "20240402", 18)
    // moves just the last one.
    if (from > 0 && i >= from) s.due = due_after;
    titles.push_back(T(s));
  }
  home.Put(kTitleFile, titles);
}

std::string Page(int n) {
  // The blanks before the number are fixed, so this matches the heading for pages 1 to 9 only.
  return "Pagina:    " + std::to_string(n) + " - Data: 15/03/2024 - Powered by Quorvane Engenharia de Software";
}

TEST(PageBreaks, DetailedListingAfterFiftyFiveLines) {
  ListingHome home;
  PutTitles(home, 11);
  ReportOptions o = All('2', '1');
  o.report_title = "TITULOS";
  o.report_title.resize(80, ' ');
  // One block counts six lines: four of text with one advance each and the dashes with two.
  auto block = [](int n) {
    return Adv("SEQUENCIA: " + Number7(n) + " - DOCUMENTO:") +
           Adv("EMISSAO: 01/03/24 - VENCIMENTO: 01/04/24 - VALOR:           1,00 D") +
           Adv("PAGAMENTO: 00/00/00 - VALOR:           0,00 - SIT.: A - HIST.:") +
           Adv("CADASTRO:      60  " + std::string(40, ' ') + " - EMPRESA:") + Adv(Dashes(81), 2);
  };
  std::string want = Adv("TITULOS");
  // After nine blocks the count is 54, still within the limit, so the tenth block goes on the same
  // page. The limit is looked at between blocks, and a block is not split.
  for (int n = 1; n <= 10; ++n) want += block(n);  // 60 lines: past 55 after the tenth
  // The new page opens with the report title again, and the totals still cover all eleven titles,
  // not just those on the last page.
  want += Adv("", -1) + Adv("TITULOS") + block(11) +
          Adv("DEBITOS:             11,00 CREDITOS:          0,00 SALDO:             11,00 D") + Adv(Dashes(81));
  EXPECT_EQ(home.List(o), want);
}

TEST(PageBreaks, SupplierListingAfterSixtyLinesRepeatsItsHeader) {
  ListingHome home;
  PutTitles(home, 58);
  const std::string headings = " LANCTO   VENCTO  EMISSAO HISTORICO" + std::string(20, ' ') +
                               "  DOCUMENTO           VALOR TITULO    SIT";
  auto line = [](int n) {
    return Adv(Number7(n) + " 01/04/24 01/03/24 " + std::string(30, ' ') + " " + std::string(8, ' ') + " " +
               std::string(6, ' ') + "   " + "          1,00 D   A");
  };
  std::string want = Adv(Page(1)) + Adv(Dashes()) + Adv(headings, 2);
  // After 56 titles the count is 60, which is not past the limit, so the 57th still prints here.
  // One supplier throughout keeps a change of supplier from starting a page earlier.
  for (int n = 1; n <= 57; ++n) want += line(n);  // 4 + 57 = 61
  want += Adv("", -1) + Adv(Page(2)) + Adv(Dashes()) + Adv(headings, 2) + line(58);
  EXPECT_EQ(home.List(All('3', '1')), want);
}

TEST(PageBreaks, ForecastAfterSixtyLinesRepeatsTheDateHeading) {
  ListingHome home;
  PutTitles(home, 57);
  const std::string heading = Adv(Dashes(80)) + Adv(std::string(35, ' ') + "01/04/2024") + Adv(Dashes(80));
  auto page = [](int n) {
    return Adv("Pagina:    " + std::to_string(n) + " - 15/03/2024 - Powered by Quorvane Engenharia de Software") +
           Adv(std::string(32, ' ') + "P R E V I S A O");
  };
  // The three text columns and their separators take 64 columns and the amount 15, so 65 blanks
  // before the 14 characters of this literal end the line at column 79.
  const std::string line = Adv(std::string(65, ' ') + "          1,00");
  std::string want = page(1) + heading;
  for (int n = 1; n <= 56; ++n) want += line;  // 5 + 56 = 61
  // The dashes that close the group come before the page advance and are themselves the line that
  // carries it. The date heading is then repeated, although the due date has not changed.
  want += Adv(Dashes(80), -1) + page(2) + heading + line + Adv(Dashes(80));
  EXPECT_EQ(home.List(All('5', '1')), want);
}

TEST(PageBreaks, ADateSubtotalWhoseGapDoesNotFitStartsANewPage) {
  ListingHome home;
  PutTitles(home, 18, "20240402", 18);  // 17 titles due 01/04, the 18th 02/04
  ReportOptions o = All('1', '4');
  o.date_subtotals = true;
  o.subtotal_gap = 3;
  const std::string headings = " LANCTO  EMISSAO   VENCTO    PAGTO HISTORICO" + std::string(20, ' ') +
                               "  DOCUMENTO       CADASTRO   " + std::string(20, ' ') + "  VALOR TITULO  SIT";
  // The header counts four lines, as its headings are followed by two advances.
  auto header = [&](int n) { return Adv(Page(n)) + Adv(Dashes()) + Adv(headings, 2); };
  auto line = [](int n, const char* due) {
    return Adv(Cols({{0, Number7(n)}, {8, "01/03/24"}, {17, due}, {26, "00/00/00"}, {113, "          1,00"},
                     {128, "D"}, {130, "A"}}));
  };
  // The lead is 12 columns wide in both uses, blank for the date subtotal and ACUMULADO for the
  // running total, so the amounts line up.
  auto sums = [](const char* lead, const char* d, const char* b) {
    return Adv(std::string(lead) + "DEBITOS: " + d + " - CREDITOS:               0,00 - SALDO: " + b + " D");
  };
  std::string want = header(1);
  // The counter goes up by two for a title although the spool shows one advance: 17 titles give
  // 34.
  for (int n = 1; n <= 17; ++n) want += line(n, "01/04/24");  // line counter 4 + 34 = 38
  // 38 + 3 > 40: the rest of the page (12 lines) and a new page header.
  want += Adv("", 12) + header(2) + Adv(Dashes()) +
          sums("            ", "             17,00", "             17,00") +
          sums("ACUMULADO | ", "             17,00", "             17,00") + Adv(Dashes()) + line(18, "02/04/24") +
          Adv("", 3) + Adv(Dashes()) + sums("            ", "              1,00", "              1,00") +
          sums("ACUMULADO | ", "             18,00", "             18,00") + Adv(Dashes());
  EXPECT_EQ(home.List(o), want);
}

}  // namespace
}  // namespace qvmap06::testing
