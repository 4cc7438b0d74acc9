// QVMAN13 run through the loader from dialog scripts: the start-up and its
// files, the wizard's paths ("Z" only at "INICIO", "D" at each step, "2" for
// all vehicles, a typed plate in small letters with a hyphen, an empty
// search, 101 matches, both checks, a form failure at "ROTINA2"), the
// single-vehicle forecast with its work file and listing byte for byte, the
// fleet forecast's totals and sections, and COMB.CSV.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/records/item_record.h"
#include "common/records/posting_record.h"
#include "common/records/routine_record.h"
#include "common/records/service_item_record.h"
#include "common/records/service_record.h"
#include "common/records/vehicle_operation_record.h"
#include "common/records/vehicle_record.h"
#include "common/viewer/viewer.h"
#include "maintenance/forecast/work_files.h"
#include "platform/forms/definition_check.h"
#include "tests/forecast/forecast_home.h"
#include "tests/support/text_files.h"

namespace {

namespace rec = qv::records;
using namespace forecast::testing;
using qv::testing::Digits;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr char kVehicles[] = "C:\\QV\\DTA\\QVMAN01.DTA";
constexpr char kItems[] = "C:\\QV\\DTA\\QVMAN02.DTA";
constexpr char kServices[] = "C:\\QV\\DTA\\QVMAN03.DTA";
constexpr char kRoutines[] = "C:\\QV\\DTA\\QVMAN04.DTA";
constexpr char kPostings[] = "C:\\QV\\DTA\\QVMAN05.DTA";
constexpr char kHours[] = "C:\\QV\\DTA\\QVMAN06.DTA";
constexpr char kRelations[] = "C:\\QV\\DTA\\QVMAN07.DTA";

const std::string kStart = "expect INICIO\n  action 0\n";
const std::string kLeave = "expect DESABILITAR\n  action D\nexpect INICIO\n  action Z\n";

// A listing line from its pieces at their columns, trailing blanks dropped.
std::string Cols(std::initializer_list<std::pair<int, std::string>> pieces) {
  std::string out(132, ' ');
  for (const auto& [at, text] : pieces) out.replace(at, text.size(), text);
  out.resize(out.find_last_not_of(' ') + 1);
  return out;
}

const std::string kHeading =
    "CODIGO               DESCRICAO                                        QTDE      TOTAL   "
    "    KM|H      DIAS CATEGORIA";

class Qvman13 : public ::testing::Test {
 protected:
  void SetUp() override {
    home_.Put(rec::VehicleFileDescriptor(), kVehicles,
              {Vehicle("AAA1111", "F-01", "CAMINHAO BAU", '1')});
    home_.Put(rec::RoutineFileDescriptor(), kRoutines,
              {Routine("TROCA OLEO", "01", '4', 1000, 0), Routine("TROCA OLEO", "02", '4', 0, 30),
               Routine("LAVAGEM", "01", '1', 0, 365)});
    home_.Put(rec::ServiceFileDescriptor(), kServices,
              {Service("TROCA OLEO", "TROCA DE OLEO", "H01", 150),
               Service("LAVAGEM", "LAVAGEM COMPLETA", "H02", 100)});
    home_.Put(rec::HourTypeFileDescriptor(), kHours, {HourType("H01", 5000)});
    home_.Put(rec::ServiceItemDescriptor(), kRelations,
              {Relation("LAVAGEM", "FILTRO", 20000), Relation("TROCA OLEO", "FILTRO", 10000),
               Relation("TROCA OLEO", "SUMIDO", 10000)});
    home_.Put(rec::ItemFileDescriptor(), kItems, {Item("FILTRO", "FILTRO DE OLEO", 255000)});
  }
  void RunClean(const std::string& script, const std::string& factor = "0000010000") {
    EXPECT_EQ(home_.Run(script, factor), 0);
    EXPECT_THAT(home_.Failures(), IsEmpty()) << home_.Read("transcript.txt");
  }
  ForecastHome home_;
};

TEST(Qvman13Definition, MatchesTheDataBlock) {
  qv::forms::ProgramLayout layout;
  layout.program = "QVMAN13";
  layout.version = 129;
  layout.size = 3184;
  layout.message_offset = 2;
  layout.message_width = 100;
  layout.fields = {{"ACAO", 0, 1},          {"QTDE_LISTA", 172, 3},   {"PESQUISA", 175, 20},
                   {"VEICULOS[1]", 195, 29}, {"VEICULOS[1].PLACA", 215, 9},
                   {"PLACA", 3115, 9},       {"FROTA", 3124, 9},      {"DESCRICAO", 3133, 20},
                   {"KMH_PREVISAO", 3153, 8}, {"DATA_LIMITE", 3161, 8}, {"GARAGEM1", 3169, 1},
                   {"GARAGEM6", 3174, 1},    {"PERCENTUAL_KMH", 3175, 3},
                   {"COMBUSTIVEL", 3178, 1}, {"OPERACAO", 3179, 1},   {"INDICES", 3180, 1},
                   {"PERCENTUAL_COMB", 3181, 3}};
  const std::string definition = (qv::testing::BuildProgramFolder() / "QVMAN13.qvf").string();
  EXPECT_THAT(qv::forms::CheckDefinitionFile(definition, layout), IsEmpty());
}

// "Z" at the first screen: the seven master files are there, the operations
// file is not made, nothing else is read or written.
TEST(Qvman13Start, LeaveAtOnceMakesOnlyTheMasterFiles) {
  ForecastHome home;
  EXPECT_EQ(home.Run("expect INICIO\n  action Z\n"), 0);
  EXPECT_THAT(home.Failures(), IsEmpty());
  for (const char* f : {"QVMAN01", "QVMAN02", "QVMAN03", "QVMAN04", "QVMAN05", "QVMAN06",
                        "QVMAN07"}) {
    EXPECT_TRUE(home.Exists(std::string("C/QV/DTA/") + f + ".DTA")) << f;
  }
  EXPECT_FALSE(home.Exists("C/QV/DTA/QVMAN10.DTA"));
  EXPECT_FALSE(home.Exists("C/QV/TMP/QVMAN13.TMP"));
  EXPECT_THAT(home.Procedures("QVMAN13"), ElementsAre("-", "INICIO"));
}

// One vehicle, typed in small letters with a hyphen: its projection (16.200,0
// on 31/03/2024 at 103,33 km a day), the due routines, the work file and the
// listing byte for byte; the projection is kept for the next cycle.
TEST_F(Qvman13, SingleVehicleForecastAndListing) {
  RunClean(kStart +
           "expect DESABILITAR\n  set PLACA aaa-1111\n  action 0\n"
           "expect ROTINA1\n  check PLACA AAA1111\n  check FROTA F-01\n  action 0\n"
           "expect ROTINA2\n  set COMBUSTIVEL 0\n  set DATA_LIMITE 31032024\n  action 0\n"
           "expect ROTINA3\n  check KMH_PREVISAO 0\n  action 0\n"
           "expect PROCESSAR\n  action 0\n"
           "expect DESABILITAR\n  set PLACA AAA1111\n  action 0\n"
           "expect ROTINA1\n  action 0\n"
           "expect ROTINA2\n  action 0\n"
           "expect ROTINA3\n  check KMH_PREVISAO 16200,0\n  action D\n" +
           kLeave);
  // The oil change is due by its km (6.200 run of 1.000) and its days (90 of
  // 30): its first routine writes the line; the washing does not apply
  // (table 1, code "001" is in its slots: it does) ...
  const std::vector<std::string> lines =
      home_.Records(qvman13::ForecastLineDescriptor(), qvman13::kLinePath);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "1" + Pad("LAVAGEM", 20) + Pad("LAVAGEM COMPLETA", 40) + "0000010000" +
                          "0000000000" + "000" + "00062000");
  EXPECT_EQ(lines[1], "1" + Pad("TROCA OLEO", 20) + Pad("TROCA DE OLEO", 40) + "0000015000" +
                          "0000500000" + "090" + "00062000");
  // FILTRO keeps the quantity of the first service that wrote it (LAVAGEM).
  EXPECT_EQ(lines[2], "2" + Pad("FILTRO", 20) + Pad("FILTRO DE OLEO", 40) + "0000020000" +
                          "0000255000" + "000" + "00000000");
  const std::vector<std::string> spools = home_.PrintedSpools();
  ASSERT_EQ(spools.size(), 1u);
  const std::string expected =
      Cols({{0, "PLACA: AAA1111   - VEICULO: CAMINHAO BAU         - PREFIXO: F-01"}}) +
      "\r\n\n" + std::string(132, '-') + "\r\n" + kHeading + "\r\n\n" +
      Cols({{0, "LAVAGEM"}, {21, "LAVAGEM COMPLETA"}, {62, "      1,0000"}, {75, "      0,00"},
            {86, "   6.200,0"}, {103, "  0"}, {107, "SERVICO"}}) + "\r\n" +
      Cols({{0, "TROCA OLEO"}, {21, "TROCA DE OLEO"}, {62, "      1,5000"}, {75, "     75,00"},
            {86, "   6.200,0"}, {103, " 90"}, {107, "SERVICO"}}) + "\r\n" +
      Cols({{0, "FILTRO"}, {21, "FILTRO DE OLEO"}, {62, "      2,0000"}, {75, "     51,00"},
            {86, "       0,0"}, {103, "  0"}, {107, "PECA/INSUMO"}}) + "\r\n" +
      Cols({{75, "    126,00"}}) + "\r\n";
  EXPECT_EQ(spools[0], expected);
}

