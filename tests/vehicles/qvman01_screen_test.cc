// QVMAN01's vehicle screen (action "1"): the read by the normalised plate, a
// new vehicle for a plate not on file, the repaired fields, the code-table
// positions, the six steps and the re-run of a step after each per-vehicle
// action.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/records/vehicle_record.h"
#include "tests/vehicles/vehicles_home.h"

namespace qvman01::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace vf = qv::records::vehicle;

// A vehicle with km|h data that passes both km|h windows as it stands.
std::string UsedVehicle() {
  std::string v = NewVehicle("ABC1234", "12", "ONIBUS URBANO");
  Put(v, vf::kModelCode.offset, 3, "003");
  Put(v, vf::kObservation1Code.offset, 3, "010");
  Put(v, vf::kInitialReadingDate.offset, 8, "01012024");
  Put(v, vf::kInitialReading.offset, 8, "00100000");
  Put(v, vf::kCurrentReadingDate.offset, 8, "31012024");
  Put(v, vf::kCurrentReading.offset, 8, "00120000");
  Put(v, vf::kFuelQuantity.offset, 8, "00025000");
  Put(v, vf::kAccumulatedCost.offset, 11, "00000150000");
  return v;
}

class Qvman01Screen : public ::testing::Test {
 protected:
  Qvman01Screen() { home_.PutAllTables(); }
  VehiclesHome home_;
};

TEST_F(Qvman01Screen, SixStepsAndEachActionRunsItsStepAgain) {
  home_.PutVehicles({UsedVehicle()});
  home_.InstallTestProgram("QVMAN31.so");
  home_.Run(
      "expect SHOW-GERAL\n  set VEICULO.PLACA abc-1234\n  action 1\n"
      "expect MOSTRA-TUDO1\n"
      "  check ESTADO 4\n  check VEICULO.PLACA ABC1234\n  check BASE_CUSTO 1\n"
      "  check POS_TAB01 001\n  check POS_TAB03 003\n  check POS_TAB04 001\n"
      "  action N\n"
      "expect SHOW-GERAL\n  action N\n"
      "expect HAB-MODELO\n  action N\n"
      "expect HAB-COMB\n  action G\n"              // a sub-module: the same step again
      "expect HAB-COMB\n  action N\n"
      "expect HAB-GAR\n  action $\n"               // statistics on the other basis
      "expect HAB-GAR\n  check BASE_CUSTO 2\n  action J\n"
      "expect INI-TELA\n  check W3 00010000\n  check W4 00012000\n  action G\n"
      "expect HAB-GAR\n  action R\n"
      "expect INI-TELA4\n  check W3 00012000\n  check W1 31012024\n  action G\n"
      "expect HAB-GAR\n  action N\n"
      "expect CONTINUA\n  action N\n"               // past the sixth step: the main dispatch
      "expect SHOW-GERAL\n  check ESTADO 1\n  action Z\n");
  EXPECT_THAT(home_.Failures(), IsEmpty());
  EXPECT_THAT(home_.Procedures(),
              ElementsAre("-", "SHOW-GERAL", "MOSTRA", "MOSTRA-TUDO1", "SHOW-GERAL", "HAB-MODELO",
                          "HAB-COMB", "HAB-COMB", "HAB-GAR", "MOSTRA", "HAB-GAR", "INI-TELA",
                          "FIM-TELA", "HAB-GAR", "INI-TELA4", "FIM-TELA4", "HAB-GAR", "CONTINUA",
                          "SHOW-GERAL"));
  EXPECT_THAT(home_.SubmoduleCalls(), ElementsAre("QVMAN31 [ABC1234  ] 542"));
  // Nothing is stored by the vehicle screen itself.
  EXPECT_EQ(home_.Vehicles(), std::vector<std::string>{UsedVehicle()});
}

// Only a code returned in the last step reaches the main dispatch.
TEST_F(Qvman01Screen, CodeOfTheLastStepGoesToTheMainDispatch) {
  home_.PutVehicles({UsedVehicle()});
  home_.Run(
      "expect SHOW-GERAL\n  set VEICULO.PLACA ABC1234\n  action 1\n"
      "expect MOSTRA-TUDO1\n  action N\n"
      "expect SHOW-GERAL\n  action N\n"
      "expect HAB-MODELO\n  action N\n"
      "expect HAB-COMB\n  action N\n"
      "expect HAB-GAR\n  action N\n"
      "expect CONTINUA\n  set PESQUISA ONIBUS\n  action A\n"
      "expect SHOW-GERAL\n  check QTDE 001\n  action Z\n");
  EXPECT_THAT(home_.Failures(), IsEmpty());
}

