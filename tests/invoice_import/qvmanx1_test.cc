// QVMANX1 run through the loader as its outside caller runs it, from dialog
// scripts: matches by EAN and by supplier code, a row left out, the garage,
// the register, ledger, stock-log and QVMAN18 bytes; the pick dialog's
// answers (a test stand-in); the cost window; the documents not imported;
// an item held by another process.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <thread>
#include <vector>
#include <cstring>
#include <string>

#include "common/owed/owed_calls.h"
#include "common/records/item_ledger_record.h"
#include "common/records/item_record.h"
#include "platform/forms/definition_check.h"
#include "platform/loader/loader.h"
#include "platform/sys/digits.h"
#include "platform/sys/text.h"
#include "tests/stock/stock_home.h"
#include "tests/support/random_kills.h"
#include "tests/support/text_files.h"

namespace {

namespace rec = qv::records;
namespace it = qv::records::item;
using qv::testing::Digits;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace stock::testing;

constexpr char kEan[] = "7891234567895";

// P-100 with an EAN and 2 units per purchase unit; FILTRO-1 as it is.
std::string PastilhaWithEan() {
  std::string r = Pastilha();
  r.replace(it::kEan.offset, 13, kEan);
  r.replace(it::kPurchaseFactor.offset, 5, "00002");
  return r;
}

std::string Det(int n, const std::string& prod) {
  return "<det nItem=\"" + std::to_string(n) + "\"><prod>" + prod + "</prod><imposto></imposto></det>";
}

// The invoice 4321 of AUTO PEÇAS NORTE with these <det> rows and total.
std::string InvoiceWith(const std::string& dets, const std::string& total) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<nfeProc><NFe><infNFe versao=\"4.00\" "
         "Id=\"NFe43240311222333000181550010000043211000043210\"><ide><nNF>4321</nNF>"
         "<dhEmi>2024-03-14T09:00:00-03:00</dhEmi></ide><emit><CNPJ>11222333000181</CNPJ>"
         "<xNome>Auto Pe\xC3\xA7" "as Norte Ltda</xNome><enderEmit><fone>5130001111</fone></enderEmit>"
         "<IE>123456</IE></emit><dest><CNPJ>99888777000166</CNPJ><xNome>Frota</xNome><IE>9</IE></dest>" +
         dets + "<total><ICMSTot><vProd>" + total + "</vProd><vNF>" + total +
         "</vNF></ICMSTot></total></infNFe></NFe></nfeProc>";
}

// P-100 by its EAN (3 boxes of 2 at 22.00 the box) and FILTRO-1 by the
// supplier's code (1 at 10.00).
const std::string kPadRow = std::string("<cProd>X-1</cProd><cEAN>") + kEan +
                            "</cEAN><xProd>Pastilha freio</xProd><uCom>CX</uCom>"
                            "<qCom>3.0000</qCom><vUnCom>22.00</vUnCom><vProd>66.00</vProd>";
const std::string kFilterRow =
    "<cProd>FILTRO-1</cProd><cEAN>SEM GTIN</cEAN><xProd>Filtro oleo</xProd><uCom>UN</uCom>"
    "<qCom>1</qCom><vUnCom>10.00</vUnCom><vProd>10.00</vProd>";

// Three items: the two rows above, and Z-9, which no key finds.
std::string Invoice(const std::string& third = "<cProd>Z-9</cProd><cEAN>SEM GTIN</cEAN><xProd>Item fora</xProd>"
                                               "<uCom>UN</uCom><qCom>1</qCom><vUnCom>20</vUnCom><vProd>20.00</vProd>") {
  return InvoiceWith(Det(1, kPadRow) + Det(2, kFilterRow) + Det(3, third), "81.00");
}