// The last service posting is the base: its date and reading.
TEST_F(Qvman13, TheLastServicePostingIsTheBase) {
  home_.Put(rec::PostingFileDescriptor(), kPostings,
            {Posting("AAA1111", "TROCA OLEO", "20240210", "01", '2', 150000),
             Posting("AAA1111", "TROCA OLEO", "20240215", "01", '1', 160000),  // a part posting
             Posting("AAA1111", "TROCA OLEO", "20240215", "02", '2', 155000)});
  home_.Put(rec::RoutineFileDescriptor(), kRoutines, {Routine("TROCA OLEO", "01", '4', 500, 40)});
  RunClean(kStart +
           "expect DESABILITAR\n  set PLACA AAA1111\n  action 0\n"
           "expect ROTINA1\n  action 0\n"
           "expect ROTINA2\n  set DATA_LIMITE 31032024\n  action 0\n"
           "expect ROTINA3\n  action 0\n"
           "expect PROCESSAR\n  action 0\n" + kLeave);
  // 16.200,0 - 15.500,0 = 700,0 km (of 500); 45 days (of 40).
  const std::vector<std::string> lines =
      home_.Records(qvman13::ForecastLineDescriptor(), qvman13::kLinePath);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(81), "045" + Digits(7000, 8));
}

// The checks, a vehicle not on file, an empty search, 101 matches and "D" at
// each step: no run.
TEST_F(Qvman13, WizardPathsWithoutARun) {
  std::vector<std::string> fleet;
  for (int i = 0; i < 101; ++i) {
    std::string plate = "B" + Digits(i, 3);
    std::string v = Vehicle(plate, "G" + Digits(i, 3), "ONIBUS");
    if (i == 0) Set(v, 404, Digits(100000, 8));  // has run nothing
    if (i == 1) Set(v, 396, "01012024");         // no measured period
    fleet.push_back(v);
  }
  home_.Put(rec::VehicleFileDescriptor(), kVehicles, fleet);
  const std::string to_run =
      "expect ROTINA1\n  action 0\nexpect ROTINA2\n  set DATA_LIMITE 31032024\n  action 0\n"
      "expect ROTINA3\n  action 0\nexpect PROCESSAR\n  action 0\n";
  RunClean(kStart +
           "expect DESABILITAR\n  set PLACA B000\n  action 0\n" + to_run +
           "expect MENSAGEM\n  message \"Não há informação de Km|H\"\n"
           "expect DESABILITAR\n  set PLACA B001\n  action 0\n" + to_run +
           "expect MENSAGEM\n  message \"Não há informação de utilização\"\n"
           "expect DESABILITAR\n  set PLACA ZZZ9\n  action 0\n"
           "expect MENSAGEM\n  message \"Veículo não cadastrado\"\n"
           "expect DESABILITAR\n  action 0\n"
           "expect ROTINA0\n  set PESQUISA XYZ\n  action 0\n"
           "expect DESABILITAR\n  action D\n"
           "expect DESABILITAR\n  action D\n"
           "expect INICIO\n  action 0\n"
           "expect DESABILITAR\n  action 0\n"
           "expect ROTINA0\n  set PESQUISA B\n  action 0\n"
           "expect LE-VEICULO\n  check QTDE_LISTA 101\n  select VEICULOS 3\n"
           "expect ROTINA1\n  check PLACA B002\n  action 0\n"
           "expect ROTINA2\n  action D\n"
           "expect DESABILITAR\n  action 2\n"
           "expect ROTINA2\n  action 0\n"
           "expect ROTINA4\n  action D\n"
           "expect DESABILITAR\n  action 2\n"
           "expect ROTINA2\n  action 0\n"
           "expect ROTINA4\n  action 0\n"
           "expect PROCESSAR\n  action D\n" + kLeave);
  EXPECT_THAT(home_.PrintedSpools(), IsEmpty());
}

