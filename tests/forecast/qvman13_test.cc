// QVMAN13 run through the loader from dialog scripts: the start-up and its
// files, the wizard's paths ("Z" only at "INICIO", "D" at each step, "2" for
// all vehicles, a typed plate in small letters with a hyphen, an empty
// search, 101 matches, both checks, a form failure at "ROTINA2"), the
// single-vehicle forecast with its work file and listing byte for byte, the
// fleet forecast's totals and sections, and COMB.CSV.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/records/item_record.h"
#include "common/records/posting_record.h"
#include "common/records/routine_record.h"
#include "common/records/service_item_record.h"
#include "common/records/service_record.h"
#include "common/records/vehicle_record.h"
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
  RunClean(kStart +
           "expect DESABILITAR\n  action 2\n"
           "expect ROTINA2\n  set COMBUSTIVEL 1\n  set DATA_LIMITE 31022024\n  action 0\n"
           "expect ROTINA4\n  action 0\n"
           "expect PROCESSAR\n  action 0\n" + kLeave);
  const std::vector<std::string> csv = qv::testing::LinesWithoutCr(home_.Read("C/QV/TMP/COMB.CSV"));
  ASSERT_EQ(csv.size(), 2u);
  EXPECT_EQ(csv[1].substr(0, 12), ";       0,0;");
}

}  // namespace