class Qvmanx1 : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* f : {"QVMANX1.so", "QVMANX1.qvf", "QVMANPU.so", "QVMAN18.so"}) home_.Install(f);
    std::filesystem::copy_file(std::filesystem::path(QV_X2_STUB_DIR) / "QVMANX2.so",
                               home_.Host("C/QV/PRG/QVMANX2.so"),
                               std::filesystem::copy_options::overwrite_existing);
    Reset();
    home_.Set("QV_TEST_QVMANX2", "");
  }
  // The two items and P-100's ledger day as at the start; no log lines.
  void Reset() {
    home_.Put(rec::ItemFileDescriptor(), kItemFile, {PastilhaWithEan(), Filtro()});
    home_.Put(rec::ItemLedgerDescriptor(), kLedgerPad, {PastilhaLedgerDay()});
    std::filesystem::remove(home_.Host("C/QV/LOG/QVMANPU.LOG"));
    home_.Remove("C/QV/RAZ/FILTRO-1.DTA");
  }
  void TearDown() override { unsetenv("QV_TEST_QVMANX2"); }

  // Places the file in C:\QV\TMP and calls QVMANX1 with the five items.
  void Run(const std::string& xml, const std::string& script) {
    Place(xml);
    Call(script);
  }
  void Place(const std::string& xml) { home_.Write("C/QV/TMP/NOTA.XML", xml); }
  void Call(const std::string& script) {
    home_.UseScript(script);
    user_ = Pad("JOAO", 10);
    factor_ = kFactorOne;
    name_ = Pad("NOTA.XML", 90);
    cnpj_ = std::string(14, 'x');
    number_ = std::string(8, 'x');
    qv::loader::CallProgram("C:\\QV\\PRG\\QVMANX1", {{user_.data(), 10}, {factor_.data(), 10},
                                                    {name_.data(), 90}, {cnpj_.data(), 14},
                                                    {number_.data(), 8}});
    EXPECT_THAT(home_.Failures(), IsEmpty()) << home_.Read("transcript.txt");
  }
  std::string Item(const std::string& code) const {
    for (const std::string& r : home_.Items())
      if (r.compare(0, code.size(), code) == 0 && r[code.size()] == ' ') return r;
    return "";
  }
  // The data files and logs, the work folder left out.
  std::string Snapshot() const {
    const std::string all = home_.Snapshot();
    return all.substr(0, all.find("== C/QV/TMP/"));
  }
  std::string Calls() const { return home_.Read("C/QV/TMP/QVMANX2.CALLS"); }

  StockHome home_;
  std::string user_, factor_, name_, cnpj_, number_;
};

TEST(Qvmanx1Definition, MatchesTheDataBlock) {
  qv::forms::ProgramLayout layout;
  layout.program = "QVMANX1";
  layout.version = 72;
  layout.size = 2067;
  layout.message_offset = 1;
  layout.message_width = 100;
  layout.fields = {{"ACAO", 0, 1},           {"ITENS[1]", 101, 95},  {"ITENS[20]", 1906, 95},
                   {"ITENS[1].MARCA", 195, 1}, {"GARAGEM", 2001, 1},   {"LINHAS", 2003, 4},
                   {"CUSTO_CADASTRO", 2007, 8}, {"CUSTO_NOVO", 2015, 8}, {"FATOR", 2023, 3},
                   {"DESCRICAO", 2027, 40}};
  const std::string definition = (qv::testing::BuildProgramFolder() / "QVMANX1.qvf").string();
  EXPECT_THAT(qv::forms::CheckDefinitionFile(definition, layout), IsEmpty());
}

// Row 3 left out on the grid: P-100 by its EAN and FILTRO-1 by the supplier's
// code enter garage 3; the ledger days, the two log lines and QVMAN18 once.
TEST_F(Qvmanx1, MatchesByEanAndSupplierCodeAndEntersTheKeptRows) {
  Run(Invoice(),
      "expect MOSTRAR\n  check ITENS[1].NUMERO 1\n  check ITENS[3].NUMERO 3\n  check ITENS[4].NUMERO 0\n"
      "  check LINHAS 3\n  set ITENS[3].MARCA 0\n  set GARAGEM 3\n  action R\n");
  EXPECT_EQ(name_, Pad("NOTA.XML", 90));
  EXPECT_EQ(cnpj_, "11222333000181");
  EXPECT_EQ(number_, "00004321");
  EXPECT_EQ(Calls(), "");  // no pick dialog: the row left out is not matched

  const std::string p = Item("P-100");
  ASSERT_FALSE(p.empty());
  EXPECT_EQ(p.substr(it::kTotalStock.offset, 10), Digits(90000, 10));          // 3 + 3 x 2
  EXPECT_EQ(p.substr(rec::ItemGarageField(3, it::kGarageStock), 10), Digits(60000, 10));
  EXPECT_EQ(p.substr(it::kLastEntryPrice.offset, 10), Digits(110000, 10));     // 22.00 / 2
  EXPECT_EQ(p.substr(it::kAverageCost.offset, 10), Digits(106666, 10));        // (30 + 66) / 9
  EXPECT_EQ(p.substr(it::kLastEntryGarage.offset, 1), "3");
  EXPECT_EQ(p.substr(it::kLastEntryDate.offset, 8), kToday);
  EXPECT_EQ(p.substr(it::kRecentSuppliers.offset + 45, 45),
            Pad("AUTOPECAS SUL", 30) + Pad("5133334444", 15));
  EXPECT_EQ(p.substr(it::kRecentSuppliers.offset + 90, 45),
            Pad(qv::sys::FromUtf8("AUTO PEÇAS NORTE LTDA"), 30) + Pad("5130001111", 15));
  const std::string f = Item("FILTRO-1");
  EXPECT_EQ(f.substr(it::kTotalStock.offset, 10), Digits(10000, 10));
  EXPECT_EQ(f.substr(it::kLastEntryPrice.offset, 10), Digits(100000, 10));

  const std::vector<std::string> ledger = home_.Ledger();
  ASSERT_EQ(ledger.size(), 2u);
  EXPECT_EQ(ledger[1].substr(0, 8), kToday);
  EXPECT_EQ(ledger[1].substr(rec::LedgerGarageField(3, rec::ledger::kEntries), 10), Digits(60000, 10));
  EXPECT_EQ(ledger[1].substr(rec::ledger::kEntryUnitValue, 10), Digits(110000, 10));
  EXPECT_EQ(home_.Ledger("C:\\QV\\RAZ\\FILTRO-1.DTA").size(), 1u);

  std::string line = "3;P-100               ;PASTILHA DE FREIO" + std::string(33, ' ') +
                     qv::sys::FromUtf8(";REPOSIÇÃO XML;") + "      6,0000;;     11,00;     10,66;00004321;" +
                     Pad(qv::sys::FromUtf8("AUTO PEÇAS NORTE LTDA"), 50);
  line.resize(272, ' ');
  const std::vector<std::string> log = home_.StockLogLines();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], std::string(kToday) + " 103000 " + Pad("JOAO", 10) + " " + line);
  EXPECT_EQ(log[1].substr(27, 10), "3;FILTRO-1");

  const std::vector<std::string> payables = home_.PayableLines();
  ASSERT_EQ(payables.size(), 1u);
  EXPECT_EQ(payables[0].substr(0, 25), std::string(kToday) + " 103000 14032024 ");
  EXPECT_EQ(payables[0].substr(25, 11), "00000008100");  // the invoice total heads the block
  EXPECT_EQ(payables[0].substr(25 + 96, 14), "11222333000181");
  EXPECT_EQ(payables[0].substr(25 + 113, 8), "00004321");
}