// A form call that fails at "ROTINA2" ends the program there.
TEST_F(Qvman13, FormFailureEndsTheProgram) {
  home_.Run(kStart + "expect DESABILITAR\n  action 2\nexpect ROTINA2\n  fail 7\n");
  EXPECT_THAT(home_.Procedures("QVMAN13"), ElementsAre("-", "INICIO", "DESABILITAR", "ROTINA2"));
  EXPECT_THAT(home_.PrintedSpools(), IsEmpty());
}

// The fleet forecast takes each vehicle's base from its own postings only: a
// vehicle without postings between two with them counts from its first
// usage, and a later part posting is no base.
TEST_F(Qvman13, FleetBasesFromEachVehiclesOwnPostings) {
  home_.Put(rec::VehicleFileDescriptor(), kVehicles,
            {Vehicle("AAA1111", "F-01", "CAMINHAO BAU", '1'),
             Vehicle("BBB2222", "F-02", "CAMINHAO TOCO", '1'),
             Vehicle("CCC3333", "F-03", "VAN", '1')});
  home_.Put(rec::PostingFileDescriptor(), kPostings,
            {Posting("AAA1111", "TROCA OLEO", "20240215", "02", '2', 155000),
             Posting("CCC3333", "TROCA OLEO", "20240210", "01", '2', 150000),
             Posting("CCC3333", "TROCA OLEO", "20240301", "01", '1', 160000)});
  home_.Put(rec::RoutineFileDescriptor(), kRoutines, {Routine("TROCA OLEO", "01", '4', 500, 40)});
  RunClean(kStart +
           "expect DESABILITAR\n  action 2\n"
           "expect ROTINA2\n  set COMBUSTIVEL 0\n  set DATA_LIMITE 31032024\n  action 0\n"
           "expect ROTINA4\n  set GARAGEM1 1\n  action 0\n"
           "expect PROCESSAR\n  action 0\n" + kLeave);
  const std::vector<std::string> spools = home_.PrintedSpools();
  ASSERT_EQ(spools.size(), 1u);
  std::vector<std::string> services;
  for (const std::string& l : qv::testing::LinesWithoutCr(spools[0])) {
    if (l.rfind("TROCA OLEO", 0) == 0) services.push_back(l);
  }
  // From 16.200,0 projected: 700,0 km and 45 days since 15/02; 6.200,0 and
  // 90 days since the first usage; 1.200,0 and 50 days since 10/02.
  auto line = [](const std::string& kmh, const std::string& days) {
    return Cols({{0, "TROCA OLEO"}, {21, "TROCA DE OLEO"}, {62, "      1,5000"},
                 {75, "     75,00"}, {86, kmh}, {103, days}, {107, "SERVICO"}});
  };
  EXPECT_THAT(services, ElementsAre(line("     700,0", " 45"), line("   6.200,0", " 90"),
                                    line("   1.200,0", " 50")));
}