// A plate not on file gives a new vehicle (state "3"), whose km|h data are
// asked at once; the cost basis alternates with every read.
TEST_F(Qvman01Screen, NewVehicleStartsWithTheKmhWindow) {
  home_.Run(
      "expect SHOW-GERAL\n  set VEICULO.PLACA \"xy z-9\"\n  action 1\n"
      "expect INI-TELA\n  check W1 00000000\n  check W3 00000000\n"
      "  set W1 05022024\n  set W2 05022024\n  set W3 1500\n  set W4 1500\n  action G\n"
      "expect MOSTRA-TUDO1\n"
      "  check ESTADO 3\n  check VEICULO.PLACA XYZ9\n  check VEICULO.PREFIXO \"\"\n"
      "  check VEICULO.KMH_INICIAL 1500,0\n  check VEICULO.DATA_ATUAL 05022024\n"
      "  check VEICULO.GARAGEM 0\n  check POS_TAB01 001\n  check BASE_CUSTO 1\n  action F\n"
      "expect SHOW-GERAL\n  set VEICULO.PLACA XYZ9\n  action 1\n"
      "expect INI-TELA\n  set W1 01012024\n  set W2 01012024\n  set W3 1\n  set W4 1\n  action G\n"
      "expect MOSTRA-TUDO1\n  check BASE_CUSTO 2\n  action F\n"
      "expect SHOW-GERAL\n  action Z\n");
  EXPECT_THAT(home_.Failures(), IsEmpty());
  EXPECT_THAT(home_.Vehicles(), IsEmpty());
}

// For a user who is not an administrator the km|h window of a new vehicle
// is refused, and the screen goes on with the km|h data at zero.
TEST_F(Qvman01Screen, NewVehicleWithoutAdministrator) {
  home_.Run(
      "expect SHOW-GERAL\n  set VEICULO.PLACA \"---\"\n  action 1\n"   // normalises to blanks
      "expect MENSAGEM\n  message \"Usuário não autorizado\"\n"
      "expect MOSTRA-TUDO1\n  check ESTADO 3\n  check VEICULO.PLACA \"\"\n"
      "  check VEICULO.KMH_ATUAL 0\n  action F\n"
      "expect SHOW-GERAL\n  action Z\n",
      "JOAO");
  EXPECT_THAT(home_.Failures(), IsEmpty());
}

TEST_F(Qvman01Screen, BlankPlateBringsBackTheGeneralScreen) {
  home_.Run(
      "expect SHOW-GERAL\n  set VEICULO.PLACA \"\"\n  action 1\n"
      "expect SHOW-GERAL\n  check ESTADO 1\n  action Z\n");
  EXPECT_THAT(home_.Failures(), IsEmpty());
  EXPECT_THAT(home_.Procedures(), ElementsAre("-", "SHOW-GERAL", "SHOW-GERAL"));
}

// Stored blanks or letters in the repaired digit fields are shown as zeros.
TEST_F(Qvman01Screen, RepairedFieldsShowZeros) {
  std::string v = UsedVehicle();
  for (int off = 533; off <= 539; ++off) v[off] = ' ';
  Put(v, vf::kManufactureMonth.offset, 2, "X ");
  Put(v, vf::kKmhOffset.offset, 6, "12 4AB");
  Put(v, vf::kConsumptionTolerance.offset, 2, "  ");
  home_.PutVehicles({v});
  home_.Run(
      "expect SHOW-GERAL\n  set VEICULO.PLACA ABC1234\n  action 1\n"
      "expect MOSTRA-TUDO1\n"
      "  check VEICULO.DIESEL_S500 0\n  check VEICULO.GLP 0\n  check VEICULO.MES_FABRICACAO 00\n"
      "  check VEICULO.KMH_DESLOCAMENTO raw 000000\n  check VEICULO.TOLERANCIA 00\n"
      "  action F\n"
      "expect SHOW-GERAL\n  action Z\n");
  EXPECT_THAT(home_.Failures(), IsEmpty());
}

// A vehicle that cannot be read is not shown: the general screen comes back
// with the reason, and no vehicle is there for a change to store.
TEST_F(Qvman01Screen, FailedReadShowsNoVehicle) {
  // A vehicle file of another shape does not open.
  ASSERT_TRUE(home_.PutVehicleFileOfAnotherShape());
  const std::string before = home_.Read("C/QV/DTA/QVMAN01.DTA");
  home_.Run(
      "expect SHOW-GERAL\n  set VEICULO.PLACA ABC1234\n  action 1\n"
      "expect MENSAGEM\n  message \"Erro de leitura\"\n"
      "expect SHOW-GERAL\n  check ESTADO 1\n  action C\n"
      "expect MENSAGEM\n"
      "  message \"Informe a placa e abra o veículo antes de incluir, alterar ou excluir\"\n"
      "expect SHOW-GERAL\n  action Z\n");
  EXPECT_THAT(home_.Failures(), IsEmpty());
  EXPECT_THAT(home_.Procedures(),
              ElementsAre("-", "SHOW-GERAL", "MENSAGEM", "SHOW-GERAL", "MENSAGEM", "SHOW-GERAL"));
  EXPECT_FALSE(home_.Exists("C/QV/LOG/QVMANAU.LOG"));
}

}  // namespace
}  // namespace qvman01::testing