// "C" on the list: nothing matched or written, the name blank, the message once.
TEST_F(Qvmanx1, CancelImportsNothing) {
  const std::string before = Snapshot();
  Run(Invoice(), "expect MOSTRAR\n  action C\nexpect MENSAGEM\n  message \"Arquivo não importado\"\n  action 0\n");
  EXPECT_EQ(name_, std::string(90, ' '));
  EXPECT_EQ(cnpj_, std::string(14, '0'));
  EXPECT_EQ(number_, std::string(8, '0'));
  EXPECT_EQ(Snapshot(), before);
}

// Documents that are not a readable NF-e: the reason, then "Arquivo não
// importado"; nothing written, QVMAN18 not called.
TEST_F(Qvmanx1, DocumentsNotImported) {
  std::string many;
  for (int n = 1; n <= 401; ++n) many += Det(n, "<xProd>x</xProd>");
  const std::string full = Invoice();
  struct Case { std::string xml; const char* reason; };
  const Case cases[] = {
      {full.substr(0, full.size() - 20), "Arquivo XML inválido"},
      {"<!DOCTYPE x [<!ENTITY a \"b\">]>" + full.substr(full.find('\n') + 1), "Arquivo XML inválido"},
      {"<cteProc><CTe><infCte/></CTe></cteProc>", "Arquivo não é uma NF-e"},
      {"<NFe><infNFe>" + many + "</infNFe></NFe>", "NF-e com mais de 400 itens"},
  };
  for (const Case& c : cases) {
    const std::string before = Snapshot();
    Run(c.xml, std::string("expect MENSAGEM\n  message \"") + c.reason + "\"\n  action 0\n"
               "expect MENSAGEM\n  message \"Arquivo não importado\"\n  action 0\n");
    EXPECT_EQ(name_, std::string(90, ' ')) << c.reason;
    EXPECT_EQ(number_, std::string(8, '0')) << c.reason;
    EXPECT_EQ(Snapshot(), before) << c.reason;
  }
}

