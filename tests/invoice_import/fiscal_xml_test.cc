// The fiscal XML reader: the number scan and the stores on tables of worked
// values, what the rules are handed (names, texts, encodings, layouts), and
// each refusal.
#include "common/fiscal_xml/reader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/fiscal_xml/numbers.h"
#include "platform/sys/fields.h"

namespace fx = qv::fiscal_xml;

namespace {

// The digits come back right-aligned in 18 places with every other character dropped, and the
// decimals are the digits counted after the separator. For 1.234,56 the point decides, so the five
// digits 23456 count as decimals.
TEST(ParseXmlNumber, WorkedValues) {
  struct Case { const char* value; const char* digits; int decimals; };
  // A count of 19 means that no separator was seen. It differs from 0, which means a separator
  // with no digit after it within the 18 characters read.
  const Case cases[] = {
      {"12", "000000000000000012", 19},
      {"0.10", "000000000000000010", 2},
      {"1234.5678", "000000000012345678", 4},
      {"1,5", "000000000000000015", 1},
      {"1.234,56", "000000000000123456", 5},  // the leftmost separator decides
      {"-5.00", "000000000000000500", 2},     // the sign is skipped
      {"2018-08-13", "000000000020180813", 19},
      {"SEM GTIN", "000000000000000000", 19},
      // only the first 18 characters: the decimals of a 20-character value are lost
      {"12345678901234567.89", "012345678901234567", 0},
      {"0000000000000000123456", "000000000000000012", 19},
  };
  for (const Case& c : cases) {
    const fx::XmlNumber n = fx::ParseXmlNumber(fx::ValueText(c.value));
    EXPECT_EQ(n.digits, c.digits) << c.value;
    EXPECT_EQ(n.decimals, c.decimals) << c.value;
  }
  // The no-separator mark 19 must scale by 1, like 0, so that a whole number is not divided.
  EXPECT_EQ(fx::PowerOfTenScale(19), 1);
  EXPECT_EQ(fx::PowerOfTenScale(0), 1);
  EXPECT_EQ(fx::PowerOfTenScale(5), 100000);
}

TEST(ValueStores, AmountsDigitsAndTexts) {
  struct Amount { const char* value; int i; int d; const char* stored; };
  // Each row gives the integer and decimal places of the field, which holds no separator. For
  // 1234.5678 in 6 and 3 places, the digits 12345678 with four decimals become 1234567
  // thousandths, stored as 001234567. A value too long for the field keeps its low digits, and one
  // without digits stores zeros.
  const Amount amounts[] = {
      {"12", 6, 3, "000012000"},        {"0.10", 6, 3, "000000100"},
      {"1234.5678", 6, 3, "001234567"},  // cut, never rounded
      {"1,5", 6, 3, "000001500"},       {"12.5", 9, 2, "00000001250"},
      {"1.234,56", 9, 2, "00000000123"}, {"1.0000", 6, 3, "000001000"},
      {"0.0004", 6, 3, "000000000"},    {"1234567.891", 6, 3, "234567891"},  // high digits lost
      {"abc", 6, 2, "00000000"},
  };
  for (const Amount& a : amounts) {
    // The field is exactly as wide as the store should fill, and any # left over shows a position
    // that was not written.
    std::string field(a.i + a.d, '#');
    fx::AmountStore(field.data(), a.i, a.d, fx::ValueText(a.value));
    EXPECT_EQ(field, a.stored) << a.value;
  }
  struct Digits { const char* value; int n; const char* stored; };
  // Only digits count here and the separator has no meaning, so 12.34 becomes 001234. Longer
  // values keep their last n digits: the 14-digit code loses its leading 1. Shorter ones are
  // filled with zeros on the left.
  const Digits digits[] = {
      {"7997846900945", 13, "7997846900945"}, {"17997846900945", 13, "7997846900945"},
      {"SEM GTIN", 13, "0000000000000"},      {"123456789", 8, "23456789"},
      {"2018-08-13", 8, "20180813"},         {"12.34", 6, "001234"},
  };
  for (const Digits& d : digits) {
    std::string field(d.n, '#');
    fx::DigitsStore(field.data(), d.n, fx::ValueText(d.value));
    EXPECT_EQ(field, d.stored) << d.value;
  }
  std::string unit(5, '#');
  // The last argument asks for upper case. The value is left-aligned and filled with blanks up to
  // the width.
  fx::TextStore(unit.data(), 5, fx::ValueText("un"), true);
  EXPECT_EQ(unit, "UN   ");
  std::string code(8, '#');
  fx::TextStore(code.data(), 8, fx::ValueText(" Ab-123 xyz"), false);
  EXPECT_EQ(code, " Ab-123 ");  // blanks kept, case kept, cut to the width
}

// Records every element handed over as one line of text.
class Recorder : public fx::ElementRules {
 public:
  std::vector<std::string> log;
  std::string end_at;     // answer kEnd at this leaf
  std::string refuse_at;  // answer kRefuse at this start tag
  // The line is logged before the answer is chosen, so the element that ends or refuses the
  // reading is still the last one in the log. Names arrive in upper case, so end_at and refuse_at
  // must be written that way; left empty, they match no element.
  fx::Answer Offer(const fx::Element& e) override {
    std::string line = (e.start ? "S " : "E ") + std::string(e.name);
    // Only end tags of elements without children show a value: =[...] with text and =- without.
    // Trailing blanks are trimmed here, so the log cannot tell whether the reader kept them, while
    // leading blanks stay visible.
    if (e.leaf) line += e.has_text ? "=[" + std::string(qv::sys::TrimRight(e.value)) + "]" : "=-";
    log.push_back(line);
    if (!e.start && e.name == end_at) return fx::Answer::kEnd;
    if (e.start && e.name == refuse_at) return fx::Answer::kRefuse;
    return fx::Answer::kGoOn;
  }
};

// The document element anywhere, so that small documents may start with it.
const std::vector<fx::DocumentKind> kNfe = {{"INFNFE", "NFE", {}}};

// The log grows with each call, so a test that compares logs needs a fresh Recorder for each
// document.
fx::ReadResult Read(const std::string& xml, Recorder* r) { return fx::ReadFiscalXml(xml, kNfe, *r); }

// The bare 44 digits, without the NFe prefix that the Id attribute puts before them.
const char kKey[] = "35180834128745000152550010000476861118934859";

// The prefix N is never declared, as only n is, and yet N:VNF is accepted: the reader drops the
// prefix and does not resolve namespaces.
TEST(FiscalXmlReader, NamesByLocalNameInAnyCaseWithPrefixesAndAttributes) {
  Recorder r;
  const std::string xml = std::string("<?xml version=\"1.0\"?><n:NFe xmlns:n=\"x\"><skip>1</skip>"
      "<n:infnfe versao=\"4.00\" Id=\"NFe") + kKey + "\"><n:Det nItem=\"1\"><N:VNF a=\"b\">12.5</N:VNF>"
      "<cEAN/><xNome> Ana  </xNome></n:Det></n:infnfe><after>2</after></n:NFe>";
  const fx::ReadResult res = Read(xml, &r);
  ASSERT_EQ(res.refusal, fx::Refusal::kNone);
  EXPECT_EQ(res.document, "INFNFE");
  EXPECT_EQ(res.access_key, kKey);
  // The document element itself is not handed over, only what stands inside it. DET has children,
  // so its end line carries no value.
  const std::vector<std::string> want = {"S DET", "S VNF", "E VNF=[12.5]", "S CEAN", "E CEAN=-",
                                         "S XNOME", "E XNOME=[ Ana]", "E DET"};
  EXPECT_EQ(r.log, want);  // nothing before the document element or after its end
}

TEST(FiscalXmlReader, AccessKeyFromTheId) {
  struct Case { std::string tag; std::string key; };
  // The prefix is accepted in any case and the Id may stand before or after other attributes. An
  // Id without the prefix, or no Id at all, leaves the key empty but does not refuse the document.
  const Case cases[] = {
      {std::string("<infNFe versao=\"4.00\" Id=\"NFe") + kKey + "\">", kKey},
      {std::string("<infNFe Id=\"nfe") + kKey + "\" versao=\"4.00\">", kKey},
      {std::string("<infNFe versao=\"4.00\" Id=\"") + kKey + "\">", ""},  // no NFe prefix
      {"<infNFe versao=\"4.00\">", ""},
  };
  for (const Case& c : cases) {
    Recorder r;
    const fx::ReadResult res = Read(c.tag + "<a>1</a></infNFe>", &r);
    EXPECT_EQ(res.refusal, fx::Refusal::kNone) << c.tag;
    EXPECT_EQ(res.access_key, c.key) << c.tag;
  }
}

TEST(FiscalXmlReader, EntitiesAndEncodingsReachTheRulesInWindows1252) {
  struct Case { const char* what; std::string xml; std::string value; };
  const std::string body = "<infNFe><xProd>";
  const std::string tail = "</xProd></infNFe>";
  std::string utf16 = "\xFF\xFE";  // little-endian with its mark
  // Appending a zero byte gives valid UTF-16 only because each character here is below U+0100,
  // where the Latin-1 byte equals the code point.
  for (char c : std::string("<infNFe><xProd>P\xE9</xProd></infNFe>")) {
    utf16.push_back(c);
    utf16.push_back('\0');
  }
  // The literal before "A" is split because a hex escape takes in every hex digit that follows,
  // and A would be read as part of \xE9. The euro sign shows the conversion: three bytes in UTF-8,
  // the single byte 0x80 in Windows-1252. A character with no place there becomes a question mark.
  const Case cases[] = {
      {"entities", body + "porca &amp; parafuso &lt;M8&gt; &#233;&#x41;" + tail,
       "porca & parafuso <M8> \xE9" "A"},
      {"UTF-8", body + "A\xC3\xA7\xC3\xA3o \xE2\x82\xAC" + tail, "A\xE7\xE3o \x80"},
      {"not in Windows-1252", body + "\xCE\xA9" + tail, "?"},
      {"ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + body + "A\xE7\xE3o" + tail,
       "A\xE7\xE3o"},
      {"Windows-1252", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>" + body + "\x80 \x93x\x94" + tail,
       "\x80 \x93x\x94"},
      {"UTF-16", utf16, "P\xE9"},
      {"CDATA", body + "<![CDATA[a & b]]>" + tail, "a & b"},
  };
  for (const Case& c : cases) {
    Recorder r;
    ASSERT_EQ(Read(c.xml, &r).refusal, fx::Refusal::kNone) << c.what;
    // One start and one end: text broken up by entities or a CDATA section must still arrive as a
    // single value.
    ASSERT_EQ(r.log.size(), 2u) << c.what;
    EXPECT_EQ(r.log[1], "E XPROD=[" + c.value + "]") << c.what;
  }
}

TEST(FiscalXmlReader, ValueCutAtOneHundredCharacters) {
  Recorder r;
  const std::string long_text(150, 'x');
  // A value that is too long is cut without refusing the document.
  ASSERT_EQ(Read("<infNFe><a>" + long_text + "</a></infNFe>", &r).refusal, fx::Refusal::kNone);
  EXPECT_EQ(r.log[1], "E A=[" + std::string(100, 'x') + "]");
}

TEST(FiscalXmlReader, OneElementPerLineOneLineAndIndentedGiveTheSameElements) {
  // The line breaks, tabs and blanks between tags must not reach the rules as text of the
  // enclosing elements, or the logs would differ.
  const char* layouts[] = {
      "<NFe>\n<infNFe Id=\"NFe1\">\n<det nItem=\"1\">\n<prod>\n<cProd>A1</cProd>\n"
      "<qCom>2</qCom>\n</prod>\n</det>\n<total>\n<vNF>4.00</vNF>\n</total>\n</infNFe>\n</NFe>\n",
      "<NFe><infNFe Id=\"NFe1\"><det nItem=\"1\"><prod><cProd>A1</cProd><qCom>2</qCom></prod>"
      "</det><total><vNF>4.00</vNF></total></infNFe></NFe>",
      "<NFe>\r\n  <infNFe Id=\"NFe1\">\r\n    <det nItem=\"1\">\r\n\t<prod>\r\n\t  <cProd>A1</cProd>"
      "<qCom>2</qCom>\r\n\t</prod>\r\n    </det>\r\n    <total>\r\n      <vNF>4.00</vNF>\r\n"
      "    </total>\r\n  </infNFe>\r\n</NFe>\r\n",
  };
  std::vector<std::vector<std::string>> logs;
  for (const char* x : layouts) {
    Recorder r;
    ASSERT_EQ(Read(x, &r).refusal, fx::Refusal::kNone) << x;
    logs.push_back(r.log);
  }
  EXPECT_EQ(logs[0], logs[1]);
  EXPECT_EQ(logs[0], logs[2]);
  // Six elements inside infNFe (det, prod, cProd, qCom, total, vNF) give a start and an end line
  // each.
  EXPECT_EQ(logs[0].size(), 12u);
}

// The answer kEnd stops the handing over, not the parsing, so a fault later in the document still
// refuses it.
TEST(FiscalXmlReader, AnEndedReadingStillNeedsTheWholeDocument) {
  Recorder r;
  r.end_at = "VNF";
  const std::string xml = "<infNFe><vNF>1</vNF><x>2</x></infNFe>";
  EXPECT_EQ(Read(xml, &r).refusal, fx::Refusal::kNone);
  EXPECT_EQ(r.log.back(), "E VNF=[1]");  // nothing after the end is handed over
  Recorder cut;
  cut.end_at = "VNF";
  // Dropping five characters leaves the closing tag as "</in", well after the leaf that ended the
  // reading.
  EXPECT_EQ(Read(xml.substr(0, xml.size() - 5), &cut).refusal, fx::Refusal::kMalformed);
}

TEST(FiscalXmlReader, Refusals) {
  std::string deep = "<infNFe>";
  // With infNFe around them, the open elements exceed kMaxDepth by two. None is closed, so the
  // case also shows that the depth is refused before the missing end tags are noticed.
  for (int i = 0; i < fx::kMaxDepth + 1; ++i) deep += "<a>";
  struct Case { const char* what; std::string xml; fx::Refusal refusal; };
  // A document type declaration is refused for being there, not for what it expands to: &c; would
  // give only 160 characters. The same kind of reference without a declaration is merely
  // malformed. The CT-e and the event are well formed but hold no infNFe.
  const Case cases[] = {
      {"truncated", "<infNFe><vNF>1</vNF>", fx::Refusal::kMalformed},
      {"empty", "", fx::Refusal::kMalformed},
      {"not XML", "vNF=1", fx::Refusal::kMalformed},
      {"mismatched tags", "<infNFe><a>1</b></infNFe>", fx::Refusal::kMalformed},
      {"nested entities",
       "<?xml version=\"1.0\"?><!DOCTYPE lol [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">"
       "<!ENTITY c \"&b;&b;&b;&b;\">]><infNFe><xProd>&c;</xProd></infNFe>",
       fx::Refusal::kDeclaration},
      {"external entity",
       "<!DOCTYPE x SYSTEM \"http://127.0.0.1/x.dtd\"><infNFe><xProd>&e;</xProd></infNFe>",
       fx::Refusal::kDeclaration},
      {"undeclared entity", "<infNFe><xProd>&e;</xProd></infNFe>", fx::Refusal::kMalformed},
      {"unknown encoding", "<?xml version=\"1.0\" encoding=\"EBCDIC-XY\"?><infNFe/>",
       fx::Refusal::kMalformed},
      {"too deep", deep, fx::Refusal::kTooDeep},
      {"a CT-e", "<cteProc><CTe><infCte Id=\"CTe1\"><ide><nCT>1</nCT></ide></infCte></CTe></cteProc>",
       fx::Refusal::kNotDocument},
      {"an event", "<procEventoNFe><evento><infEvento Id=\"ID1101113518\"><chNFe>1</chNFe>"
       "</infEvento></evento></procEventoNFe>", fx::Refusal::kNotDocument},
      {"refused by the rules", "<infNFe><prod/></infNFe>", fx::Refusal::kByRules},
  };
  for (const Case& c : cases) {
    Recorder r;
    // Set for every case, but only the last document has a prod element; xProd arrives as XPROD
    // and does not match.
    r.refuse_at = "PROD";
    EXPECT_EQ(Read(c.xml, &r).refusal, c.refusal) << c.what;
  }
}

TEST(FiscalXmlReader, TheDocumentElementStandsInItsParent) {
  // Unlike kNfe, whose parent list is empty, this kind accepts infNFe only directly under NFe. In
  // the CT-e its parent is infDoc, so it does not count as the document.
  const std::vector<fx::DocumentKind> nfe = {{"INFNFE", "NFE", {"NFE"}}};
  Recorder r;
  // A CT-e names the invoices it carries in infNFe elements of its own.
  const std::string cte = "<CTe><infCte><infDoc><infNFe><chave>1</chave></infNFe></infDoc></infCte></CTe>";
  EXPECT_EQ(fx::ReadFiscalXml(cte, nfe, r).refusal, fx::Refusal::kNotDocument);
  EXPECT_TRUE(r.log.empty());
  EXPECT_EQ(fx::ReadFiscalXml("<nfeProc><NFe><infNFe/></NFe></nfeProc>", nfe, r).refusal,
            fx::Refusal::kNone);
}

// The bound is read from the environment at each call, so it can change between two readings of
// one process. A value that is not a number falls back to the default.
TEST(FiscalXmlReader, SizeBoundIsASetting) {
  const std::string xml = "<infNFe><a>" + std::string(200, 'x') + "</a></infNFe>";
  setenv("QV_XML_MAX_BYTES", "100", 1);
  Recorder r;
  EXPECT_EQ(Read(xml, &r).refusal, fx::Refusal::kTooLarge);
  // The size is checked before any element is handed over, so the rules have nothing to undo.
  EXPECT_TRUE(r.log.empty());
  setenv("QV_XML_MAX_BYTES", "junk", 1);
  EXPECT_EQ(fx::SizeBound(), fx::kDefaultMaxBytes);
  // The environment belongs to the whole process, so a bound left set would reach the tests that
  // run after this one. The checks above are EXPECTs, which do not return early and skip this
  // line.
  unsetenv("QV_XML_MAX_BYTES");
  Recorder ok;
  EXPECT_EQ(Read(xml, &ok).refusal, fx::Refusal::kNone);
}

}  // namespace
