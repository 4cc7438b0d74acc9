// QVMAP05's two readings of a fiscal document: the list row and the picked
// document's fields, installments and issuer record, on the public NF-e and
// CT-e files as published and minified, on small hand-made documents for the
// cases the public ones do not hold, and on the documents that cannot be
// read, which are listed with their reason and give nothing to import.
#include "finance/invoice_payables/document_reading.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "platform/sys/fields.h"
#include "platform/sys/files.h"
#include "platform/sys/text.h"

namespace {

using qvmap05::DocumentProblem;
using qvmap05::FiscalDocumentData;
namespace lr = qvmap05::list_row;

// EXPECT is used because gtest's ASSERT macros need a function that returns void. A file that
// cannot be read is therefore reported by name, and the caller goes on with whatever is in bytes.
std::string Fixture(const std::string& name) {
  std::string bytes;
  EXPECT_EQ(qv::sys::ReadHostFile(std::string(QV_NFE_FIXTURES) + "/" + name, &bytes), 0) << name;
  return bytes;
}

// The document on one line: every run of white space between two tags gone.
std::string Minified(const std::string& xml) {
  // Text next to other characters keeps its blanks: "<a>x y</a>", a line break and "<b>" become
  // "<a>x y</a><b>". An element holding nothing but white space is emptied as well.
  return std::regex_replace(xml, std::regex(">[ \t\r\n]+<"), "><");
}

// Expected texts are written in UTF-8, but rows and records are compared byte by byte in fixed
// columns. Convert before padding: an accented letter takes two bytes in UTF-8, and padding first
// would leave the field short.
std::string W(const std::string& utf8) { return qv::sys::FromUtf8(utf8); }

// Runs the list reading once and cuts the row into its columns. The row must already have its full
// length when the constructor body starts, because ReadListRow gets a bare pointer and cannot grow
// the string.
struct Listed {
  std::string row = std::string(qvmap05::kListRowLength, ' ');
  qvmap05::ListReading reading;
  explicit Listed(const std::string& xml, const std::string& name = "NOTA.XML") {
    reading = qvmap05::ReadListRow(xml, name, row.data());
  }
  std::string text() const { return row.substr(lr::kText, lr::kTextWidth); }
  // Fourteen columns whatever the kind of issuer: a CPF's eleven digits stand at the left with
  // three blanks after them.
  std::string cnpj() const { return row.substr(lr::kCnpj, 14); }
  std::string number() const { return row.substr(lr::kNumber, 6); }
  char kind() const { return row[lr::kKind]; }
  std::string file() const { return row.substr(lr::kFileName, 90); }
};

// The counterpart of Listed for the picked document. The issuer record is one fixed-width string,
// so tests address it by offset and width; a field that moves by one column shows up in its
// neighbours too.
struct Fields {
  FiscalDocumentData d;
  DocumentProblem problem;
  explicit Fields(const std::string& xml) { problem = qvmap05::ReadDocumentFields(xml, &d); }
  std::string issuer(int offset, int width) const { return d.issuer.substr(offset, width); }
};

// Cuts as well as fills, so the result has exactly n bytes: Pad("AB", 4) gives "AB" and two
// blanks, Pad("ABCDE", 4) gives "ABCD".
std::string Pad(const std::string& s, std::size_t n) { return (s + std::string(n, ' ')).substr(0, n); }

// One public document with the values expected from both readings. Totals are fourteen digits with
// the last two as decimals, so 5780.00 is 00000000578000. The list text writes the CNPJ with a
// slash before its last two digits, while the issuer record has a hyphen there.
struct FixtureCase {
  const char* file;
  const char* text;  // the list row's text, UTF-8, without its trailing blanks
  const char* number;
  const char* date;  // YYYYMMDD
  const char* id;
  const char* total;
  int installments;
  const char* name;
  const char* address;
  const char* city;
  const char* state_cep_phone;  // the 23 bytes at 140
  const char* ie;
};

// A new row needs its name, city and list text in UTF-8, as they pass through W; the address and
// the state block are compared unconverted and must stay plain ASCII. All rows have CNPJ issuers,
// which the loop relies on when it expects kind 1.
const FixtureCase kFixtures[] = {
    {"26180875335849000115550010000016871192213331-nfe.xml",
     "001687  16/08/2018  75.335.849/0001/15  TESTE PRODUTOS MÉDICOS LTDA - ME", "001687", "20180816",
     "75335849000115", "00000000578000", 2, "TESTE PRODUTOS MÉDICOS LTDA - ME", "AVENIDA MANOEL 1", "RECIFE",
     "PE500701230123456789   ", "306412330"},
    {"35180834128745000152550010000476491552806942-nfe.xml",
     "047649  17/08/2018  34.128.745/0001/52  ALIMENTOS LTDA.", "047649", "20180817", "34128745000152",
     "00000000087968", 1, "ALIMENTOS LTDA.", "RUA FONSECA 2", "SÃO JOÃO DA BOA VISTA",
     "SP13877123551912345678 ", "803879214167"},
    {"35180834128745000152550010000476861118934859-nfe.xml",
     "047686  17/08/2018  34.128.745/0001/52  ALIMENTOS LTDA.", "047686", "20180817", "34128745000152",
     "00000000325192", 1, "ALIMENTOS LTDA.", "RUA FONSECA 2", "SÃO JOÃO DA BOA VISTA",
     "SP13877123551912345678 ", "803879214167"},
    {"42210775277525000178550030000266631762885493-procNFe.xml",
     "026663  22/07/2021  75.277.525/0001/78  FORNOS LTDA", "026663", "20210722", "75277525000178",
     "00000009570068", 0, "FORNOS LTDA", "RUA BAHIA 3465", "BLUMENAU", "SC89031001554733270000 ",
     "250745615"},
    // A CT-e: its issuer's state closes the address and the issuer block on
    // one line of a copy, and is still taken.
    {"43171099999999999999570010000024631000000106-cte.xml",
     "002463  07/10/2017  99.999.999/9999/99  SUA RAZAO SOCIAL LTDA", "002463", "20171007", "99999999999999",
     "00000000333432", 0, "SUA RAZAO SOCIAL LTDA", "RUA CARLOS LUZ 33", "FOZ DO IGUACU",
     "RS858631504535221216   ", "9057800426"},
    {"NFe35200159594315000157550010000000012062777161.xml",
     "000001  01/01/2020  59.594.315/0001/57  TESTE - SIMPLES NACIONAL", "000001", "20200101",
     "59594315000157", "00000000001400", 0, "TESTE - SIMPLES NACIONAL", "RUA PAULO DIAS 586", "ALUMÍNIO",
     "SP181250002130109965   ", "755338250133"},
    {"nfe_reforma_tributaria.xml", "664350  01/07/2025  00.127.786/0001/02  CONTRIBUINTE A", "664350",
     "20250701", "00127786000102", "00000016474681", 3, "CONTRIBUINTE A", "RUA S/N", "MARABA",
     "PA68501535998926994    ", "151198446"},
};

TEST(DocumentReading, PublicDocumentsAsGivenAndMinifiedGiveTheSameRowAndFields) {
  for (const FixtureCase& c : kFixtures) {
    const std::string given = Fixture(c.file);
    // Both forms must meet the same expectations, which shows that the readings do not depend on
    // line breaks or indentation between tags.
    for (const std::string& xml : {given, Minified(given)}) {
      SCOPED_TRACE(std::string(c.file) + (xml == given ? " as given" : " minified"));
      const Listed l(xml, c.file);
      EXPECT_EQ(l.reading.problem, DocumentProblem::kNone);
      EXPECT_EQ(l.text(), Pad(W(c.text), 80));
      EXPECT_EQ(l.cnpj(), c.id);
      EXPECT_EQ(l.number(), c.number);
      EXPECT_EQ(l.kind(), '1');
      EXPECT_EQ(l.file(), Pad(c.file, 90));
      EXPECT_EQ(l.reading.issue_date, c.date);

      const Fields f(xml);
      // An ASSERT leaves the whole test, so a document that fails here also keeps the remaining
      // fixtures from being checked.
      ASSERT_EQ(f.problem, DocumentProblem::kNone);
      EXPECT_EQ(f.d.number, c.number);
      EXPECT_EQ(f.d.issue_date, c.date);
      // Turns YYYYMMDD round by offsets: 20180816 gives 16, then 08, then 2018, so 16082018.
      EXPECT_EQ(f.d.issue_ddmmyyyy, std::string(c.date + 6, 2) + std::string(c.date + 4, 2) +
                                        std::string(c.date, 4));
      EXPECT_EQ(f.d.issuer_id, c.id);
      EXPECT_EQ(f.d.issuer_kind, '1');
      EXPECT_EQ(f.d.total, c.total);
      EXPECT_EQ(f.d.installment_count, c.installments);
      // The checks from here walk the issuer record without a gap: number and id at 0, name at 20,
      // address at 60, city at 110, state with CEP and phone at 140, formatted id at 165, IE at
      // 183 and blanks from 201 to 319. The reading leaves the six-digit person number at zero.
      EXPECT_EQ(f.issuer(0, 20), std::string("000000") + c.id);
      EXPECT_EQ(f.issuer(20, 40), Pad(W(c.name), 40));
      EXPECT_EQ(f.issuer(60, 50), Pad(c.address, 50));
      EXPECT_EQ(f.issuer(110, 30), Pad(W(c.city), 30));
      EXPECT_EQ(f.issuer(140, 25), Pad(c.state_cep_phone, 25));
      EXPECT_EQ(f.issuer(165, 18), qvmap05::FormatCnpjCpf(c.id, '1'));
      EXPECT_EQ(f.issuer(183, 18), Pad(c.ie, 18));
      EXPECT_EQ(f.issuer(201, 119), std::string(119, ' '));
    }
  }
}

TEST(DocumentReading, PublicInstallmentsInDocumentOrder) {
  const Fields two(Fixture("26180875335849000115550010000016871192213331-nfe.xml"));
  EXPECT_EQ(two.d.installments[0].due, "25092018");
  EXPECT_EQ(two.d.installments[0].amount, "00000000289000");
  EXPECT_EQ(two.d.installments[1].due, "04112018");
  // The slot after the last installment keeps a due date of zeros; installment_count, here 2,
  // tells how many slots are filled.
  EXPECT_EQ(two.d.installments[2].due, "00000000");
  const Fields three(Minified(Fixture("nfe_reforma_tributaria.xml")));
  EXPECT_EQ(three.d.installments[2].due, "20012024");
  EXPECT_EQ(three.d.installments[2].amount, "00000005491671");
  // The expected text is exactly 50 characters long, so it fills the field and Pad adds nothing.
  EXPECT_EQ(three.d.nature, Pad("VND PROD.EST.OPR.C/PR.SUJ.REG.SUB.TRIB.CND.SUB.TRI", 50));
}

// A small NF-e: the given identification, issuer, recipient and charge parts.
std::string Nfe(const std::string& ide, const std::string& emit, const std::string& cobr = "",
                const std::string& total = "<vNF>10.00</vNF>") {
  // The XML declaration is 38 characters long, and the test of unreadable documents cuts it off by
  // that count, so change both together. The recipient has a CNPJ and a name of its own, which a
  // reading that ignored the enclosing block would take for the issuer's.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
         "<infNFe Id=\"NFe35200159594315000157550010000000012062777161\" versao=\"4.00\"><ide>" +
         ide + "</ide><emit>" + emit +
         "</emit><dest><CNPJ>11222333000181</CNPJ><xNome>DESTINO</xNome></dest>"
         "<total><ICMSTot>" + total + "</ICMSTot></total>" + cobr + "</infNFe></NFe>";
}

// Number 123, issued on 5 March 2024; the time and the offset after the date have no part in the
// expected values.
const std::string kIde = "<natOp>Compra</natOp><nNF>123</nNF><dhEmi>2024-03-05T10:00:00-03:00</dhEmi>";

TEST(DocumentReading, CpfIssuerIsListedAndFormattedAsCpf) {
  const std::string xml = Nfe(kIde, "<CPF>12345678909</CPF><xNome>Jose  da Silva</xNome>");
  const Listed l(xml);
  // The double blank inside the name ends it in the list text, leaving JOSE, while the issuer
  // record further down keeps both blanks and the rest. Four blanks before the CPF bring it to the
  // 18 columns of a formatted CNPJ.
  EXPECT_EQ(l.text(), Pad("000123  05/03/2024      123.456.789/09  JOSE", 80));
  EXPECT_EQ(l.cnpj(), "12345678909   ");
  EXPECT_EQ(l.kind(), '2');
  const Fields f(xml);
  // Here the CPF is filled with zeros at the left to fourteen digits, unlike the list row, which
  // adds blanks at the right.
  EXPECT_EQ(f.d.issuer_id, "00012345678909");
  EXPECT_EQ(f.d.issuer_kind, '2');
  EXPECT_EQ(f.issuer(165, 18), "    123.456.789-09");
  EXPECT_EQ(f.issuer(20, 40), Pad("JOSE  DA SILVA", 40));
}

TEST(DocumentReading, ReferencedInvoiceAndCteTransportedInvoiceNeverReplaceTheDocumentsOwn) {
  // The referenced invoice stands after the document's own number inside the same ide block, so a
  // reading that let the last nNF win would give 777.
  const std::string nfref = Nfe(kIde + "<NFref><refNF><CNPJ>99888777000166</CNPJ><nNF>777</nNF></refNF></NFref>",
                                "<CNPJ>11222333000181</CNPJ><xNome>EMITENTE</xNome>");
  const Listed l(nfref);
  EXPECT_EQ(l.number(), "000123");
  EXPECT_EQ(l.text(), Pad("000123  05/03/2024  11.222.333/0001/81  EMITENTE", 80));
  const Fields f(nfref);
  EXPECT_EQ(f.d.number, "000123");
  EXPECT_EQ(f.d.issuer_id, "11222333000181");

  // The transported invoice brings its own date, its own value and even an infNFe element, all
  // after the CT-e's fields. The total must come from vTPrest, 300.00, and not from the vNF of
  // 9999.99.
  const std::string cte =
      "<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte Id=\"CTe43171099999999999999570010000024631000000106\">"
      "<ide><nCT>55</nCT><dhEmi>2024-01-02T08:00:00-03:00</dhEmi></ide>"
      "<emit><CNPJ>11222333000181</CNPJ><xNome>TRANSPORTADORA</xNome><enderEmit><xLgr>RUA A</xLgr>"
      "<nro>9</nro><UF>RS</UF></enderEmit></emit>"
      "<vPrest><vTPrest>300.00</vTPrest></vPrest>"
      "<infCTeNorm><infDoc><infNF><nDoc>1</nDoc><dEmi>2023-12-30</dEmi><vNF>9999.99</vNF></infNF>"
      "<infNFe><chave>35200159594315000157550010000000012062777161</chave></infNFe></infDoc></infCTeNorm>"
      "</infCte></CTe>";
  const Fields c(cte);
  ASSERT_EQ(c.problem, DocumentProblem::kNone);
  EXPECT_EQ(c.d.number, "000055");
  EXPECT_EQ(c.d.issue_date, "20240102");
  EXPECT_EQ(c.d.total, "00000000030000");
  EXPECT_EQ(c.issuer(60, 30), Pad("RUA A 9", 30));
  EXPECT_EQ(c.issuer(140, 2), "RS");
}

std::string Dups(int n) {
  std::string s = "<cobr>";
  for (int i = 1; i <= n; ++i) {
    // The remainder keeps the day between 01 and 28, valid in any month: installment 28 falls on
    // day 01, and installment 36 gives 36 % 28 + 1 = 9, the 09042024 expected below.
    const std::string day = (i % 28 + 1 < 10 ? "0" : "") + std::to_string(i % 28 + 1);
    s += "<dup><nDup>" + std::to_string(i) + "</nDup><dVenc>2024-04-" + day + "</dVenc><vDup>" +
         std::to_string(i) + ".00</vDup></dup>";
  }
  return s + "</cobr>";
}

// A surplus installment is not a problem of the document: it still reads as kNone, with the first
// 36 kept. Each amount equals its position, so the last slot's 36.00 proves that the 37th did not
// overwrite it.
TEST(DocumentReading, ThirtySixCompleteInstallmentsAndTheThirtySeventhEndsTheReading) {
  const Fields f(Nfe(kIde, "<CNPJ>11222333000181</CNPJ>", Dups(37)));
  ASSERT_EQ(f.problem, DocumentProblem::kNone);
  EXPECT_EQ(f.d.installment_count, 36);
  EXPECT_EQ(f.d.installments[35].amount, "00000000003600");
  EXPECT_EQ(f.d.installments[35].due, "09042024");
  EXPECT_EQ(f.d.total, "00000000001000");  // before the installments: read
}

TEST(DocumentReading, AmountsWithoutTheirOwnDueDateOpenARowDueOnTheIssueDate) {
  // The third installment follows a dated one, to show that a due date is not carried over from
  // the row before. The fourth has a date but no amount and still counts as a row.
  const std::string cobr =
      "<cobr><dup><vDup>5.00</vDup></dup><dup><dVenc>2024-04-10</dVenc><vDup>150.509</vDup></dup>"
      "<dup><vDup>150</vDup></dup><dup><dVenc>2024-05-10</dVenc></dup></cobr>";
  const Fields f(Nfe(kIde, "<CNPJ>11222333000181</CNPJ>", cobr));
  ASSERT_EQ(f.d.installment_count, 4);
  // The third decimal is cut, not rounded: 150.509 gives 15050, where rounding would give 15051.
  // An amount without a decimal point is whole units, so 150 gives 15000.
  const std::pair<const char*, const char*> rows[] = {{"05032024", "00000000000500"},
                                                      {"10042024", "00000000015050"},
                                                      {"05032024", "00000000015000"},
                                                      {"10052024", "00000000000000"}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(f.d.installments[i].due, rows[i].first) << i;
    EXPECT_EQ(f.d.installments[i].amount, rows[i].second) << i;
  }
}

TEST(DocumentReading, IssuerFieldsCutDigitsOnlyAndAnotherKindOfDocumentKeepsTheKind) {
  const std::string emit =
      "<CNPJ>11222333000181</CNPJ><xNome>" + std::string(45, 'N') + "</xNome><enderEmit><xLgr>Rua</xLgr>"
      "<nro>12</nro><xMun>Recife</xMun><UF>PE</UF><CEP>50070-123</CEP><fone>8133334444</fone></enderEmit>"
      "<IE>ISENTO</IE>";
  const Fields f(Nfe("<natOp>" + std::string(60, 'v') + "</natOp><nNF>1234567</nNF>", emit));
  // A number that is too long loses its leading digits, 1234567 becoming 234567, whereas the texts
  // below lose their end.
  EXPECT_EQ(f.d.number, "234567");
  EXPECT_EQ(f.d.nature, std::string(50, 'V'));
  EXPECT_EQ(f.d.issue_date, "00000000");
  EXPECT_EQ(f.issuer(20, 40), std::string(40, 'N'));
  // The hyphen of 50070-123 is dropped, so the eight digits fill the CEP columns exactly.
  EXPECT_EQ(f.issuer(142, 8), "50070123");
  EXPECT_EQ(f.issuer(183, 18), Pad("ISENTO", 18));

  FiscalDocumentData d;
  // The caller's kind is set beforehand because the reading changes it only when it finds an
  // issuer id. This issuer has none, and the recipient's CNPJ must not stand in for it: the id
  // stays zeros and the kind stays 2.
  d.issuer_kind = '2';
  EXPECT_EQ(qvmap05::ReadDocumentFields(Nfe(kIde, "<xNome>SEM ID</xNome>"), &d), DocumentProblem::kNone);
  EXPECT_EQ(d.issuer_id, "00000000000000");
  EXPECT_EQ(d.issuer_kind, '2');
}

// Control characters written as character references reach neither the
// issuer's fields (the person record the import registers) nor the list row.
TEST(DocumentReading, ControlCharactersOfTheDocumentBecomeBlanks) {
  const std::string emit =
      "<CNPJ>11222333000181</CNPJ><xNome>Auto&#13;&#10;99;FORGED&#9;X&#127;</xNome>"
      "<enderEmit><xLgr>Rua&#10;Nova</xLgr><nro>1</nro></enderEmit>";
  const Fields f(Nfe(kIde, emit));
  // Each control character becomes one blank and none is dropped: the two after Auto give two
  // blanks, the tab one, and the last one a blank at the end.
  EXPECT_EQ(f.issuer(20, 40), Pad("AUTO  99;FORGED X ", 40));
  // The cast matters where char is signed: an accented letter would be negative there and pass for
  // a control character.
  for (char c : f.d.issuer) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F);
  const Listed l(Nfe(kIde, emit));
  for (char c : l.row) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F);
}