// The pick dialog: "3" abandons (the message twice, nothing entered), "4"
// registers the row as a new item under its supplier code, a code names the
// item chosen; a dialog that sets nothing abandons.
TEST_F(Qvmanx1, PickDialogAnswers) {
  const std::string twice =
      "expect MENSAGEM\n  message \"Arquivo não importado\"\n  action 0\n"
      "expect MENSAGEM\n  message \"Arquivo não importado\"\n  action 0\n";
  for (const char* answer : {"3", ""}) {
    home_.Set("QV_TEST_QVMANX2", answer);
    const std::string before = Snapshot();
    Run(Invoice(), "expect MOSTRAR\n  action R\n" + twice);
    EXPECT_EQ(name_, std::string(90, ' ')) << answer;
    EXPECT_EQ(cnpj_, std::string(14, '0')) << answer;
    EXPECT_EQ(Snapshot(), before) << answer;
    EXPECT_TRUE(home_.PayableLines().empty()) << answer;
  }
  EXPECT_EQ(Calls(), Pad("ITEM FORA", 50) + "\n" + Pad("ITEM FORA", 50) + "\n");

  home_.Set("QV_TEST_QVMANX2", "4");
  Run(Invoice(), "expect MOSTRAR\n  action R\n");
  const std::string z = Item("Z-9");
  ASSERT_FALSE(z.empty());
  EXPECT_EQ(z.substr(it::kDescription.offset, 9), "ITEM FORA");
  EXPECT_EQ(z.substr(93, 1), "4");
  EXPECT_EQ(z.substr(95, 5), "UN   ");
  EXPECT_EQ(z.substr(it::kTotalStock.offset, 10), Digits(10000, 10));
  EXPECT_EQ(z.substr(442, 18), "001001001001001001");
  EXPECT_EQ(z.substr(it::kLastEntryGarage.offset, 1), "6");  // garage "0" enters garage 6
  EXPECT_EQ(home_.StockLogLines().size(), 3u);
  EXPECT_EQ(home_.StockLogLines()[2].substr(27, 1), "0");  // the log keeps the form's character
}

// New items without a supplier code: the EAN, then the lowest free number.
TEST_F(Qvmanx1, NewItemCodesByEanAndNumber) {
  home_.Set("QV_TEST_QVMANX2", "4");
  Run(Invoice("<cEAN>7890000000017</cEAN><xProd>Com EAN</xProd><qCom>1</qCom><vUnCom>1</vUnCom><vProd>1</vProd>"),
      "expect MOSTRAR\n  action R\n");
  EXPECT_FALSE(Item("7890000000017").empty());
  Run(Invoice("<xProd>Sem codigo</xProd><qCom>1</qCom><vUnCom>1</vUnCom><vProd>1</vProd>"),
      "expect MOSTRAR\n  action R\n");
  Run(Invoice("<xProd>Outro</xProd><qCom>1</qCom><vUnCom>1</vUnCom><vProd>1</vProd>"),
      "expect MOSTRAR\n  action R\n");
  EXPECT_EQ(Item("000001").substr(30, 10), "SEM CODIGO");
  EXPECT_EQ(Item("000002").substr(30, 5), "OUTRO");
}

// The cost window: 1 unit per box shown, 12 typed: the cost a twelfth; left as
// shown, the row is accepted as costed.
TEST_F(Qvmanx1, CostWindowRecostsWithTheUnitsTyped) {
  // P-100 costs 10.00; a box at 120.00 is 60.00 a unit with its 2 units.
  const std::string third = "<cProd>P-100</cProd><cEAN>SEM GTIN</cEAN><xProd>Caixa</xProd><qCom>1</qCom>"
                            "<vUnCom>120.00</vUnCom><vProd>120.00</vProd>";
  Run(Invoice(third),
      "expect MOSTRAR\n  set GARAGEM 1\n  action R\n"
      "expect FIM-TELA\n  check FATOR 002\n  check CUSTO_CADASTRO 10,00\n  check CUSTO_NOVO 60,00\n"
      "  set FATOR 012\n  action 0\n");
  const std::string p = Item("P-100");
  // 3 + 6 (row 1) + 12 (row 3: 1 box of 12 at 10.00)
  EXPECT_EQ(p.substr(it::kTotalStock.offset, 10), Digits(210000, 10));
  EXPECT_EQ(p.substr(it::kLastEntryPrice.offset, 10), Digits(100000, 10));
  EXPECT_EQ(p.substr(it::kPurchaseFactor.offset, 5), "00002");  // not stored in the register

  Run(Invoice(third),
      "expect MOSTRAR\n  action R\nexpect FIM-TELA\n  check FATOR 002\n  action 0\n");
  EXPECT_EQ(Item("P-100").substr(it::kLastEntryPrice.offset, 10), Digits(600000, 10));
}

// An item held by another process: its row is refused and named, the others
// entered.
TEST_F(Qvmanx1, ARowWhoseItemIsLockedIsRefusedAndNamed) {
  Holder holder(rec::ItemFileDescriptor(), home_.Host("C/QV/DTA/QVMAN02.DTA").string(),
                Pad("P-100", 20));
  ASSERT_TRUE(holder.locked());
  const std::string before = Item("P-100");
  Run(Invoice(), "expect MOSTRAR\n  set ITENS[3].MARCA 0\n  action R\n"
                 "expect MENSAGEM\n  message \"Itens não lançados: 1 (Registro bloqueado)\"\n  action 0\n");
  EXPECT_EQ(Item("P-100"), before);
  EXPECT_EQ(Item("FILTRO-1").substr(it::kTotalStock.offset, 10), Digits(10000, 10));
  EXPECT_EQ(home_.StockLogLines().size(), 1u);
  EXPECT_EQ(home_.PayableLines().size(), 1u);
}

}  // namespace

