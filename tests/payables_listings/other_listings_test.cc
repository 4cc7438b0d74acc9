// The detailed, supplier, cost-centre and forecast listings on the spool,
// byte for byte, on one small fixture, and each with no title at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/payables_listings/listing_fixture.h"

namespace qvmap06::testing {
namespace {

using qv::payables::testing::kTitleFile;
using qv::payables::testing::CostCentre;
using qv::payables::testing::TitleSpec;

// Works both ways: resize fills a short text with blanks and would cut one longer than n, so n
// must be at least the text's own length for the text to survive.
std::string Pad(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

// The run date is part of the compared bytes, so these tests hold only while a listing sees
// 15/03/2024 as its date.
const std::string kPage1 = "Pagina:    1 - Data: 15/03/2024 - Powered by Quorvane Engenharia de Software";
const std::string kPage2 = "Pagina:    2 - Data: 15/03/2024 - Powered by Quorvane Engenharia de Software";
// Zero in the 18-column form of the totals. The credits of the detailed listing use a narrower
// field, which is why that zero is written out in full where it is expected.
const std::string kZero = "              0,00";

class OtherListings : public ::testing::Test {
 protected:
  // The registers go in before the titles, and each test then reads the same three: an open debit
  // of 100,00, an open credit of 30,00 and a paid debit of 20,00. Amounts are held in cents, so
  // 6000 prints as 60,00.
  void SetUp() override {
    home_.PutRegisters();
    TitleSpec a = FirstTitle();  // with a second cost centre in slot 3
    // The shares 60,00 and 40,00 add up to the title's 100,00. Slot 2 stays empty, so a listing
    // has to step over a gap and still reach slot 3.
    a.share1 = 6000;
    a.cost_centre3 = "0000000400";
    a.share3 = 4000;
    TitleSpec b;  // supplier 60 not on file, 30,00 credit, due a day later
    b.number = "000002";
    b.supplier = "000060";
    b.amount = 3000;
    b.due = "20240402";
    b.cost_centre1 = "0000000300";
    b.share1 = 3000;
    // Centre 300 stands in slots 1 and 3 with different shares. The detailed listing shows both,
    // 30,00 and 10,00; the cost-centre listing shows the title once under 300, with the 30,00 of
    // slot 1.
    b.cost_centre3 = "0000000300";
    b.share3 = 1000;
    TitleSpec c;  // supplier 50 again, paid
    c.number = "000003";
    c.supplier = "000050";
    c.amount = 2000;
    c.payment = "20240310";
    c.paid = 2000;
    c.status = 'P';
    // The nature is not part of TitleSpec, so T sets it: the second title becomes a credit and the
    // other two keep the default debit.
    home_.Put(kTitleFile, {T(a), T(b, 'C'), T(c)});
  }
  ListingHome home_;
};

TEST_F(OtherListings, DetailedListingBlocksReferencesAndTotals) {
  const std::string dashes = Dashes(81);
  // The opening empty line is the report title, blank here. A block closes with dashes and two
  // advances, and a slot without a centre gives no REFERENCIA line, so title 3 has none. Texts not
  // found leave their label at the end of the line, since Adv drops trailing blanks. Totals:
  // debits 100,00 + 20,00 = 120,00, less credits of 30,00, leaves 90,00 D.
  const std::string want =
      Adv("") +
      Adv("SEQUENCIA:       1 - DOCUMENTO: NF100") +
      Adv("EMISSAO: 01/03/24 - VENCIMENTO: 01/04/24 - VALOR:         100,00 D") +
      Adv("PAGAMENTO: 00/00/00 - VALOR:           0,00 - SIT.: A - HIST.: COMBUSTIVEL") +
      Adv("CADASTRO:      50  " + Pad("FORNECEDOR UM", 40) + " - EMPRESA: FILIAL NORTE") +
      Adv("REFERENCIA 1:            300 OFICINA CENTRAL DE MANUTENCAO  VALOR:          60,00") +
      Adv("REFERENCIA 3:            400 " + Pad("PATIO", 30) + " VALOR:          40,00") + Adv(dashes, 2) +
      Adv("SEQUENCIA:       2 - DOCUMENTO:") +
      Adv("EMISSAO: 01/03/24 - VENCIMENTO: 02/04/24 - VALOR:          30,00 C") +
      Adv("PAGAMENTO: 00/00/00 - VALOR:           0,00 - SIT.: A - HIST.:") +
      Adv("CADASTRO:      60  " + std::string(40, ' ') + " - EMPRESA:") +
      Adv("REFERENCIA 1:            300 OFICINA CENTRAL DE MANUTENCAO  VALOR:          30,00") +
      Adv("REFERENCIA 3:            300 OFICINA CENTRAL DE MANUTENCAO  VALOR:          10,00") + Adv(dashes, 2) +
      Adv("SEQUENCIA:       3 - DOCUMENTO:") +
      Adv("EMISSAO: 01/03/24 - VENCIMENTO: 01/04/24 - VALOR:          20,00 D") +
      Adv("PAGAMENTO: 10/03/24 - VALOR:          20,00 - SIT.: P - HIST.:") +
      Adv("CADASTRO:      50  " + Pad("FORNECEDOR UM", 40) + " - EMPRESA:") + Adv(dashes, 2) +
      Adv("DEBITOS:            120,00 CREDITOS:         30,00 SALDO:             90,00 D") + Adv(dashes);
  EXPECT_EQ(home_.List(All('2', '1')), want);
}

TEST_F(OtherListings, SupplierListingRaisesThePageAtEverySupplier) {
  const std::string headings = " LANCTO   VENCTO  EMISSAO HISTORICO" + std::string(20, ' ') +
                               "  DOCUMENTO           VALOR TITULO    SIT";
  // Titles 1 and 3 of supplier 50 come before title 2 of supplier 60. The change of supplier
  // raises the page number and repeats the header after an ordinary line advance, with no page
  // advance in the bytes. Supplier 60 is not on file, so its page has no CADASTRO line.
  const std::string want =
      Adv(kPage1) + Adv(Dashes()) + Adv("CADASTRO:      50 FORNECEDOR UM") + Adv(headings, 2) +
      Adv("      1 01/04/24 01/03/24 COMBUSTIVEL                    NF100             "
          "        100,00 D   A") +
      Adv("      3 01/04/24 01/03/24 " + std::string(30, ' ') + " " + std::string(8, ' ') + " " +
          std::string(6, ' ') + "   " + "         20,00 D   P") +
      Adv(kPage2) + Adv(Dashes()) + Adv(headings, 2) +
      Adv("      2 02/04/24 01/03/24 " + std::string(30, ' ') + " " + std::string(8, ' ') + " " +
          std::string(6, ' ') + "   " + "         30,00 C   A");
  // Ordering 5 is asked for, yet the expected lines run by supplier: kind 3 needs the titles of
  // one supplier side by side to group them.
  EXPECT_EQ(home_.List(All('3', '5')), want);
}

TEST_F(OtherListings, CostCentreListingTheAllocatedAmountsOncePerCentre) {
  const std::string headings = " LANCTO  EMISSAO   VENCTO    PAGTO HISTORICO" + std::string(20, ' ') +
                               "  DOCUMENTO       CADASTRO   " + std::string(20, ' ') + "  VALOR TITULO  SIT";
  // Centre 400 takes no postings: neither it nor its share is listed.
  const std::string want =
      Adv(kPage1) + Adv(Dashes()) + Adv(headings, 2) + Adv("----->            300 OFICINA CENTRAL") +
      Adv(Cols({{0, "      1"}, {8, "01/03/24"}, {17, "01/04/24"}, {26, "00/00/00"}, {35, "COMBUSTIVEL"},
                {66, "NF100"}, {82, "FORNECEDOR UM"}, {113, "         60,00"}, {128, "D"}, {130, "A"}})) +
      Adv(Cols({{0, "      2"}, {8, "01/03/24"}, {17, "02/04/24"}, {26, "00/00/00"}, {113, "         30,00"},
                {128, "C"}, {130, "A"}})) +
      Adv(Dashes()) +
      Adv("ACUMULADO | DEBITOS:              60,00 - CREDITOS:              30,00 - SALDO:              30,00 D") +
      Adv(Dashes());
  // Title 1 counts with its share of 60,00, not its 100,00, and title 3 names no centre, so it
  // adds nothing. The balance is therefore 60,00 - 30,00 = 30,00 D, unlike the 90,00 D of the
  // detailed listing.
  EXPECT_EQ(home_.List(All('4', '1')), want);
}

TEST(CostCentreListing, EveryCentreInCodeOrderWithItsTitles) {
  // The description read for each title must not move the pass over the
  // centres: the centre without titles and the one after it still come.
  ListingHome home;
  home.PutRegisters();
  // The centre without titles sits between two that have some, so a pass that stops or loses its
  // place there would miss OFICINA. It gets no heading of its own.
  home.Put(qv::payables::testing::kCostCentreFile,
           {CostCentre("1010101001", "COMPRAS"), CostCentre("1010101002", "SEM TITULOS"),
            CostCentre("1010101003", "OFICINA")});
  TitleSpec a = FirstTitle();
  a.amount = a.share1 = 5000;
  a.cost_centre1 = "1010101001";
  TitleSpec b = FirstTitle();
  // The second title differs from the first only in number, amount and centre; equal texts on both
  // lines show that the supplier and history are read anew for each centre's title.
  b.number = "000002";
  b.amount = b.share1 = 7000;
  b.cost_centre1 = "1010101003";
  home.Put(kTitleFile, {T(a), T(b)});
  const std::string headings = " LANCTO  EMISSAO   VENCTO    PAGTO HISTORICO" + std::string(20, ' ') +
                               "  DOCUMENTO       CADASTRO   " + std::string(20, ' ') + "  VALOR TITULO  SIT";
  auto line = [](const char* number, const char* amount) {
    return Adv(Cols({{0, number}, {8, "01/03/24"}, {17, "01/04/24"}, {26, "00/00/00"}, {35, "COMBUSTIVEL"},
                     {66, "NF100"}, {82, "FORNECEDOR UM"}, {113, amount}, {128, "D"}, {130, "A"}}));
  };
  // A code that fills its ten digits prints in groups, 1010101001 as 1.01.01.01.001, while
  // 0000000300 prints as a plain 300 with blanks in front. Both headings share one running total,
  // 50,00 + 70,00 = 120,00.
  const std::string want =
      Adv(kPage1) + Adv(Dashes()) + Adv(headings, 2) + Adv("-----> 1.01.01.01.001 COMPRAS") +
      line("      1", "         50,00") + Adv("-----> 1.01.01.01.003 OFICINA") + line("      2", "         70,00") +
      Adv(Dashes()) +
      Adv("ACUMULADO | DEBITOS:             120,00 - CREDITOS:               0,00 - SALDO:             120,00 D") +
      Adv(Dashes());
  EXPECT_EQ(home.List(All('4', '1')), want);
}

TEST(CostCentreListing, EachCentreListsItsTitlesInTheOrderingUpToItsBound) {
  // By due date up to 05/04: the second title allocates to both centres, the
  // third names centre 1 only with a zero share, the fourth is past the bound.
  ListingHome home;
  home.PutRegisters();
  home.Put(qv::payables::testing::kCostCentreFile,
           {CostCentre("0000000001", "COMPRAS"), CostCentre("0000000002", "OFICINA")});
  // The title amount is the sum of both shares, so title 2 is worth 25,00. Printing the amount in
  // place of the share would show up under both centres.
  auto title = [](const char* number, const char* due, const char* first, long long share1,
                  const char* second, long long share2) {
    TitleSpec s = FirstTitle();
    s.number = number;
    s.due = due;
    s.amount = share1 + share2;
    s.cost_centre1 = first;
    s.share1 = share1;
    s.cost_centre2 = second;
    s.share2 = share2;
    return T(s);
  };
  // The numbers run against the due dates on purpose: by due date the order is 2, 3, 1, 4. A
  // listing that kept to number order would put title 1 ahead of title 2 under centre 1.
  home.Put(kTitleFile, {title("000001", "20240405", "0000000001", 1000, "0000000000", 0),
                        title("000002", "20240401", "0000000002", 2000, "0000000001", 500),
                        title("000003", "20240403", "0000000002", 3000, "0000000001", 0),
                        title("000004", "20240410", "0000000001", 4000, "0000000000", 0)});
  ReportOptions o = All('4', '4');
  // The bound is inclusive: title 1, due exactly on 05/04, is kept, and title 4, due on 10/04, is
  // not.
  o.due_to = "20240405";
  const std::string headings = " LANCTO  EMISSAO   VENCTO    PAGTO HISTORICO" + std::string(20, ' ') +
                               "  DOCUMENTO       CADASTRO   " + std::string(20, ' ') + "  VALOR TITULO  SIT";
  auto line = [](const char* number, const char* due, const char* amount) {
    return Adv(Cols({{0, number}, {8, "01/03/24"}, {17, due}, {26, "00/00/00"}, {35, "COMBUSTIVEL"},
                     {66, "NF100"}, {82, "FORNECEDOR UM"}, {113, amount}, {128, "D"}, {130, "A"}}));
  };
  // Title 2 appears under both centres, 5,00 and 20,00, so the titles must be read from the start
  // again for the second centre even though the first pass ran to the bound. Title 3 has a zero
  // share in centre 1 and is listed under centre 2 alone. Total: 5,00 + 10,00 + 20,00 + 30,00 =
  // 65,00.
  const std::string want =
      Adv(kPage1) + Adv(Dashes()) + Adv(headings, 2) + Adv("----->              1 COMPRAS") +
      line("      2", "01/04/24", "          5,00") + line("      1", "05/04/24", "         10,00") +
      Adv("----->              2 OFICINA") + line("      2", "01/04/24", "         20,00") +
      line("      3", "03/04/24", "         30,00") + Adv(Dashes()) +
      Adv("ACUMULADO | DEBITOS:              65,00 - CREDITOS:               0,00 - SALDO:              65,00 D") +
      Adv(Dashes());
  EXPECT_EQ(home.List(o), want);
}

TEST_F(OtherListings, ForecastOneHeadingPerDueDate) {
  ReportOptions o = All('5', '1');
  o.use_title_amount = false;  // the unpaid titles have no amount: left out
  o.include_paid = '1';
  std::string want = Adv("Pagina:    1 - 15/03/2024 - Powered by Quorvane Engenharia de Software") +
                     Adv(std::string(32, ' ') + "P R E V I S A O") + Adv(Dashes(80)) +
                     Adv(std::string(35, ' ') + "01/04/2024") + Adv(Dashes(80)) +
                     Adv(Pad("FORNECEDOR UM", 22) + " " + std::string(20, ' ') + " " + std::string(20, ' ') +
                         "          20,00") +
                     Adv(Dashes(80));
  EXPECT_EQ(home_.List(o), want);
  // The same titles now count with their title amount, so the two open ones appear. Title 3 reads
  // 20,00 in both runs because it was paid in full.
  o.use_title_amount = true;
  // Titles 1 and 3 share the due date 01/04 and so one heading; title 2 opens the next. The centre
  // text is cut to 20 columns, giving OFICINA CENTRAL DE M, and the credit of 30,00 carries no
  // nature letter.
  want = Adv("Pagina:    1 - 15/03/2024 - Powered by Quorvane Engenharia de Software") +
         Adv(std::string(32, ' ') + "P R E V I S A O") + Adv(Dashes(80)) + Adv(std::string(35, ' ') + "01/04/2024") +
         Adv(Dashes(80)) +
         Adv(Pad("FORNECEDOR UM", 22) + " " + Pad("FILIAL NORTE", 20) + " " + "OFICINA CENTRAL DE M" +
             "         100,00") +
         Adv(Pad("FORNECEDOR UM", 22) + " " + std::string(20, ' ') + " " + std::string(20, ' ') +
             "          20,00") +
         Adv(Dashes(80)) + Adv(std::string(35, ' ') + "02/04/2024") + Adv(Dashes(80)) +
         Adv(std::string(22, ' ') + " " + std::string(20, ' ') + " " + "OFICINA CENTRAL DE M" +
             "          30,00") +
         Adv(Dashes(80));
  EXPECT_EQ(home_.List(o), want);
}

TEST_F(OtherListings, TheCostCentreListingIgnoresTheSelection) {
  ReportOptions o = All('4', '1');
  o.selection_code = "0001";
  // The selection is switched on by its code, and the one selected entry is 0009. The second run
  // has no selection at all, and both spools must be equal.
  const std::string with = home_.List(o, {"0009"});
  o.selection_code = "0000";
  EXPECT_EQ(with, home_.List(o));
  // Two equally empty spools would also compare equal, so this makes sure that title 2 was really
  // listed.
  EXPECT_NE(with.find("      2 01/03/24"), std::string::npos);
}

TEST(OtherListingsRegisters, RegistersThatDidNotOpenGiveBlankTexts) {
  ListingHome home;  // no person, history, link or cost-centre file at all
  // The title still names its supplier, history, link and centre, but there is no register to look
  // them up in.
  home.Put(kTitleFile, {T(FirstTitle())});
  const std::string spool = home.List(All('1', '1'));
  // The columns at 35 and 82, where the history and supplier texts would stand, are left blank,
  // while the title's own fields keep their places. A search is enough because the header is not
  // at issue, and the spool is shown if the line is not found.
  EXPECT_NE(spool.find(Adv(Cols({{0, "      1"}, {8, "01/03/24"}, {17, "01/04/24"}, {26, "00/00/00"},
                                  {66, "NF100"}, {113, "        100,00"}, {128, "D"}, {130, "A"}}))),
            std::string::npos)
      << spool;
}

TEST(OtherListingsEmpty, NoTitleAtAll) {
  ListingHome home;
  home.PutRegisters();
  const std::string headings = " LANCTO  EMISSAO   VENCTO    PAGTO HISTORICO" + std::string(20, ' ') +
                               "  DOCUMENTO       CADASTRO   " + std::string(20, ' ') + "  VALOR TITULO  SIT";
  // A zero balance carries the letter C in this running total but D in the detailed listing's
  // total further down.
  const std::string zero_running = "ACUMULADO | DEBITOS: " + kZero + " - CREDITOS: " + kZero + " - SALDO: " + kZero + " C";
  // No title file position: kinds 2, 3 and the forecast list nothing at all;
  // kind 4 still prints its header and zero totals.
  EXPECT_EQ(home.List(All('4', '1')),
            Adv(kPage1) + Adv(Dashes()) + Adv(headings, 2) + Adv(Dashes()) + Adv(zero_running) + Adv(Dashes()));
  // A title that no filter admits: each listing's empty form.
  TitleSpec s;
  s.amount = 100;
  home.Put(kTitleFile, {T(s)});
  ReportOptions o = All('2', '1');
  // The title is open, so this one flag shuts it out. The options are reused for the next two
  // kinds, and the flag stays off for them too.
  o.include_open = '0';
  EXPECT_EQ(home.List(o), Adv("") + Adv("DEBITOS:" + kZero + " CREDITOS:          0,00 SALDO:" + kZero + " D") +
                              Adv(Dashes(81)));
  // The kind is changed directly on the options, so the ordering that goes with it has to be set
  // by hand: 2 for kind 3, 4 for kind 5.
  o.kind = '3';
  o.order = '2';
  // The supplier header is written with the first title of a supplier, so with none admitted the
  // spool stays empty.
  EXPECT_EQ(home.List(o), "");
  o.kind = '5';
  o.order = '4';
  // The forecast writes its page header before it has a title and its closing dashes at the end,
  // but a date heading needs a title.
  EXPECT_EQ(home.List(o), Adv("Pagina:    1 - 15/03/2024 - Powered by Quorvane Engenharia de Software") +
                              Adv(std::string(32, ' ') + "P R E V I S A O") + Adv(Dashes(80)));
}

}  // namespace
}  // namespace qvmap06::testing
