// QVMANX1's reading of an NF-e into the invoice of the call: the rule table on
// the public documents and on small hand-made ones, byte for byte; the
// per-unit values, the unit-price rule, the item sums and the netting; the
// documents that are not imported.
#include "maintenance/invoice_import/invoice_reading.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "platform/sys/fields.h"
#include "platform/sys/files.h"

namespace {

using qvmanx1::InvoiceData;
using qvmanx1::ReadOutcome;
namespace h = qvmanx1::header;
namespace ir = qv::records::invoice_row;

// EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value. An
// unreadable file is thus reported here, while the caller goes on with whatever was read and meets
// its own check of the outcome.
std::string Fixture(const std::string& name) {
  std::string bytes;
  EXPECT_EQ(qv::sys::ReadHostFile(std::string(QV_NFE_FIXTURES) + "/" + name, &bytes), 0) << name;
  return bytes;
}

// Copies the raw bytes, so the leading zeros and trailing blanks of a field are part of what a
// test compares.
std::string Field(const char* rec, int offset, int width) {
  return std::string(qv::sys::GetBytes(rec, offset, width));
}

// The constructor does the parsing, so a test can keep the outcome and the filled invoice together
// in one const object. Row numbers start at 1.
struct Read {
  InvoiceData data;
  qvmanx1::ReadResult result;
  explicit Read(const std::string& xml) { result = qvmanx1::ReadInvoiceBytes(xml, &data); }
  std::string header(int offset, int width) const { return Field(data.header.data(), offset, width); }
  std::string row(int n, int offset, int width) const { return Field(data.row(n), offset, width); }
};

// An NF-e around the given ide, emit/dest and det parts, with totals.
std::string Nfe(const std::string& body, const std::string& totals = "<vNF>0</vNF>") {
  // The totals come after the body, so the items are met before the invoice's own sums. The Id is
  // the prefix NFe followed by the 44 digits of the access key.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
         "<infNFe versao=\"4.00\" Id=\"NFe35180834128745000152550010000476861118934859\">" +
         body + "<total><ICMSTot>" + totals + "</ICMSTot></total></infNFe></NFe>";
}

// Each item says nItem 1, even when a test joins several of them: the rows are filled in the order
// of the det elements, not by this number.
std::string Item(const std::string& prod, const std::string& imposto = "") {
  return "<det nItem=\"1\"><prod>" + prod + "</prod><imposto>" + imposto + "</imposto></det>";
}

const char kFortyOne[] = "35180834128745000152550010000476861118934859-nfe.xml";

TEST(InvoiceReading, FortyOneItemsHeaderFirstRowAndBlocks) {
  const Read r(Fixture(kFortyOne));
  ASSERT_EQ(r.result.outcome, ReadOutcome::kRead);
  EXPECT_EQ(r.data.RowsInUse(), 41);
  EXPECT_EQ(r.header(h::kIssueDate, 8), "17082018");  // from dhEmi: there is no dEmi
  EXPECT_EQ(r.header(h::kNumber, 8), "00047686");
  EXPECT_EQ(r.header(h::kIssuerId, 14), "34128745000152");
  EXPECT_EQ(r.header(h::kIssuerName, 50), std::string("ALIMENTOS LTDA.") + std::string(35, ' '));
  EXPECT_EQ(r.header(h::kIssuerPhone, 15), "551912345678   ");
  EXPECT_EQ(r.header(h::kIssuerIe, 18), "803879214167      ");
  EXPECT_EQ(r.header(h::kAccessKey, 44), "35180834128745000152550010000476861118934859");

  // Row 1 field by field: 36 units at 12.84, value 462.24, discount 46.22,
  // ICMS70 (its substitution values not taken: the situation code stays
  // "00"), PIS and COFINS.
  std::string want(382, '0');
  // Replaces as many bytes as the text has, so want keeps its 382 bytes. A text wider than its
  // field would overwrite the start of the next one.
  auto put = [&](int at, const std::string& v) { want.replace(at, v.size(), v); };
  put(ir::kEan, "7997846900945");
  // This field starts as blanks, unlike the numeric fields, whose empty state is zeros. The
  // document itself supplies no register code.
  put(ir::kRegisterCode, std::string(20, ' '));
  put(ir::kSupplierCode, "2094                ");
  put(ir::kDescription, "GRANOLA TRADICIONAL 800G" + std::string(26, ' '));
  put(ir::kUnit, "UN   ");
  // Quantity, unit price and product value have three decimals: 36 is stored as 000036000, 12.84
  // as 000012840 and 462.24 as 000462240.
  put(ir::kQuantity, "000036000");
  put(ir::kUnitPrice, "000012840");
  put(ir::kProductValue, "000462240");
  put(ir::kIcmsBase, "000277360");
  // Percentages here have two decimals in five digits, so 33.33 is 03333 and 18 is 01800.
  put(ir::kIcmsBaseReduction, "03333");
  put(ir::kIcmsRate, "01800");
  // The quotient 1.38666... is cut at the third decimal, not rounded, which would give 1387. The
  // COFINS value (0.34666... to 346) and the discount (1.28388... to 1283) are cut in the same
  // way.
  put(ir::kIcmsPerUnit, "000001386");   // 49.92 / 36
  put(ir::kStMargin, "071350");
  put(ir::kPisBase, "00041602");
  put(ir::kPisRate, "00065");
  put(ir::kPisPerUnit, "000000075");    // 2.70 / 36
  put(ir::kCofinsBase, "00041602");
  put(ir::kCofinsRate, "00300");
  put(ir::kCofinsPerUnit, "000000346");  // 12.48 / 36
  put(ir::kDiscountPerUnit, "000001283");  // 46.22 / 36
  // The numbers keep the document's own spelling, so the quantity shows four decimals although its
  // field in the row holds three. Two blanks separate the first parts, and four stand before the
  // value.
  std::string line = "7997846900945  GRANOLA TRADICIONAL 800G  36.0000    462.24";
  line.resize(90, ' ');
  put(ir::kItemTextLine, line);
  put(ir::kImportMark, "1");
  // Comparing the whole row also proves that the fields not listed above, such as the IPI base,
  // still hold their initial zeros.
  EXPECT_EQ(std::string(r.data.row(1), 382), want);

  EXPECT_EQ(r.row(4, ir::kDescription, 25), "GRANOLA BANANA & MEL 800G");  // &amp; decoded
  // The row after the last item keeps a blank description. The item grid depends on this, because
  // it ends its fill at the first blank one.
  EXPECT_EQ(r.row(42, ir::kDescription, 50), std::string(50, ' '));

  std::string totals = std::string(r.data.totals.data(), 112);
  // Money in this block has two decimals: 3251.92 becomes 325192, filled with zeros to 11 digits
  // and followed by five blanks.
  EXPECT_EQ(totals.substr(0, 11), "00000325192");
  EXPECT_EQ(totals.substr(11, 5), "     ");
  EXPECT_EQ(totals.substr(16, 32), "00000000000000000000000000000000");  // freight .. items' other
  EXPECT_EQ(totals.substr(56, 8), "00012689");   // the items' discounts
  EXPECT_EQ(totals.substr(48, 8), "00000000");   // 126.89 netted against them
  EXPECT_EQ(totals.substr(96, 14), "34128745000152");
  // The block is a head of 32 bytes and nine sums of 16 bytes, each made of 11 digits and 5
  // blanks: 32 + 9 x 16 = 176.
  std::string tax(r.data.tax.data(), 176);
  EXPECT_EQ(tax.substr(0, 32), "000000  803879214167            ");
  const char* sums[] = {"00000197879", "00000035356", "00000243848", "00000026358", "00000311523",
                        "00000000000", "00000000000", "00000001540", "00000007113"};
  for (int k = 0; k < 9; ++k) {
    EXPECT_EQ(tax.substr(32 + 16 * k, 11), sums[k]) << k;
    EXPECT_EQ(tax.substr(43 + 16 * k, 5), "     ") << k;
  }
}

TEST(InvoiceReading, LayoutDoesNotMatter) {
  // The same document one element per line, on one line, and indented by
  // other means: the same invoice, byte for byte.
  const std::string original = Fixture(kFortyOne);
  // Only white space between two tags is removed; blanks inside a text, such as a description,
  // stay and must still match.
  const std::string one_line = std::regex_replace(original, std::regex(">\\s+<"), "><");
  // An empty element written as a start and an end tag would be split as well, so a text of
  // nothing but a line break has to count as no text.
  const std::string per_line = std::regex_replace(one_line, std::regex("><"), ">\n<");
  const std::string tabbed = std::regex_replace(per_line, std::regex("\n"), "\r\n\t\t");
  const Read a(original);
  for (const std::string* x : {&one_line, &per_line, &tabbed}) {
    const Read b(*x);
    ASSERT_EQ(b.result.outcome, ReadOutcome::kRead);
    EXPECT_EQ(a.data.header, b.data.header);
    EXPECT_TRUE(a.data.items == b.data.items);
    EXPECT_EQ(a.data.totals, b.data.totals);
    EXPECT_EQ(a.data.tax, b.data.tax);
  }
}

TEST(InvoiceReading, ImportTaxGroupOverwritesTheIpiBase) {
  const Read r(Fixture("42210775277525000178550030000266631762885493-procNFe.xml"));
  ASSERT_EQ(r.result.outcome, ReadOutcome::kRead);
  EXPECT_EQ(r.data.RowsInUse(), 3);
  // II after IPI leaves the tax group at IPI: its vBC is the item's IPI base.
  EXPECT_EQ(r.row(1, ir::kIpiBase, 8), "03902185");
  // A text that is not a number leaves the numeric field at zeros, while the item line checked
  // next shows it as written.
  EXPECT_EQ(r.row(1, ir::kEan, 13), "0000000000000");  // "SEM GTIN"
  EXPECT_EQ(r.row(1, ir::kItemTextLine, 10), "SEM GTIN  ");
}

TEST(InvoiceReading, ReferencedInvoicesAreNotTheIssuer) {
  const Read r(Fixture("nfe_reforma_tributaria.xml"));
  ASSERT_EQ(r.result.outcome, ReadOutcome::kRead);
  // A referenced invoice can carry a CNPJ of its own before the emit group. Taking the first CNPJ
  // of the document would put the wrong issuer here.
  EXPECT_EQ(r.header(h::kIssuerId, 14), "00127786000102");
  EXPECT_EQ(r.data.RowsInUse(), 1);
}

TEST(InvoiceReading, AnIdWithoutThePrefixStillReads) {
  const Read r(Fixture("NFe35200159594315000157550010000000012062777161.xml"));
  ASSERT_EQ(r.result.outcome, ReadOutcome::kRead);
  // Without the prefix the key is left wholly blank rather than filled in part, and the reading
  // goes on. The number checked below does not need the key, since it comes from nNF.
  EXPECT_EQ(r.header(h::kAccessKey, 44), std::string(44, ' '));
  EXPECT_EQ(r.data.RowsInUse(), 1);
  EXPECT_NE(r.header(h::kNumber, 8), "00000000");
}

TEST(InvoiceReading, EveryFixtureReads) {
  for (const char* f : {"26180875335849000115550010000016871192213331-nfe.xml",
                        "35180834128745000152550010000476491552806942-nfe.xml"}) {
    const Read r(Fixture(f));
    EXPECT_EQ(r.result.outcome, ReadOutcome::kRead) << f;
    EXPECT_GT(r.data.RowsInUse(), 0) << f;
    // Zeros would mean that neither dEmi nor dhEmi had supplied a date.
    EXPECT_NE(r.header(h::kIssueDate, 8), "00000000") << f;
  }
}

TEST(InvoiceReading, DocumentsThatAreNotImportedLeaveTheInitialInvoice) {
  // The two lists stand on either side of the limit: 401 items must be refused and exactly 400
  // must be read.
  std::string items;
  for (int n = 0; n < 401; ++n) items += Item("<cProd>X</cProd><xProd>P</xProd><qCom>1</qCom>");
  std::string four_hundred;
  for (int n = 0; n < 400; ++n) four_hundred += Item("<cProd>X</cProd><xProd>P</xProd>");
  const std::string fortyone = Fixture(kFortyOne);
  struct Case { const char* what; std::string xml; ReadOutcome outcome; };
  const Case cases[] = {
      {"truncated", fortyone.substr(0, fortyone.size() / 2), ReadOutcome::kInvalidXml},
      {"doctype", "<!DOCTYPE NFe [<!ENTITY a \"x\">]>" + Nfe(Item("<xProd>&a;</xProd>")),
       ReadOutcome::kInvalidXml},
      {"a CT-e", Fixture("43171099999999999999570010000024631000000106-cte.xml"), ReadOutcome::kNotNfe},
      {"401 items", Nfe(items, "<vNF>401.00</vNF>"), ReadOutcome::kTooManyItems},
  };
  // A default-built invoice is the reference. After a refusal the four blocks must equal it, so
  // nothing met before the refusal, such as the first 400 of 401 items, may be left for a caller
  // to use.
  const InvoiceData initial;
  for (const Case& c : cases) {
    const Read r(c.xml);
    EXPECT_EQ(r.result.outcome, c.outcome) << c.what;
    EXPECT_EQ(r.data.header, initial.header) << c.what;
    EXPECT_TRUE(r.data.items == initial.items) << c.what;
    EXPECT_EQ(r.data.totals, initial.totals) << c.what;
    EXPECT_EQ(r.data.tax, initial.tax) << c.what;
  }
  const Read full(Nfe(four_hundred, "<vNF>400.00</vNF>"));
  EXPECT_EQ(full.result.outcome, ReadOutcome::kRead);
  EXPECT_EQ(full.data.RowsInUse(), 400);
  EXPECT_EQ(Field(full.data.totals.data(), 0, 11), "00000040000");
  EXPECT_EQ(qvmanx1::OutcomeText(ReadOutcome::kTooManyItems), "NF-e com mais de 400 itens");
}

TEST(InvoiceReading, PerUnitValuesAndItemSums) {
  // One item of quantity 3 with charges of its own, under invoice totals that differ from them.
  // This separates three things: the division by the quantity, the sums over the items and the
  // netting of the invoice's charges.
  const Read r(Nfe(Item("<xProd>a</xProd><qCom>3</qCom><vUnCom>1</vUnCom><vProd>3</vProd>"
                        "<vOutro>10.00</vOutro><vDesc>1.005</vDesc><vFrete>9</vFrete>",
                        "<ICMS><ICMS00><vBC>3</vBC><vICMS>18.000</vICMS></ICMS00></ICMS>"),
                   "<vOutro>15.00</vOutro><vDesc>0.50</vDesc><vFrete>2.5</vFrete>"));
  ASSERT_EQ(r.result.outcome, ReadOutcome::kRead);
  // 10.00 / 3 is cut to 3.33. Other charges per unit have two decimals, while the discount and the
  // ICMS per unit have three.
  EXPECT_EQ(r.row(1, ir::kOtherPerUnit, 8), "00000333");
  // 1.005 / 3 = 0.335, so the division uses the third decimal. Cutting the discount to 1.00 first,
  // as the item sum further down does, would give 0.333.
  EXPECT_EQ(r.row(1, ir::kDiscountPerUnit, 9), "000000335");
  EXPECT_EQ(r.row(1, ir::kIcmsPerUnit, 9), "000006000");
  const std::string t(r.data.totals.data(), 112);
  EXPECT_EQ(t.substr(16, 8), "00000250");  // the item's own vFrete is not taken
  EXPECT_EQ(t.substr(40, 8), "00001000");  // items' other charges 10.00
  EXPECT_EQ(t.substr(56, 8), "00000100");  // items' discounts 1.00: third decimal dropped
  EXPECT_EQ(t.substr(32, 8), "00000500");  // 15.00 less 10.00
  EXPECT_EQ(t.substr(48, 8), "00000050");  // 0.50 smaller than 1.00: stays
}

TEST(InvoiceReading, UnitPriceRule) {
  struct Case { const char* prod; const char* price; const char* value; };
  // The first case keeps the price cut to 3.333 and gives 3 x 3.333 = 9.999, not vProd. In the
  // second, 3 x 3.34 = 10.02 exceeds vProd 10.00, so the value is vProd and the price 10.00 / 3. A
  // zero vProd does not count: 4 x 2.50 stands. Without vUnCom both fields are zero, even though
  // vProd is there.
  const Case cases[] = {
      {"<qCom>3</qCom><vUnCom>3.3333333333</vUnCom><vProd>10.00</vProd>", "000003333", "000009999"},
      {"<qCom>3</qCom><vUnCom>3.34</vUnCom><vProd>10.00</vProd>", "000003333", "000010000"},
      {"<qCom>4</qCom><vUnCom>2.50</vUnCom><vProd>0.00</vProd>", "000002500", "000010000"},
      {"<qCom>4</qCom><vProd>10.00</vProd>", "000000000", "000000000"},  // no vUnCom
      {"<vUnCom>2.50</vUnCom><vProd>7.00</vProd>", "000002500", "000007000"},  // no quantity
  };
  for (const Case& c : cases) {
    const Read r(Nfe(Item(std::string("<xProd>a</xProd>") + c.prod)));
    EXPECT_EQ(r.row(1, ir::kUnitPrice, 9), c.price) << c.prod;
    EXPECT_EQ(r.row(1, ir::kProductValue, 9), c.value) << c.prod;
  }
}

TEST(InvoiceReading, NettingTheInvoiceCharges) {
  struct Case { const char* invoice; const char* items; const char* netted; };
  // Equal amounts net to zero, and 15.00 less 10.00 leaves 5.00. An invoice amount of 8.00 is
  // smaller than the items' 10.00, so it is left as it is and cannot become negative.
  const Case cases[] = {{"00001000", "00001000", "00000000"},
                        {"00001500", "00001000", "00000500"},
                        {"00000800", "00001000", "00000800"}};
  for (const Case& c : cases) {
    char t[112];
    qv::records::InitialInvoiceTotalsBlock(t);
    // The same pair of amounts goes in twice: other charges at 32 (invoice) and 40 (items),
    // discounts at 48 and 56. Both must follow one rule, and the result replaces the invoice's
    // amount in place.
    std::memcpy(t + 32, c.invoice, 8);
    std::memcpy(t + 40, c.items, 8);
    std::memcpy(t + 48, c.invoice, 8);
    std::memcpy(t + 56, c.items, 8);
    qvmanx1::NetInvoiceCharges(t);
    EXPECT_EQ(Field(t, 32, 8), c.netted);
    EXPECT_EQ(Field(t, 48, 8), c.netted);
  }
}

TEST(InvoiceReading, TheDocumentsOwnValuesWin) {
  // The references carry a CNPJ, a CPF, an IE and an nNF that come after the invoice's own number
  // but before the issuer, so values taken by element name alone would be mixed up.
  const std::string ide =
      "<ide><nNF>123456789</nNF><dhEmi>2024-03-05T10:00:00-03:00</dhEmi>"
      "<NFref><refNF><CNPJ>11111111000111</CNPJ><nNF>999</nNF></refNF></NFref>"
      "<NFref><refNFP><CPF>22222222222</CPF><IE>ISENTO</IE></refNFP></NFref></ide>";
  const std::string parties =
      "<emit><CPF>12345678901</CPF><xNome>Jos\xC3\xA9 da Silva</xNome><IE>123</IE></emit>"
      "<dest><CNPJ>99999999000199</CNPJ><xNome>Dest</xNome><fone>1199</fone><IE>9</IE></dest>";
  const Read r(Nfe(ide + parties + Item("<xProd>a</xProd>"), "<vNF>1.00</vNF><vNF>2.00</vNF>"));
  ASSERT_EQ(r.result.outcome, ReadOutcome::kRead);
  // The field has eight digits and keeps the last ones, so the leading 1 of the nine-digit number
  // is dropped.
  EXPECT_EQ(r.header(h::kNumber, 8), "23456789");
  EXPECT_EQ(r.header(h::kIssueDate, 8), "05032024");
  // A CPF has 11 digits and is filled with zeros on the left to the 14 of a CNPJ.
  EXPECT_EQ(r.header(h::kIssuerId, 14), "00012345678901");
  // The name is stored in upper case with one byte a character: the two UTF-8 bytes of the
  // accented letter become the single byte C9.
  EXPECT_EQ(r.header(h::kIssuerName, 15), "JOS\xC9 DA SILVA  ");
  EXPECT_EQ(r.header(h::kIssuerPhone, 15), std::string(15, ' '));  // not the recipient's
  EXPECT_EQ(r.header(h::kIssuerIe, 18), "123" + std::string(15, ' '));
  // When vNF is repeated the first value is kept, unlike the tax groups, where a later value
  // overwrites.
  EXPECT_EQ(Field(r.data.totals.data(), 0, 11), "00000000100");

  // dEmi has precedence over dhEmi when a document has both; dhEmi serves only when dEmi is
  // absent.
  const Read both(Nfe("<ide><dEmi>2010-01-02</dEmi><dhEmi>2024-03-05T10:00</dhEmi></ide>"));
  EXPECT_EQ(both.header(h::kIssueDate, 8), "02012010");
}

TEST(InvoiceReading, SubstitutionGroupsOverwrite) {
  // PISST and COFINSST leave the group at PIS and COFINS; II after ICMS
  // (no IPI group) overwrites the ICMS base.
  const Read r(Nfe(Item("<xProd>a</xProd><qCom>2</qCom>",
                        "<ICMS><ICMS00><vBC>10</vBC></ICMS00></ICMS><II><vBC>50</vBC></II>"
                        "<PIS><PISAliq><vBC>4</vBC><pPIS>1.65</pPIS><vPIS>2</vPIS></PISAliq></PIS>"
                        "<PISST><vBC>6</vBC><pPIS>2.00</pPIS><vPIS>8</vPIS></PISST>"
                        "<COFINS><COFINSAliq><vBC>4</vBC></COFINSAliq></COFINS>"
                        "<COFINSST><vBC>7</vBC><vCOFINS>4</vCOFINS></COFINSST>")));
  // The II base of 50 replaces the 10 read from ICMS00, so the result depends on the order of the
  // groups in the document.
  EXPECT_EQ(r.row(1, ir::kIcmsBase, 9), "000050000");
  EXPECT_EQ(r.row(1, ir::kPisBase, 8), "00000600");
  EXPECT_EQ(r.row(1, ir::kPisRate, 5), "00200");
  // The vPIS of PISST replaces that of PISAliq before the division: 8 / 2 = 4.000. Adding the two
  // would give 5.000.
  EXPECT_EQ(r.row(1, ir::kPisPerUnit, 9), "000004000");
  EXPECT_EQ(r.row(1, ir::kCofinsBase, 8), "00000700");
  EXPECT_EQ(r.row(1, ir::kCofinsPerUnit, 9), "000002000");
}

TEST(InvoiceReading, ItemTextLineAndMissingElements) {
  const Read r(Nfe(Item("<cProd>p-1</cProd><cEAN>7891234567895</cEAN><xProd>parafuso m8</xProd>"
                        "<qCom>10.0000</qCom><vUnCom>1.5</vUnCom><vProd>15.00</vProd>") +
                   Item("<cEAN></cEAN><xProd>item  com  blancos e um texto longo que passa do "
                        "limite da linha de noventa</xProd><qCom>1</qCom><vProd>1</vProd>")));
  std::string line = "7891234567895  PARAFUSO M8  10.0000    15.00";
  line.resize(90, ' ');
  EXPECT_EQ(r.row(1, ir::kItemTextLine, 90), line);
  EXPECT_EQ(r.row(1, ir::kSupplierCode, 20), "p-1" + std::string(17, ' '));  // case kept
  // An element that is missing leaves the row's initial zeros, even in a text field such as the
  // unit.
  EXPECT_EQ(r.row(1, ir::kUnit, 5), "00000");  // no uCom
  // An empty cEAN is missing: nothing appended; the description stops at its
  // first double blank.
  std::string second = "  ITEM  1  1";  // no vUnCom: two blanks, not four
  second.resize(90, ' ');
  EXPECT_EQ(r.row(2, ir::kItemTextLine, 90), second);
  // vProd is 1 here, yet without vUnCom the price and the product value both stay zero.
  EXPECT_EQ(r.row(2, ir::kUnitPrice, 9), "000000000");
  EXPECT_EQ(r.row(2, ir::kProductValue, 9), "000000000");
}

TEST(InvoiceReading, AMissingFileIsTheFramesError) {
  InvoiceData d;
  // The result carries the system's error number beside the outcome, so a caller can tell why the
  // file could not be opened.
  const qvmanx1::ReadResult r = qvmanx1::ReadInvoiceFile("C:\\QV\\TMP\\NADA.XML", &d);
  EXPECT_EQ(r.outcome, ReadOutcome::kNoFile);
  EXPECT_NE(r.error, 0);
}

}  // namespace