namespace {

// The same runs with the real pick dialog QVMANX2 in place of the stand-in.
class Qvmanx1Pick : public Qvmanx1 {
 protected:
  void SetUp() override {
    Qvmanx1::SetUp();
    // A new file, never the stand-in's overwritten in place.
    std::filesystem::remove(home_.Host("C/QV/PRG/QVMANX2.so"));
    home_.Install("QVMANX2.so");
    home_.Install("QVMANX2.qvf");
  }
};

TEST(Qvmanx2Definition, MatchesTheDataBlock) {
  qv::forms::ProgramLayout layout;
  layout.program = "QVMANX2";
  layout.version = 1;
  layout.size = 28940;
  layout.action_offset = 60;
  layout.fields = {{"LEGENDA", 0, 30},  {"DESCRICAO_NFE", 30, 30}, {"ACAO", 60, 1},
                   {"PESQUISA", 232, 50}, {"QTDE_LISTA", 282, 3},   {"LISTA[1]", 285, 70},
                   {"LISTA[400]", 28215, 70}, {"ITEM", 28285, 655},  {"ITEM.CODIGO", 28285, 20}};
  const std::string definition = (qv::testing::BuildProgramFolder() / "QVMANX2.qvf").string();
  EXPECT_THAT(qv::forms::CheckDefinitionFile(definition, layout), IsEmpty());
}

// Row 3 (Z-9, no EAN) reaches the dialog; what each way through it enters.
TEST_F(Qvmanx1Pick, SearchesAndAnswers) {
  const std::string head = "expect MOSTRAR\n  set ITENS[1].MARCA 0\n  set ITENS[2].MARCA 0\n  action R\n"
                           "expect DESABILITAR\n  check LEGENDA raw \"EAN NF-e:             0       \"\n"
                           "  check DESCRICAO_NFE raw \"ITEM FORA\"\n  check PESQUISA raw \"ITEM FORA\"\n";
  const std::string confirm = "expect HABILITAR\n  action 0\n";
  struct Case { const char* what; std::string script; const char* entered; };
  const Case cases[] = {
      {"by EAN", head + "  set PESQUISA 7891234567895\n  action B\nexpect LE-NOME\n  check QTDE_LISTA 001\n"
                        "  select LISTA 1\nexpect HABILITAR\n  check ITEM.CODIGO P-100\n  action 0\n", "P-100"},
      {"by description from the text on", head + "  action D\nexpect LE-NOME\n  check QTDE_LISTA 001\n"
       "  check LISTA[1] raw \"P-100               P-100                PASTILHA DE FREIO\"\n"
       "  select LISTA 1\n" + confirm, "P-100"},
      {"by code from the text on, no prefix test", head + "  set PESQUISA A\n  action 1\nexpect LE-NOME\n"
       "  check QTDE_LISTA 002\n  check LISTA[1].CODIGO FILTRO-1\n  select LISTA 1\n" + confirm, "FILTRO-1"},
      {"a code typed", head + "  set ITEM.CODIGO FILTRO-1\n  action 1\n" + confirm, "FILTRO-1"},
      {"an EAN search on the description lists nothing and starts over",
       head + "  action B\nexpect DESABILITAR\n  set ITEM.CODIGO P-100\n  action 1\n" + confirm, "P-100"},
      {"back, then new", head + "  set ITEM.CODIGO P-100\n  action 1\nexpect HABILITAR\n  action 2\n"
       "expect DESABILITAR\n  action 4\n", "Z-9"},
  };
  for (const Case& c : cases) {
    Reset();
    Run(Invoice(), c.script);
    EXPECT_EQ(name_, Pad("NOTA.XML", 90)) << c.what;
    const std::string item = Item(c.entered);
    ASSERT_FALSE(item.empty()) << c.what;
    EXPECT_EQ(item.substr(it::kLastEntryDate.offset, 8), kToday) << c.what;
    EXPECT_EQ(home_.StockLogLines().size(), 1u) << c.what;
    EXPECT_EQ(home_.StockLogLines()[0].substr(29, 20), Pad(c.entered, 20)) << c.what;
  }
}

TEST_F(Qvmanx1Pick, AbandonAndAFailingDialog) {
  const std::string twice =
      "expect MENSAGEM\n  message \"Arquivo não importado\"\n  action 0\n"
      "expect MENSAGEM\n  message \"Arquivo não importado\"\n  action 0\n";
  for (const char* at : {"  action 3\n", "  fail 5\n"}) {
    Reset();
    const std::string before = Snapshot();
    Run(Invoice(), std::string("expect MOSTRAR\n  action R\nexpect DESABILITAR\n") + at + twice);
    EXPECT_EQ(name_, std::string(90, ' ')) << at;
    EXPECT_EQ(Snapshot(), before) << at;
  }
}

}  // namespace