// "2" with a plate typed: all vehicles. Two vehicles of garage 1 and one of
// garage 3 (left out by its flag); the totals after Section 2 and the
// sections' lines.
TEST_F(Qvman13, FleetForecastTotalsAndSections) {
  home_.Put(rec::VehicleFileDescriptor(), kVehicles,
            {Vehicle("AAA1111", "F-01", "CAMINHAO BAU", '1'),
             Vehicle("BBB2222", "F-02", "CAMINHAO TOCO", '1'),
             Vehicle("CCC3333", "F-03", "VAN", '3')});
  std::string filtro = Item("FILTRO", "FILTRO DE OLEO", 255000);
  Set(filtro, rec::ItemGarageField(1, rec::item::kGarageStock), Digits(15000, 10));
  Set(filtro, 161, Digits(300000, 10));
  Set(filtro, 480, Digits(200000, 10));
  home_.Put(rec::ItemFileDescriptor(), kItems, {filtro});
  RunClean(kStart +
           "expect DESABILITAR\n  set PLACA AAA1111\n  action 2\n"
           "expect ROTINA2\n  set COMBUSTIVEL 0\n  set DATA_LIMITE 31032024\n  action 0\n"
           "expect ROTINA4\n  set GARAGEM1 1\n  set GARAGEM3 0\n  action 0\n"
           "expect PROCESSAR\n  action 0\n" + kLeave,
           "0000015000");
  // 2,0000 + 2,0000 needed in garage 1, 1,5000 on hand: 2,5000 to buy.
  EXPECT_THAT(home_.Records(qvman13::ForecastTotalDescriptor(), qvman13::kTotalPath),
              ElementsAre(Pad("FILTRO", 20) + Digits(25000, 10) + std::string(50, '0')));
  const std::vector<std::string> spools = home_.PrintedSpools();
  ASSERT_EQ(spools.size(), 1u);
  const std::vector<std::string> printed = qv::testing::LinesWithoutCr(spools[0]);
  std::vector<std::string> tail(printed.end() - 10, printed.end());
  const std::string sections_head =
      Cols({{0, "CODIGO"}, {21, "DESCRICAO"},
            {55, "GARAGEM 1    GARAGEM 2    GARAGEM 3    GARAGEM 4    GARAGEM 5    GARAGEM 6"}});
  const std::string zeros = "      0,0000 ";
  EXPECT_THAT(
      tail,
      ElementsAre(
          Cols({{0, "CONSUMO PREVISTO"}, {27, std::string(105, '-')}}), sections_head,
          Cols({{0, "FILTRO"}, {21, "FILTRO DE OLEO"}, {52, "      4,0000 " + zeros + zeros + zeros + zeros + "      0,0000"}}),
          Cols({{0, "REPOSICAO NECESSARIA"}, {27, std::string(105, '-')}}), sections_head,
          Cols({{0, "FILTRO"}, {21, "FILTRO DE OLEO"}, {52, "      2,5000 " + zeros + zeros + zeros + zeros + "      0,0000"}}),
          Cols({{0, "PREVISAO DE COMPRAS"}, {27, std::string(105, '-')}}),
          Cols({{0, "CODIGO"}, {21, "DESCRICAO"},
                {55, "GARAGEM 1    VALOR ULTIMA COMPRA   VALOR COMPRA CORRIGIDO"}}),
          Cols({{0, "FILTRO"}, {21, "FILTRO DE OLEO"}, {52, "      2,5000"}, {77, "     75,00"},
                {102, "     75,00"}}),
          // Corrected at the factor 1,5000: 2,5000 x 20,0000 x 1,5000.
          Cols({{77, "     75,00"}, {102, "     75,00"}})));
}