TEST(DocumentReading, ListTextIsCutAtColumnEighty) {
  const Listed l(Nfe(kIde, "<CNPJ>11222333000181</CNPJ><xNome>" + std::string(50, 'X') + "</xNome>"));
  // Number, date and CNPJ with their gaps take 6+2+10+2+18+2 = 40 columns, so 40 of the 80 are
  // left and the name of 50 loses its last ten.
  EXPECT_EQ(l.text(), "000123  05/03/2024  11.222.333/0001/81  " + std::string(40, 'X'));
}

TEST(DocumentReading, DocumentsThatCannotBeReadAreListedWithTheirReasonAndGiveNothing) {
  // The cases are built from a document that reads well, so the one change made to it is the
  // reason for the refusal. Cutting 20 characters ends the text inside the closing total tag; the
  // second case puts a DOCTYPE in place of the declaration and keeps the body whole.
  const std::string good = Nfe(kIde, "<CNPJ>11222333000181</CNPJ><xNome>EMITENTE</xNome>");
  const struct {
    std::string xml;
    DocumentProblem problem;
  } cases[] = {
      {good.substr(0, good.size() - 20), DocumentProblem::kInvalidXml},
      {"<?xml version=\"1.0\"?><!DOCTYPE NFe [<!ENTITY x \"1\">]>" + good.substr(38),
       DocumentProblem::kInvalidXml},
      {"<procEventoNFe><evento><infEvento><CNPJ>11222333000181</CNPJ></infEvento></evento></procEventoNFe>",
       DocumentProblem::kNotDocument},
      {"", DocumentProblem::kInvalidXml},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml.substr(0, 60));
    const Listed l(c.xml, "RUIM.XML");
    EXPECT_EQ(l.reading.problem, c.problem);
    EXPECT_EQ(l.text(), Pad(W(std::string(qvmap05::ProblemText(c.problem))), 80));
    // Kind 0 marks a row without a usable document. The file name is still filled in, so the row
    // can be told apart in the list.
    EXPECT_EQ(l.kind(), '0');
    EXPECT_EQ(l.number(), "000000");
    EXPECT_EQ(l.cnpj(), std::string(14, ' '));
    EXPECT_EQ(l.file(), Pad("RUIM.XML", 90));
    EXPECT_EQ(l.reading.issue_date, "00000000");
    const Fields f(c.xml);
    EXPECT_EQ(f.problem, c.problem);
    // The event document does contain a CNPJ, but as it is neither an NF-e nor a CT-e, nothing may
    // be taken from it.
    EXPECT_EQ(f.d.issuer_id, "00000000000000");
    EXPECT_EQ(f.d.number, "000000");
    EXPECT_EQ(f.d.installment_count, 0);
  }
}