namespace {

// P-100's ledger day held past the bounded wait: P-100 is put back as it
// was read and named; FILTRO-1 is entered.
TEST_F(Qvmanx1, ALedgerDayHeldPutsTheItemBack) {
  std::string today(rec::kItemLedgerRecordLength, '0');
  today.replace(0, 8, kToday);
  home_.Put(rec::ItemLedgerDescriptor(), kLedgerPad, {PastilhaLedgerDay(), today});
  const std::string before = Item("P-100");
  Holder holder(rec::ItemLedgerDescriptor(), home_.Host("C/QV/RAZ/P-100.DTA").string(), kToday);
  ASSERT_TRUE(holder.locked());
  Run(Invoice(), "expect MOSTRAR\n  set ITENS[3].MARCA 0\n  action R\n"
                 "expect MENSAGEM\n  message \"Itens não lançados: 1 (Razão do item não atualizado: "
                 "entrada não efetuada)\"\n  action 0\n");
  EXPECT_EQ(Item("P-100"), before);
  EXPECT_EQ(Item("FILTRO-1").substr(it::kTotalStock.offset, 10), Digits(10000, 10));
  EXPECT_EQ(home_.StockLogLines().size(), 1u);
}

// A supplier code that cannot name a ledger file is no code for a new item:
// the number is taken.
TEST_F(Qvmanx1, ASupplierCodeTheNameCheckRefusesGivesWayToANumber) {
  home_.Set("QV_TEST_QVMANX2", "4");
  Run(Invoice("<cProd>A/B</cProd><xProd>Barra</xProd><qCom>1</qCom><vUnCom>1</vUnCom><vProd>1</vProd>"),
      "expect MOSTRAR\n  action R\n");
  EXPECT_EQ(Item("000001").substr(30, 5), "BARRA");
  EXPECT_TRUE(Item("A/B").empty());
}

// Two imports at once, each creating a new item by number: two codes.
TEST_F(Qvmanx1, TwoImportsCreatingNewItemsAtOnceGetDifferentCodes) {
  home_.Install("NFECALL");
  std::filesystem::remove(home_.Host("C/QV/PRG/QVMANX2.so"));
  home_.Install("QVMANX2.so");
  home_.Install("QVMANX2.qvf");
  const std::string script = "expect MOSTRAR\n  set ITENS[1].MARCA 0\n  set ITENS[2].MARCA 0\n"
                             "  action R\nexpect DESABILITAR\n  action 4\n";
  std::vector<std::string> files;
  for (int k = 0; k < 2; ++k) {
    const std::string f = home_.Host("nota" + std::to_string(k) + ".xml").string();
    home_.Write("nota" + std::to_string(k) + ".xml",
                Invoice("<xProd>Sem codigo " + std::to_string(k) +
                        "</xProd><qCom>1</qCom><vUnCom>1</vUnCom><vProd>1</vProd>"));
    files.push_back(f);
  }
  // Rows 1 and 2 left out; row 3 of each becomes a new item by number.
  // Each process with a script and a transcript of its own.
  qv::testing::ProcessResult results[2];
  auto run = [&](int k) {
    const std::string n = std::to_string(k);
    home_.Write("script" + n + ".txt", script);
    results[k] = home_.TempWorkstation::Run({home_.Host("C/QV/PRG/NFECALL").string(), files[k]},
                           {"QV_DIALOG_SCRIPT=" + home_.Host("script" + n + ".txt").string(),
                            "QV_TRANSCRIPT=" + home_.Host("transcript" + n + ".txt").string()});
  };
  std::thread a(run, 0);
  std::thread b(run, 1);
  a.join();
  b.join();
  EXPECT_EQ(results[0].exit_code, 0) << results[0].err;
  EXPECT_EQ(results[1].exit_code, 0) << results[1].err;
  const std::string one = Item("000001"), two = Item("000002");
  ASSERT_FALSE(one.empty());
  ASSERT_FALSE(two.empty());
  EXPECT_NE(one.substr(30, 50), two.substr(30, 50));
  EXPECT_TRUE(Item("000003").empty());
}

}  // namespace