// COMB.CSV for one vehicle over two days: the header, the day lines, the
// totals; "Salvo em: " without a configured viewer.
TEST_F(Qvman13, FuelCsvForOneVehicle) {
  std::string diesel = Item("DIESEL", "OLEO DIESEL S10", 0);
  diesel[94] = '1';
  Set(diesel, rec::ItemGarageField(1, rec::item::kGarageStock), Digits(1000000, 10));
  Set(diesel, rec::ItemGarageField(2, rec::item::kGarageStock), Digits(5000000, 10));
  home_.Put(rec::ItemFileDescriptor(), kItems, {diesel});
  const std::string run =
      "expect DESABILITAR\n  set PLACA AAA1111\n  action 0\n"
      "expect ROTINA1\n  action 0\n"
      "expect ROTINA2\n  set COMBUSTIVEL 1\n  set DATA_LIMITE 02032024\n  action 0\n"
      "expect PROCESSAR\n  set GARAGEM1 1\n  action 0\n"
      "expect MENSAGEM\n  message \"Salvo em: C:\\\\QV\\\\TMP\\\\COMB.CSV\"\n";
  RunClean(kStart + run + run + kLeave);
  const std::vector<std::string> csv = qv::testing::LinesWithoutCr(home_.Read("C/QV/TMP/COMB.CSV"));
  ASSERT_EQ(csv.size(), 4u);  // header, two days, totals
  EXPECT_EQ(csv[0].size(), 314u);
  const std::string z = "       0,0";
  EXPECT_EQ(csv[1], "01/03/2024;     103,3;" + z + ";" + z + ";" + z + ";" + z + ";" + z +
                        "; 10,00;  0,00;  0,00;  0,00;  0,00;  0,00;     10,3330;      0,0000;"
                        "      0,0000;      0,0000;      0,0000;      0,0000;"
                        "      89,6670;       0,0000;       0,0000;       0,0000;       0,0000;"
                        "       0,0000");
  EXPECT_EQ(csv[2].substr(0, 22), "02/03/2024;     103,3;");
  EXPECT_EQ(csv[2].substr(197, 13), "      79,3340");
  EXPECT_EQ(csv[3], ";     206,6;" + z + ";" + z + ";" + z + ";" + z + ";" + z + ";;;;;;;" +
                        "     20,6660;      0,0000;      0,0000;      0,0000;      0,0000;"
                        "      0,0000");
  EXPECT_EQ(home_.Records(qvman13::FuelDayDescriptor(), qvman13::kFuelDayPath).size(), 2u);
}