// Both kinds come in as fourteen digits and go out 18 columns wide. For a CPF the three leading
// digits are dropped and four blanks put in front, so the two kinds end in the same column.
TEST(DocumentReading, FormatCnpjCpf) {
  EXPECT_EQ(qvmap05::FormatCnpjCpf("11222333000181", '1'), "11.222.333/0001-81");
  EXPECT_EQ(qvmap05::FormatCnpjCpf("00012345678909", '2'), "    123.456.789-09");
  EXPECT_EQ(qvmap05::FormatCnpjCpf("00000000000000", '1'), "00.000.000/0000-00");
}

// The number goes into what is left of the 30 street columns, after one blank. A street of 28
// leaves room for the blank and one digit, one of 29 for the blank alone, and one of 30 stays as
// it is. A double blank ends the number, so "12  B" adds 12.
TEST(DocumentReading, AddressAndNumber) {
  const struct {
    std::string street, number, address;
  } cases[] = {
      {std::string(28, 'R'), "123", std::string(28, 'R') + " 1"},
      {std::string(29, 'R'), "123", std::string(29, 'R') + " "},
      {std::string(30, 'R'), "123", std::string(30, 'R')},
      {"RUA A", "12  B", Pad("RUA A 12", 30)},
      {"", "7", Pad(" 7", 30)},
  };
  for (const auto& c : cases) {
    std::string a = Pad(c.street, 30);
    // The street is changed in place through a bare pointer, so the buffer must already be 30
    // bytes long.
    qvmap05::AppendAddressNumber(a.data(), Pad(c.number, 100));
    EXPECT_EQ(a, c.address) << c.street.size();
  }
}

}  // namespace