namespace {

// The 41 items of a public NF-e over three pages: a mark changed on page 2
// is kept across the page turns; "C" still imports nothing. A failing form
// leaves the list as "C" does.
TEST_F(Qvmanx1, FortyOneItemsOverThreePages) {
  const std::string xml = qv::testing::ReadHostFile(
      std::string(QV_NFE_FIXTURES) + "/35180834128745000152550010000476861118934859-nfe.xml");
  const std::string before = Snapshot();
  Run(xml,
      "expect MOSTRAR\n  check ITENS[1].NUMERO 1\n  check ITENS[20].NUMERO 20\n  check LINHAS 21\n"
      "  check ITENS[1].TEXTO \"7997846900945  GRANOLA TRADICIONAL 800G  36.0000    462.24\"\n"
      "  action P\n"
      "expect MOSTRAR\n  check ITENS[1].NUMERO 21\n  set ITENS[1].MARCA 0\n  action P\n"
      "expect MOSTRAR\n  check ITENS[1].NUMERO 41\n  check ITENS[2].NUMERO 0\n  check LINHAS 1\n  action P\n"
      "expect MOSTRAR\n  check ITENS[1].NUMERO 0\n  check LINHAS 0\n  action A\n"
      "expect MOSTRAR\n  check ITENS[1].NUMERO 41\n  action A\n"
      "expect MOSTRAR\n  check ITENS[1].NUMERO 21\n  check ITENS[1].MARCA 0\n  check ITENS[2].MARCA 1\n"
      "  action 0\n"
      "expect MOSTRAR\n  check ITENS[1].NUMERO 21\n  action C\n"
      "expect MENSAGEM\n  message \"Arquivo não importado\"\n  action 0\n");
  EXPECT_EQ(name_, std::string(90, ' '));
  EXPECT_EQ(Snapshot(), before);

  Run(xml, "expect MOSTRAR\n  fail 5\nexpect MENSAGEM\n  message \"Arquivo não importado\"\n  action 0\n");
  EXPECT_EQ(name_, std::string(90, ' '));
  EXPECT_EQ(Snapshot(), before);
}

}  // namespace