// A limit that is not a date: the header and zero totals, nothing shown.
TEST_F(Qvman13, FuelCsvWithoutDays) {
  for (const char* limit : {"31022024", "29022024"}) {  // not a date; before today
  RunClean(kStart +
           "expect DESABILITAR\n  action 2\n"
           "expect ROTINA2\n  set COMBUSTIVEL 1\n  set DATA_LIMITE " + std::string(limit) +
           "\n  action 0\n"
           "expect ROTINA4\n  action 0\n"
           "expect PROCESSAR\n  action 0\n" + kLeave);
  const std::vector<std::string> csv = qv::testing::LinesWithoutCr(home_.Read("C/QV/TMP/COMB.CSV"));
  ASSERT_EQ(csv.size(), 2u) << limit;
  EXPECT_EQ(csv[1].substr(0, 12), ";       0,0;");
  }
}

// One service with 63 items: 64 detail lines. The single-vehicle listing
// breaks after the 64th (the heading again, the total under it); the fleet
// block breaks after the 55th (a blank line, a new page, its three heading
// lines), and its sections follow on that page.
class Qvman13Pages : public Qvman13 {
 protected:
  void SetUp() override {
    Qvman13::SetUp();
    std::vector<std::string> relations, items;
    for (int i = 1; i <= 63; ++i) {
      const std::string code = "P" + Digits(i, 2);
      relations.push_back(Relation("TROCA OLEO", code, 10000));
      items.push_back(Item(code, "PECA " + Digits(i, 2), 10000));
    }
    home_.Put(rec::ServiceItemDescriptor(), kRelations, relations);
    home_.Put(rec::ItemFileDescriptor(), kItems, items);
    home_.Put(rec::RoutineFileDescriptor(), kRoutines, {Routine("TROCA OLEO", "01", '4', 1000, 0)});
  }
};

TEST_F(Qvman13Pages, SingleVehicleBreaksAfter64Details) {
  RunClean(kStart +
           "expect DESABILITAR\n  set PLACA AAA1111\n  action 0\n"
           "expect ROTINA1\n  action 0\n"
           "expect ROTINA2\n  set DATA_LIMITE 31032024\n  action 0\n"
           "expect ROTINA3\n  action 0\n"
           "expect PROCESSAR\n  action 0\n" + kLeave);
  const std::vector<std::string> spools = home_.PrintedSpools();
  ASSERT_EQ(spools.size(), 1u);
  const std::string& spool = spools[0];
  EXPECT_EQ(std::count(spool.begin(), spool.end(), '\f'), 1);
  const std::string last_detail =
      Cols({{0, "P63"}, {21, "PECA 63"}, {62, "      1,0000"}, {75, "      1,00"},
            {86, "       0,0"}, {103, "  0"}, {107, "PECA/INSUMO"}});
  // 63,00 for the parts and 75,00 for the service.
  EXPECT_EQ(spool.substr(spool.size() - (last_detail.size() + 2 + 2 + kHeading.size() + 3 + 87)),
            last_detail + "\r\n\r\f" + kHeading + "\r\n\n" + Cols({{75, "    138,00"}}) + "\r\n");
}

