// QVMAN15 run through the loader, its screens answered from scripts: the
// start-up (the eight files created, the two entry files not, a missing code
// table, the areas in their order), the dispatch on a table of codes, the
// selection kept from one option to the next; the spools of options "1",
// "2", "4", "3", "5", "7" and "8" byte for byte.
#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/records/dated_entry_records.h"
#include "common/records/item_record.h"
#include "common/records/posting_record.h"
#include "common/records/service_record.h"
#include "common/records/vehicle_record.h"
#include "platform/forms/definition_check.h"
#include "platform/loader/loader.h"
#include "tests/support/handler_front_end.h"
#include "tests/lists/lists_home.h"
#include "tests/support/temp_workstation.h"
#include "tests/support/test_records.h"

namespace {

namespace rec = qv::records;
using namespace lists::testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using qv::testing::Digits;

const std::string kProductHeader =
    "CODIGO                         EAN DESCRICAO                                               "
    "ESTOQUE        CUSTO        MEDIO";

std::string Head(const std::string& h) { return h + "\r\n\n"; }
std::string Det(const std::string& l) { return l + "\r\n"; }

// One option run from a fresh "INICIA" with `settings`, then "0".
std::string Option(char code, const std::string& settings) {
  return "expect INICIA\n" + settings + "  action " + std::string(1, code) +
         "\nexpect INICIA\n  action 0\n";
}

class Qvman15 : public ::testing::Test {
 protected:
  std::string RunOne(char code, const std::string& settings) {
    home_.ClearPrinted();
    EXPECT_EQ(home_.Run(Option(code, settings)), 0);
    EXPECT_THAT(home_.Failures(), IsEmpty()) << home_.Read("transcript.txt");
    const std::vector<std::string> printed = home_.Printed();
    EXPECT_EQ(printed.size(), 1u);
    return printed.empty() ? "" : printed.front();
  }
  void Tables(bool with_tab03) {
    for (int t = 1; t <= 5; ++t) {
      if (t == 3 && !with_tab03) continue;
      home_.Write("C/QV/DTA/TAB0" + std::to_string(t) + ".INI",
                  "001 NENHUM\r\n002 TABELA " + std::to_string(t) + "\r\n");
    }
  }
  ListsHome home_;
};

TEST_F(Qvman15, DefinitionMatchesTheBlock) {
  qv::forms::ProgramLayout layout;
  layout.program = "QVMAN15";
  layout.version = 54;
  layout.size = 65855;
  layout.message_offset = 2;
  layout.message_width = 100;
  layout.fields = {{"OPCAO", 0, 1},           {"CODIGO", 102, 20},
                   {"GARAGEM1", 122, 1},      {"GARAGEM6", 127, 1},
                   {"TIPO_ACIMA_ZERO", 128, 1}, {"TIPO_ZERO", 129, 1},
                   {"DATA_INICIAL", 130, 8},  {"DATA_FINAL", 138, 8},
                   {"ARQUIVO_ESCOLHIDO", 146, 90}, {"QTDE_ARQUIVOS", 238, 3},
                   {"ARQUIVOS[1]", 241, 90},  {"ARQUIVOS[360]", 32551, 90},
                   {"TAB01[1]", 32681, 33},   {"TAB03[1]", 39281, 33},
                   {"TAB02[1]", 45881, 33},   {"TAB05[200]", 65648, 33},
                   {"SEL_TAB01", 65696, 3},   {"SEL_TAB05", 65708, 3},
                   {"QTDE_TAB01", 65711, 3},  {"QTDE_TAB05", 65723, 3},
                   {"ORGAO", 65726, 30},      {"EMPRESA", 65756, 30},
                   {"PINTURA", 65786, 15},    {"CIDADE", 65801, 40},
                   {"GRUPO", 65841, 2},       {"COMBUSTIVEL1", 65843, 1},
                   {"COMBUSTIVEL7", 65849, 1}, {"TIPO1", 65850, 1},
                   {"TIPO5", 65854, 1}};
  const std::string definition = (qv::testing::BuildProgramFolder() / "QVMAN15.qvf").string();
  EXPECT_THAT(qv::forms::CheckDefinitionFile(definition, layout), IsEmpty());
}

// All files missing, TAB03.INI too: the eight files exist afterwards and are
// empty, the two entry files do not; one message names TAB03; TAB03's area
// (the second) and count stay cleared, TAB02 fills the third area.
TEST_F(Qvman15, StartUpCreatesTheEightFilesAndLoadsTheTablesInTheirAreas) {
  Tables(false);
  const std::string script =
      "expect MENSAGEM\n  message \"Tabela TAB03 não localizada\"\n"
      "expect INICIA\n"
      "  check QTDE_TAB01 2\n  check QTDE_TAB02 2\n  check QTDE_TAB03 0\n"
      "  check TAB02[2].TEXTO \"TABELA 2\"\n  check TAB03[1].CODIGO 0\n"
      "  check TAB04[2].TEXTO \"TABELA 4\"\n"
      "  action 0\n";
  EXPECT_EQ(home_.Run(script), 0);
  EXPECT_THAT(home_.Failures(), IsEmpty()) << home_.Read("transcript.txt");
  for (const char* f : {"QVMAN01", "QVMAN02", "QVMAN03", "QVMAN05", "QVMAN06", "QVMAN09",
                        "QVMAN10", "QVMAN12"}) {
    EXPECT_TRUE(home_.Exists(std::string("C/QV/DTA/") + f + ".DTA")) << f;
  }
  EXPECT_FALSE(home_.Exists("C/QV/DTA/QVMAN11.DTA"));
  EXPECT_FALSE(home_.Exists("C/QV/DTA/QVMAN16.DTA"));
  // The third area lies at 32681 + 2 x 6600: TAB02's rows.
  EXPECT_THAT(home_.Procedures("QVMAN15"), ElementsAre("-", "MENSAGEM", "INICIA"));
}

// A row picked in a code table returns "S", a code outside the dispatch
// table: nothing runs and the form comes back with the picked code.
TEST_F(Qvman15, ACodeOutsideTheTableRunsNothingAndTheFormComesBack) {
  Tables(true);
  const std::string script =
      "expect INICIA\n  select TAB02 2\n"
      "expect INICIA\n  check SEL_TAB02 2\n  check SEL_TAB01 0\n  action 0\n";
  EXPECT_EQ(home_.Run(script), 0);
  EXPECT_THAT(home_.Failures(), IsEmpty()) << home_.Read("transcript.txt");
  EXPECT_THAT(home_.Procedures("QVMAN15"), ElementsAre("-", "INICIA", "INICIA"));
  EXPECT_THAT(home_.Printed(), IsEmpty());
}

// The option code is compared exactly: lower-case letters, a blank and
// codes outside the table run nothing (no spool, no export) and "INICIA"
// comes back, until "0".
TEST_F(Qvman15, TheDispatchOnATableOfCodes) {
  Tables(true);
  std::shared_ptr<qv::forms::HandlerFrontEnd> fe = qv::forms::UseHandlers();
  fe->Add([](qv::forms::FormCall&) { return 0; });  // the first call
  for (char code : {'a', 'k', ' ', 'X', 'B', 'N'}) {
    fe->Add([code](qv::forms::FormCall& c) {
      c.set_action(code);
      return 0;
    });
  }
  fe->Add([](qv::forms::FormCall& c) {
    c.set_action('0');
    return 0;
  });
  qv::loader::CallProgram("C:\\QV\\PRG\\QVMAN15", {});
  EXPECT_EQ(fe->calls(), (std::vector<std::string>{"", "INICIA", "INICIA", "INICIA", "INICIA",
                                                   "INICIA", "INICIA", "INICIA"}));
  EXPECT_EQ(fe->pending(), 0u);
  EXPECT_THAT(home_.Printed(), IsEmpty());
  EXPECT_FALSE(home_.Exists("C/QV/TMP/AGENDA.CSV"));
  EXPECT_FALSE(home_.Exists("C/QV/TMP/FROTA.CSV"));
}

// A forms failure on the first call: the error line, and nothing created or
// loaded, although every file is missing.
TEST_F(Qvman15, AFailedFirstCallCreatesNothing) {
  home_.Write("C/QV/PRG/QVMAN15.qvf", "program QVMAN15\nversion 53\nsize 65855\n");
  ::testing::internal::CaptureStdout();
  home_.Run("expect INICIA\n  action 0\n");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Dialog Error00003\n");
  EXPECT_THAT(home_.Transcript(), ElementsAre("QVMAN15 - first error=00003"));
  for (const std::string& f : home_.Files()) EXPECT_EQ(f.rfind("C/QV/DTA/", 0), std::string::npos) << f;
}

TEST_F(Qvman15, AFailedInitiaEndsTheModule) {
  Tables(true);
  home_.Run("expect INICIA\n  fail 30\n");
  EXPECT_THAT(home_.Procedures("QVMAN15"), ElementsAre("-", "INICIA"));
}

class Qvman15Items : public Qvman15 {
 protected:
  void SetUp() override {
    Tables(true);
    std::string filter = Item("FILTRO", "FILTRO DE OLEO", '0');
    filter.replace(80, 13, "7891234567890");
    filter.replace(rec::ItemGarageField(1, rec::item::kGarageStock), 10, Digits(100000, 10));
    filter.replace(rec::ItemGarageField(2, rec::item::kGarageStock), 10, Digits(25000, 10));
    filter.replace(121, 10, Digits(100000, 10));
    filter.replace(161, 10, Digits(123456, 10));
    std::string diesel = Item("DIESEL", "OLEO DIESEL", '1');
    diesel.replace(80, 13, Digits(0, 13));
    home_.Put(rec::ItemFileDescriptor(), kItemFile, {filter, diesel});
  }
};

// Garage 1 alone, both kinds; then garages 1 and 2 with the code typed
// before still on the form.
TEST_F(Qvman15Items, ProductListByteForByte) {
  const std::string spool = RunOne('1', "  set GARAGEM1 1\n  set TIPO_ACIMA_ZERO 1\n  set TIPO_ZERO 1\n");
  EXPECT_EQ(spool,
            Head(kProductHeader) +
                Det(Line({{0, "DIESEL"}, {33, "0"}, {35, "OLEO DIESEL"}, {92, "0,0000"},
                          {105, "0,0000"}, {118, "0,0000"}})) +
                Det(Line({{0, "FILTRO"}, {21, "7891234567890"}, {35, "FILTRO DE OLEO"},
                          {91, "10,0000"}, {104, "12,3456"}, {117, "10,0000"}})));
  // Only kind "0", garages 1 and 2.
  const std::string two = RunOne(
      '1', "  set GARAGEM1 1\n  set GARAGEM2 1\n  set TIPO_ACIMA_ZERO 0\n  set TIPO_ZERO 1\n");
  EXPECT_EQ(two, Head(kProductHeader) +
                     Det(Line({{0, "FILTRO"}, {21, "7891234567890"}, {35, "FILTRO DE OLEO"},
                               {91, "12,5000"}, {104, "12,3456"}, {117, "10,0000"}})));
}

TEST_F(Qvman15Items, TheSelectionStaysFromOneOptionToTheNext) {
  const std::string script =
      "expect INICIA\n  set CODIGO FILTRO\n  set TIPO_ZERO 1\n  set GARAGEM1 1\n  action 1\n"
      "expect INICIA\n  check CODIGO FILTRO\n  action 1\n"
      "expect INICIA\n  action 0\n";
  EXPECT_EQ(home_.Run(script), 0);
  EXPECT_THAT(home_.Failures(), IsEmpty()) << home_.Read("transcript.txt");
  const std::vector<std::string> printed = home_.Printed();
  ASSERT_EQ(printed.size(), 2u);
  EXPECT_EQ(printed[0], printed[1]);
  EXPECT_NE(printed[0].find("FILTRO DE OLEO"), std::string::npos);
}

// The 64th detail line ends a page; the 65th stands under a new header.
TEST_F(Qvman15Items, The65thLineStartsANewPage) {
  std::vector<std::string> items;
  for (int i = 1; i <= 65; ++i) items.push_back(Item("I" + Digits(i, 3), "PECA", '0'));
  home_.Put(rec::ItemFileDescriptor(), kItemFile, items);
  const std::string spool = RunOne('1', "  set TIPO_ZERO 1\n");
  std::string expected = Head(kProductHeader);
  auto line = [](int i) {
    return Det(Line({{0, "I" + Digits(i, 3)}, {33, "0"}, {35, "PECA"}, {92, "0,0000"},
                     {105, "0,0000"}, {118, "0,0000"}}));
  };
  for (int i = 1; i <= 64; ++i) expected += line(i);
  expected += "\r\f" + Head(kProductHeader) + line(65);
  EXPECT_EQ(spool, expected);
}

// GIRO and DIAS: 10 days since the reference date with exits 25 and stock
// 100; a stored average with a cover of 12,345 days; a zero average.
TEST_F(Qvman15Items, StockTurnoverGiroAndDias) {
  namespace it = rec::item;
  std::string ten = Item("A-DEZ", "DEZ DIAS", '0');
  ten.replace(105, 8, "20240315");
  ten.replace(rec::ItemGarageField(1, it::kIssuedQuantity), 10, Digits(250000, 10));
  ten.replace(rec::ItemGarageField(1, it::kGarageStock), 10, Digits(1000000, 10));
  ten.replace(rec::ItemGarageField(1, it::kEnteredQuantity), 10, Digits(1250000, 10));
  std::string far = Item("B-LONGE", "LONGE", '0');
  far.replace(105, 8, "00000000");
  far.replace(rec::ItemGarageField(1, it::kGarageStock), 10, Digits(1234500, 10));
  far.replace(rec::ItemGarageField(1, it::kDailyIssueAverage), 10, Digits(10000, 10));
  std::string none = Item("C-ZERO", "SEM SAIDAS", '0');
  none.replace(105, 8, "20240315");
  none.replace(rec::ItemGarageField(1, it::kGarageStock), 10, Digits(50000, 10));
  home_.Put(rec::ItemFileDescriptor(), kItemFile, {ten, far, none});
  const std::string spool = RunOne('2', "  set GARAGEM1 1\n  set TIPO_ZERO 1\n");
  const std::string header =
      "CODIGO               DESCRICAO                                               ESTOQUE     "
      "ENTRADAS       SAIDAS         GIRO  DIAS";
  EXPECT_EQ(spool,
            Head(header) +
                Det(Line({{0, "A-DEZ"}, {21, "DEZ DIAS"}, {76, "100,0000"}, {89, "125,0000"},
                          {103, "25,0000"}, {115, "2,500000"}, {127, "40"}})) +
                Det(Line({{0, "B-LONGE"}, {21, "LONGE"}, {76, "123,4500"}, {91, "0,0000"},
                          {104, "0,0000"}, {115, "0,010000"}, {125, "2345"}})) +
                Det(Line({{0, "C-ZERO"}, {21, "SEM SAIDAS"}, {78, "5,0000"}, {91, "0,0000"},
                          {104, "0,0000"}, {115, "0,000000"}, {128, "0"}})));
}

// The hour type's code and hours in their masks, the value at its rate; a
// missing hour type after a found one: "SEM CADASTRO" and a value of 0.
TEST_F(Qvman15, ServiceListByteForByte) {
  Tables(true);
  home_.Put(rec::ServiceFileDescriptor(), kServiceFile,
            {Service("S1", "TROCA DE OLEO", "005", "00150"),
             Service("S2", "ALINHAMENTO", "009", "00050"),
             Service("S3", "LAVAGEM", "000", "00100")});
  home_.Put(rec::HourTypeFileDescriptor(), kHourFile,
            {HourType("005", "MECANICO ESPECIALIZADO", 4000),
             HourType("000", "GERAL", 1000)});
  const std::string spool = RunOne('4', "");
  const std::string header =
      "CODIGO               DESCRICAO                                          COD.HORA   HORAS "
      "PADRAO        VALOR TIPO";
  EXPECT_EQ(spool,
            Head(header) +
                Det(Line({{0, "S1"}, {21, "TROCA DE OLEO"}, {79, "5"}, {94, "1,50"},
                          {104, "60,0000"}, {112, "MECANICO ESPECIALIZA"}})) +
                Det(Line({{0, "S2"}, {21, "ALINHAMENTO"}, {79, "9"}, {94, "0,50"},
                          {105, "0,0000"}, {112, "SEM CADASTRO"}})) +
                Det(Line({{0, "S3"}, {21, "LAVAGEM"}, {79, "0"}, {94, "1,00"},
                          {104, "10,0000"}, {112, "GERAL"}})));
}

class Qvman15Movements : public Qvman15 {
 protected:
  void SetUp() override {
    Tables(true);
    std::string other = Vehicle("XYZ9999", "99", "FORA DO FILTRO");
    other[326] = '6';  // a type no selector takes
    home_.Put(rec::VehicleFileDescriptor(), kVehicleFile,
              {Vehicle("ABC1234", "F-12", "ONIBUS URBANO"), other});
    home_.Put(rec::ItemFileDescriptor(), kItemFile, {Item("FILTRO", "FILTRO DE OLEO", '0')});
    home_.Put(rec::ServiceFileDescriptor(), kServiceFile,
              {Service("REVISAO", "REVISAO GERAL DO MOTOR E DA TRANSMISSAO", "005", "00100"),
               Service("VAZIO", "SEM LANCAMENTOS", "005", "00100")});
    auto p = [](std::string plate, std::string code, std::string date, char type, char garage,
                std::string seq = "01") {
      PostingSpec s;
      s.plate = std::move(plate);
      s.code = std::move(code);
      s.date = std::move(date);
      s.type = type;
      s.garage = garage;
      s.sequence = std::move(seq);
      s.quantity = 25000;
      s.unit_cost = 33333;
      s.unit_value = 99999;  // the value at 80 is never the one that counts
      return Posting(s);
    };
    // Written out of date order: 15 January, 10 February, 20 February; a
    // posting of garage "0", one of a vehicle not on file, one filtered out,
    // one of garage 2 (not selected) and a service.
    home_.Put(rec::PostingFileDescriptor(), kPostingFile,
              {p("ABC1234", "FILTRO", "20240115", '1', '1'),
               p("ABC1234", "FILTRO", "20240210", '1', '1'),
               p("ABC1234", "FILTRO", "20240220", '1', '0'),
               p("GONE0001", "FILTRO", "20240211", '1', '1'),
               p("XYZ9999", "FILTRO", "20240212", '1', '1'),
               p("ABC1234", "FILTRO", "20240213", '1', '2'),
               p("ABC1234", "REVISAO", "20240214", '2', '1'),
               p("ABC1234", "FILTRO", "20240215", '2', '1', "02")});
  }
  std::string Settings(const std::string& code) {
    std::string s = SelectAll() + "  set GARAGEM2 0\n  set TIPO_ZERO 1\n"
                    "  set DATA_INICIAL 01022024\n  set DATA_FINAL 29022024\n";
    if (!code.empty()) s += "  set CODIGO " + code + "\n";
    return s;
  }
};

TEST_F(Qvman15Movements, ProductMovementsInThePeriodWithTheirTotals) {
  const std::string spool = RunOne('3', Settings("FILTRO"));
  const std::string header =
      "CODIGO               DESCRICAO                                          DATA         "
      "QUANTIDADE        VALOR VEICULO";
  auto line = [](const char* date) {
    return Det(Line({{0, "FILTRO"}, {21, "FILTRO DE OLEO"}, {72, date}, {89, "2,5000"},
                     {102, "8,3332"}, {109, "ABC1234"}, {119, "F-12"}, {129, "ONI"}}));
  };
  EXPECT_EQ(spool, Head(header) + line("10/02/2024") + line("20/02/2024") +
                       Det(Line({{89, "5,0000"}, {101, "16,6664"}})));
  // A blank code and the kind-above-zero flag "0": no totals line.
  const std::string all = RunOne('3', Settings("") + "  set CODIGO \"\"\n");
  EXPECT_EQ(all, Head(header) + line("10/02/2024") + line("20/02/2024"));
}

TEST_F(Qvman15Movements, ServiceMovementsAndTheTotalsOfACodeWithoutPostings) {
  const std::string header =
      "CODIGO               DESCRICAO                                    DATA   QUANTIDADE      "
      "  VALOR VEICULO";
  const std::string spool = RunOne('5', Settings(""));
  EXPECT_EQ(spool, Head(header) +
                       Det(Line({{0, "REVISAO"}, {21, "REVISAO GERAL DO MOTOR E DA TRANSMISSA"},
                                 {60, "14/02/2024"}, {77, "2,5000"}, {90, "8,3332"},
                                 {97, "ABC1234"}, {107, "F-12"}, {117, "ONIBUS URBANO"}})));
  const std::string empty = RunOne('5', Settings("VAZIO"));
  EXPECT_EQ(empty, Head(header) + Det(Line({{77, "0,0000"}, {90, "0,0000"}})));
}

// Another process holds the vehicle ABC1234 and the item FILTRO locked and
// posts meanwhile: the movement list and the fleet fuel export read past the
// locks and never wait.
TEST_F(Qvman15Movements, AListAndAnExportNeverWaitForLocksOfAnotherProcess) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    qv::rf::RecordFile vehicles(rec::VehicleFileDescriptor());
    vehicles.set_path(kVehicleFile);
    qv::rf::RecordFile items(rec::ItemFileDescriptor());
    items.set_path(kItemFile);
    qv::rf::RecordFile postings(rec::PostingFileDescriptor());
    postings.set_path(kPostingFile);
    if (!vehicles.Open(qv::rf::OpenMode::kUpdate).ok() ||
        !items.Open(qv::rf::OpenMode::kUpdate).ok() ||
        !postings.Open(qv::rf::OpenMode::kUpdate).ok()) {
      ::_exit(3);
    }
    vehicles.SetRecord(Pad("ABC1234", 9));
    items.SetRecord(Pad("FILTRO", 20));
    if (!vehicles.ReadKey(true).ok() || !items.ReadKey(true).ok()) ::_exit(4);
    home_.Write("C/QV/TMP/holding", "");
    for (int day = 1; !home_.Exists("C/QV/TMP/release"); ++day) {
      PostingSpec p;
      p.plate = "ABC1234";
      p.code = "FILTRO";
      p.date = "202402" + Digits(10 + day % 18, 2);
      p.sequence = Digits(10 + day % 80, 2);
      postings.SetRecord(Posting(p));
      postings.Write();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::_exit(0);
  }
  while (!home_.Exists("C/QV/TMP/holding")) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const std::string spool = RunOne('3', Settings("FILTRO"));
  EXPECT_NE(spool.find("10/02/2024"), std::string::npos);
  EXPECT_EQ(home_.Run("expect INICIA\n" + SelectAll() +
                      "  action K\nexpect MENSAGEM\nexpect INICIA\n  action 0\n"),
            0);
  EXPECT_THAT(home_.Failures(), IsEmpty()) << home_.Read("transcript.txt");
  EXPECT_NE(home_.Read("C/QV/TMP/FROTA.CSV").find("ABC1234"), std::string::npos);
  EXPECT_THAT(home_.Messages(), ElementsAre(::testing::StartsWith("Salvo em: ")));
  home_.Write("C/QV/TMP/release", "");
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// A posting file that cannot be read: the header and the totals line are
// still handed over, then the file-failure text is shown.
TEST_F(Qvman15Movements, APostingFileThatFailsEndsTheListAndIsNamed) {
  home_.Damage("C/QV/DTA/QVMAN05.DTA", "this is not an indexed file");
  home_.ClearPrinted();
  EXPECT_EQ(home_.Run("expect INICIA\n" + Settings("FILTRO") +
                      "  action 3\nexpect MENSAGEM\nexpect INICIA\n  action 0\n"),
            0);
  EXPECT_THAT(home_.Failures(), IsEmpty()) << home_.Read("transcript.txt");
  EXPECT_THAT(home_.Messages(), ElementsAre(::testing::Not(IsEmpty())));
  const std::vector<std::string> printed = home_.Printed();
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_EQ(printed[0],
            Head("CODIGO               DESCRICAO                                          DATA         "
                 "QUANTIDADE        VALOR VEICULO") +
                Det(Line({{89, "0,0000"}, {102, "0,0000"}})));
}

class Qvman15Dated : public Qvman15 {
 protected:
  void SetUp() override {
    Tables(true);
    std::string ab = Vehicle("ABC1237", "F-7", "CAMINHAO");
    ab.replace(378, 2, "AB");
    std::string blank = Vehicle("XYZ999A", "F-9", "VAN");
    std::string nodigit = Vehicle("SEMNUM", "F-0", "REBOQUE");
    home_.Put(rec::VehicleFileDescriptor(), kVehicleFile, {ab, nodigit, blank});
  }
  static std::string Group(std::string g, char digit, std::string seq, std::string desc,
                           std::string date) {
    return Pad(g, 2) + std::string(1, digit) + seq + Pad(desc, 30) + date + Pad("OBS " + desc, 30);
  }
  static std::string Entry(std::string plate, std::string seq, std::string desc,
                           std::string date) {
    return Pad(plate, 9) + seq + Pad(desc, 30) + "XXXXXXXX" + date + Pad("OBS " + desc, 30);
  }
  static std::string Detail(const std::string& desc, const std::string& date,
                            const std::string& plate, const std::string& fleet,
                            const std::string& name) {
    return Det(Line({{0, desc}, {31, date}, {42, plate}, {52, fleet}, {62, name},
                     {83, "OBS " + desc}}));
  }
  const std::string header_ =
      "DESCRICAO                            DATA VEICULO                                  "
      "OBSERVACAO";
};

// AB + 7 first in sequence order, then the every-group entries of 7; "00"
// never; another digit, another group and a date outside the period are
// not printed; a blank group prints its every-group entries once; a plate
// without a digit prints nothing.
TEST_F(Qvman15Dated, GroupEntriesOwnGroupThenEveryGroup) {
  home_.Put(rec::GroupDatedEntryDescriptor(), kGroupEntryFile,
            {Group("AB", '7', "00", "NUNCA", "10012024"), Group("AB", '7', "02", "LICENCIAMENTO", "01022024"),
             Group("AB", '7', "01", "TACOGRAFO", "01012024"), Group("AB", '7', "03", "FORA", "01012023"),
             Group("AB", '3', "01", "OUTRO DIGITO", "01012024"), Group("  ", '7', "01", "IPVA", "31122024"),
             Group("  ", 'A', "01", "LETRA", "31122024"), Group("CD", '7', "01", "OUTRO GRUPO", "01012024")});
  const std::string spool =
      RunOne('7', SelectAll() + "  set DATA_INICIAL 01012024\n  set DATA_FINAL 31122024\n");
  EXPECT_EQ(spool, Head(header_) + Detail("TACOGRAFO", "01/01/2024", "ABC1237", "F-7", "CAMINHAO") +
                       Detail("LICENCIAMENTO", "01/02/2024", "ABC1237", "F-7", "CAMINHAO") +
                       Detail("IPVA", "31/12/2024", "ABC1237", "F-7", "CAMINHAO"));
}

TEST_F(Qvman15Dated, AVehicleOfABlankGroupPrintsTheEveryGroupEntriesOnce) {
  home_.Put(rec::GroupDatedEntryDescriptor(), kGroupEntryFile,
            {Group("  ", '9', "01", "IPVA", "31122024")});
  const std::string spool = RunOne('7', SelectAll());
  EXPECT_EQ(spool, Head(header_) + Detail("IPVA", "31/12/2024", "XYZ999A", "F-9", "VAN"));
}

TEST_F(Qvman15Dated, VehicleEntriesAndAMissingFile) {
  // No QVMAN11.DTA: the header alone, and the file is still not created.
  EXPECT_EQ(RunOne('8', SelectAll()), Head(header_));
  EXPECT_FALSE(home_.Exists("C/QV/DTA/QVMAN11.DTA"));
  home_.Put(rec::VehicleDatedEntryDescriptor(), kVehicleEntryFile,
            {Entry("ABC1237", "00", "NUNCA", "01012024"), Entry("ABC1237", "02", "SEGURO", "01012024"),
             Entry("ABC1237", "01", "VISTORIA", "15032024"), Entry("XYZ999A", "01", "ANTES", "31122023")});
  const std::string spool = RunOne('8', SelectAll() + "  set DATA_INICIAL 01012024\n");
  EXPECT_EQ(spool, Head(header_) + Detail("VISTORIA", "15/03/2024", "ABC1237", "F-7", "CAMINHAO") +
                       Detail("SEGURO", "01/01/2024", "ABC1237", "F-7", "CAMINHAO"));
  // A to date before the from date: the header alone.
  EXPECT_EQ(RunOne('8', SelectAll() + "  set DATA_INICIAL 01012024\n  set DATA_FINAL 01012023\n"),
            Head(header_));
}

}  // namespace