namespace {

// Files in C:\QV\TMP that are no documents to read: a FIFO (never waited
// for), a sparse file far over the size bound (refused by its size before a
// byte is read) and a link to a file elsewhere (never followed). Each is
// refused as an invalid file, and nothing is written.
TEST_F(Qvmanx1, AFifoAHugeSparseFileAndALinkAreRefusedUnread) {
  const std::string tmp = home_.Host("C/QV/TMP").string();
  home_.Write("fora/NOTA.XML", Invoice());
  const struct {
    const char* name;
    std::function<void(const std::string&)> make;
  } cases[] = {
      {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"a sparse file of 64 MiB, four times the bound",
       [](const std::string& p) {
         qv::testing::WriteHostFile(p, "<");
         ASSERT_EQ(::truncate(p.c_str(), 64ll << 20), 0);
       }},
      {"a link", [this](const std::string& p) {
         std::filesystem::create_symlink(home_.Host("fora/NOTA.XML"), p);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(tmp + "/NOTA.XML");
    c.make(tmp + "/NOTA.XML");
    const std::string before = Snapshot();
    Call("expect MENSAGEM\n  message \"Arquivo XML inválido\"\n  action 0\n"
         "expect MENSAGEM\n  message \"Arquivo não importado\"\n  action 0\n");
    EXPECT_EQ(name_, std::string(90, ' '));
    EXPECT_EQ(Snapshot(), before);
  }
  std::filesystem::remove(tmp + "/NOTA.XML");
}

// An issuer name with a line break and ";" written as character references:
// the item's supplier field and the stock log hold blanks, and every log
// line stays one line of its own length with its own fields.
TEST_F(Qvmanx1, ControlCharactersAndSeparatorsOfTheDocumentBecomeBlanks) {
  std::string xml = Invoice();
  const std::string name = "Auto Pe\xC3\xA7" "as Norte Ltda";
  xml.replace(xml.find(name), name.size(), "Auto&#13;&#10;99;FORGED;LOG;LINE");
  Run(xml, "expect MOSTRAR\n  set ITENS[3].MARCA 0\n  set GARAGEM 3\n  action R\n");
  const std::string p = Item("P-100");
  ASSERT_FALSE(p.empty());
  EXPECT_EQ(p.substr(it::kRecentSuppliers.offset + 90, 30), Pad("AUTO  99;FORGED;LOG;LINE", 30));
  const std::vector<std::string> log = home_.StockLogLines();
  ASSERT_EQ(log.size(), 2u);
  for (const std::string& line : log) {
    EXPECT_EQ(line.size(), 27u + 272u) << line;
    EXPECT_EQ(line.substr(27 + 133, 50), Pad("AUTO  99 FORGED LOG LINE", 50)) << line;
  }
}

}  // namespace

// An invoice of 20 rows, P-100 and FILTRO-1 in turn, killed with SIGKILL at
// random points of its import: the rows on file are all of them or none,
// each item's stock agrees with its ledger day, and the same invoice
// imported again, as a user would after the kill, is entered exactly once.
// QVTEST_KILLS sets a larger number of kills for a campaign by hand.
class Qvmanx1Kills : public Qvmanx1 {
 protected:
  static constexpr int kRowsEach = 10;
  static std::string TwentyRows() {
    std::string dets;
    for (int n = 1; n <= 2 * kRowsEach; ++n) dets += Det(n, n % 2 == 1 ? kPadRow : kFilterRow);
    return InvoiceWith(dets, "760.00");
  }
  static constexpr char kScript[] = "expect MOSTRAR\n  set GARAGEM 3\n  action R\n";

  // How many times the invoice stands entered (0 or more); empty `wrong`
  // when the files agree with each other.
  int TimesEntered(std::vector<std::string>* wrong) const {
    const long long pad = std::stoll(Item("P-100").substr(it::kTotalStock.offset, 10)) - 30000;
    const long long filter = std::stoll(Item("FILTRO-1").substr(it::kTotalStock.offset, 10));
    auto entries = [&](std::string_view ledger) {
      long long sum = 0;
      for (const std::string& day : home_.Ledger(ledger)) {
        if (day.substr(0, 8) == kToday) {
          sum += std::stoll(day.substr(rec::LedgerGarageField(3, rec::ledger::kEntries), 10));
        }
      }
      return sum;
    };
    if (entries(kLedgerPad) != pad) wrong->push_back("P-100 stock against its ledger day");
    if (entries("C:\\QV\\RAZ\\FILTRO-1.DTA") != filter) {
      wrong->push_back("FILTRO-1 stock against its ledger day");
    }
    const long long pad_rows = pad / (kRowsEach * 60000);
    const long long filter_rows = filter / (kRowsEach * 10000);
    if (pad % (kRowsEach * 60000) != 0 || filter % (kRowsEach * 10000) != 0 ||
        pad_rows != filter_rows) {
      wrong->push_back("part of the invoice entered: P-100 " + std::to_string(pad) +
                       ", FILTRO-1 " + std::to_string(filter));
    }
    return static_cast<int>(pad_rows);
  }
};

TEST_F(Qvmanx1Kills, KilledAnywhereTheInvoiceIsAllOrNothingAndEntersOnceAgain) {
  const unsigned seed = std::random_device()();
  qv::testing::RandomKills kills(seed);
  const std::string xml = TwentyRows();
  Place(xml);
  const std::chrono::microseconds whole = kills.Time([&] { Call(kScript); });
  {
    std::vector<std::string> wrong;
    ASSERT_EQ(TimesEntered(&wrong), 1);  // the checker, on a whole import
    ASSERT_THAT(wrong, IsEmpty());
  }
  // The calls an import owes: one stock-log line a row, one hand-over.
  const std::size_t lines_per_import = home_.StockLogLines().size();
  std::size_t handed_over = home_.PayableLines().size();
  char root[50];
  std::memset(root, ' ', sizeof root);
  std::memcpy(root, "C:", 2);
  const int count = qv::testing::RandomKills::Count(24);
  int running = 0;  // kills that found the import still running
  for (int k = 0; k < count; ++k) {
    Reset();
    Place(xml);
    const bool ended = kills.RunAndKill([&] { Call(kScript); }, whole);
    std::vector<std::string> wrong;
    const int entered = TimesEntered(&wrong);
    ASSERT_THAT(wrong, IsEmpty()) << "kill " << k << " of seed " << seed;
    if (!ended) ++running;
    // The next start makes what the killed import owed: its lines and its
    // hand-over once when it was entered, nothing when it was not.
    EXPECT_THAT(qv::common::SettleOwedCalls(root), IsEmpty());
    handed_over += entered;
    ASSERT_EQ(home_.StockLogLines().size(), entered * lines_per_import) << "kill " << k;
    ASSERT_EQ(home_.PayableLines().size(), handed_over) << "kill " << k;
    if (entered == 0) {
      Call(kScript);  // imported again
      ASSERT_EQ(TimesEntered(&wrong), 1) << "kill " << k << " of seed " << seed;
      ASSERT_THAT(wrong, IsEmpty()) << "kill " << k << " of seed " << seed;
      ASSERT_EQ(home_.PayableLines().size(), ++handed_over) << "kill " << k;
    }
  }
  RecordProperty("kills", count);
  RecordProperty("killed_running", running);
}