TEST_F(Qvman13Pages, FleetBlockBreaksAfter55Details) {
  RunClean(kStart +
           "expect DESABILITAR\n  action 2\n"
           "expect ROTINA2\n  set DATA_LIMITE 31032024\n  action 0\n"
           "expect ROTINA4\n  set GARAGEM1 1\n  action 0\n"
           "expect PROCESSAR\n  action 0\n" + kLeave);
  const std::vector<std::string> spools = home_.PrintedSpools();
  ASSERT_EQ(spools.size(), 1u);
  const std::vector<std::string> printed = qv::testing::LinesWithoutCr(spools[0]);
  // 3 heading lines, 55 details (the service and P01-P54), the page, the
  // heading again, P55-P63, then Section 1.
  ASSERT_GT(printed.size(), 62u);
  EXPECT_EQ(printed[0], std::string(132, '-'));
  EXPECT_EQ(printed[1], Cols({{0, "PLACA: AAA1111   - VEICULO: CAMINHAO BAU        PREFIXO: F-01"}}));
  EXPECT_EQ(printed[57].substr(0, 3), "P54");
  // The blank line's form feed, then the dashes on the new page.
  EXPECT_EQ(printed[58], "\r\f" + std::string(132, '-'));
  EXPECT_EQ(printed[59], printed[1]);
  EXPECT_EQ(printed[60], kHeading);
  EXPECT_EQ(printed[61].substr(0, 3), "P55");
  EXPECT_EQ(printed[70], Cols({{0, "CONSUMO PREVISTO"}, {27, std::string(105, '-')}}));
}

// All vehicles, operations deciding the days, a negative percentage and a
// stock that falls below zero: S10 and S500 flags count under S10, the
// electric vehicle and garage 2 never count.
TEST_F(Qvman13, FuelCsvForAllVehiclesWithOperations) {
  std::string both = Vehicle("BBB2222", "F-02", "TOCO", '1');
  Set(both, 533, "1100000");
  std::string electric = Vehicle("CCC3333", "F-03", "VAN", '1');
  Set(electric, 533, "0000100");
  home_.Put(rec::VehicleFileDescriptor(), kVehicles,
            {Vehicle("AAA1111", "F-01", "CAMINHAO BAU", '1'), both, electric,
             Vehicle("DDD4444", "F-04", "PICAPE", '2')});
  auto op = [](std::string_view plate, std::string_view start, std::string_view end) {
    return Pad(plate, 9) + "000001" + std::string(start) + std::string(end) + std::string(37, '0');
  };
  home_.Put(rec::VehicleOperationDescriptor(), "C:\\QV\\DTA\\QVMAN10.DTA",
            {op("AAA1111", "20240302", "00000000"), op("BBB2222", "20240101", "20240302"),
             op("CCC3333", "20240101", "00000000"), op("DDD4444", "20240101", "00000000")});
  std::string diesel = Item("DIESEL", "OLEO DIESEL S10", 0);
  diesel[94] = '1';
  Set(diesel, rec::ItemGarageField(1, rec::item::kGarageStock), Digits(50000, 10));
  Set(diesel, rec::ItemGarageField(2, rec::item::kGarageStock), Digits(9990000, 10));
  home_.Put(rec::ItemFileDescriptor(), kItems, {diesel});
  RunClean(kStart +
           "expect DESABILITAR\n  action 2\n"
           "expect ROTINA2\n  set COMBUSTIVEL 1\n  set DATA_LIMITE 03032024\n  action 0\n"
           "expect ROTINA4\n  set GARAGEM1 1\n  set GARAGEM2 0\n  action 0\n"
           "expect PROCESSAR\n  set OPERACAO 1\n  set PERCENTUAL_COMB raw 01p\n  action 0\n"
           "expect MENSAGEM\n  message \"Salvo em: C:\\\\QV\\\\TMP\\\\COMB.CSV\"\n" + kLeave);
  const std::vector<std::string> csv =
      qv::testing::LinesWithoutCr(home_.Read("C/QV/TMP/COMB.CSV"));
  ASSERT_EQ(csv.size(), 5u);
  struct Day {
    std::string kmh, litres, stock;
  } days[] = {{"     103,3", "     10,3330", "      -4,2997"},
              {"     206,6", "     20,6660", "     -22,8991"},
              {"     103,3", "     10,3330", "     -32,1988"}};
  for (int i = 0; i < 3; ++i) {
    const std::string& line = csv[1 + i];
    ASSERT_EQ(line.size(), 280u) << i;
    EXPECT_EQ(line.substr(11, 10), days[i].kmh) << i;
    EXPECT_EQ(line.substr(22, 10), "       0,0") << i;
    EXPECT_EQ(line.substr(77, 6), " 10,00") << i;
    EXPECT_EQ(line.substr(119, 12), days[i].litres) << i;
    EXPECT_EQ(line.substr(197, 13), days[i].stock) << i;
  }
  EXPECT_EQ(csv[4].substr(0, 12), ";     413,2;");
  EXPECT_EQ(csv[4].substr(73, 12), "     41,3320");
}

// The stored figures, and a viewer configured for CSV files: it is started
// and no message is shown.
TEST_F(Qvman13, FuelCsvFromStoredFiguresOpensTheViewer) {
  std::string v = Vehicle("AAA1111", "F-01", "CAMINHAO BAU", '1');
  Set(v, 522, "01000");
  Set(v, 527, "008000");
  home_.Put(rec::VehicleFileDescriptor(), kVehicles, {v});
  home_.Put(qv::common::ViewerSettingsDescriptor(), qv::common::kViewerSettingsPath,
            {"CSV " + std::string(20, ' ') + Pad("/bin/true", 256)});
  RunClean(kStart +
           "expect DESABILITAR\n  set PLACA AAA1111\n  action 0\n"
           "expect ROTINA1\n  action 0\n"
           "expect ROTINA2\n  set COMBUSTIVEL 1\n  set DATA_LIMITE 01032024\n  action 0\n"
           "expect PROCESSAR\n  set INDICES 1\n  action 0\n" + kLeave);
  const std::vector<std::string> csv =
      qv::testing::LinesWithoutCr(home_.Read("C/QV/TMP/COMB.CSV"));
  ASSERT_EQ(csv.size(), 3u);
  EXPECT_EQ(csv[1].substr(0, 22), "01/03/2024;     100,0;");
  EXPECT_EQ(csv[1].substr(77, 6), "  8,00");
  EXPECT_EQ(csv[1].substr(119, 12), "     12,5000");
  EXPECT_THAT(home_.Procedures("QVMAN13"), ::testing::Not(::testing::Contains("MENSAGEM")));
}

// A second forecast in the same call, after "D" at "LE-VEICULO": the kept
// projection skips the checks and gives the same listing and work file.
TEST_F(Qvman13, SecondForecastInTheSameCallGivesTheSameFiles) {
  const std::string forecast =
      "expect ROTINA1\n  action 0\n"
      "expect ROTINA2\n  set COMBUSTIVEL 0\n  set DATA_LIMITE 31032024\n  action 0\n"
      "expect ROTINA3\n  action 0\n"
      "expect PROCESSAR\n  action 0\n";
  RunClean(kStart +
           "expect DESABILITAR\n  action 0\n"
           "expect ROTINA0\n  set PESQUISA AAA\n  action 0\n"
           "expect LE-VEICULO\n  check QTDE_LISTA 001\n  action D\n"
           "expect DESABILITAR\n  set PLACA AAA1111\n  action 0\n" + forecast +
           "expect DESABILITAR\n  action 0\n"
           "expect ROTINA0\n  set PESQUISA AAA\n  action 0\n"
           "expect LE-VEICULO\n  select VEICULOS 1\n" + forecast + kLeave);
  const std::vector<std::string> spools = home_.PrintedSpools();
  ASSERT_EQ(spools.size(), 2u);
  EXPECT_EQ(spools[0], spools[1]);
  EXPECT_EQ(home_.Records(qvman13::ForecastLineDescriptor(), qvman13::kLinePath).size(), 3u);
}

}  // namespace
