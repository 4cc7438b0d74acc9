// QVMAN01's skeleton: the start-up (data root, missing files, first form call,
// code tables), the main dispatch and its sub-module calls, and the screen
// definition held against the program's data-block layout.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/records/item_record.h"
#include "common/records/posting_record.h"
#include "common/records/vehicle_record.h"
#include "platform/forms/definition_check.h"
#include "registers/vehicles/layout.h"
#include "tests/vehicles/vehicles_home.h"

namespace qvman01::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

TEST(Qvman01Definition, AgreesWithTheProgramLayout) {
  qv::forms::ProgramLayout layout;
  layout.program = kProgram;
  layout.version = kVersion;
  layout.size = kSize;
  layout.message_offset = kMessage;
  layout.message_width = kMessageWidth;
  layout.fields = {
      {"ESTADO", kScreenState, 1},          {"VEICULO", kVehicle, 542},
      {"VEICULO.PLACA", kVehicle, 9},       {"VEICULO.PREFIXO", kVehicle + 9, 9},
      {"VEICULO.DESCRICAO", kVehicle + 18, 20},
      {"VEICULO.TOLERANCIA", kVehicle + 331, 2},
      {"VEICULO.MES_FABRICACAO", kVehicle + 540, 2},
      {"PESQUISA", kSearchText, 20},        {"QTDE", kListCount, 3},
      {"LISTA", kList, kListRows * kListRow}, {"LISTA[1].PLACA", kList + kListText, 9},
      {"TAB01", kCodeList1, 6600},          {"TAB02", kCodeList2, 6600},
      {"TAB03", kCodeList3, 6600},          {"TAB04", kCodeList4, 6600},
      {"TAB05", kCodeList5, 6600},          {"POS_TAB01", kPositions, 3},
      {"POS_TAB05", kPositions + 12, 3},    {"QTDE_TAB01", kCounts, 3},
      {"QTDE_TAB05", kCounts + 12, 3},      {"BASE_CUSTO", kCostBasis, 1},
      {"KMH_LITRO", kKmhPerLitre, 4},       {"KMH_DIA", kKmhPerDay, 6},
      {"CUSTO_KMH", kCostPerKmh, 6},        {"KMH_ESTIMADA", kEstimatedKmh, 8},
      {"CUSTO_DIA", kCostPerDay, 8},        {"W1", kWindowInitialDate, 8},
      {"W2", kWindowCurrentDate, 8},        {"W3", kWindowInitialReading, 8},
      {"W4", kWindowCurrentReading, 8},     {"W5", kWindowFuel, 8},
      {"W6", kWindowCost, 11},              {"PERC_INATIVOS", kInactiveShare, 6},
      {"PERC_PREVENTIVAS", kPreventiveShare, 6},
      {"PERC_CORRETIVAS", kCorrectiveShare, 6},
      {"TOLERANCIA_LOTE", kBatchTolerance, 2},
  };
  const std::string definition = (qv::testing::BuildProgramFolder() / "QVMAN01.qvf").string();
  EXPECT_THAT(qv::forms::CheckDefinitionFile(definition, layout), IsEmpty());
}

class Qvman01Skeleton : public ::testing::Test {
 protected:
  VehiclesHome home_;
};

// The first answer of the form is never dispatched: the register opens on its
// general screen ("F"), with the five code tables loaded.
TEST_F(Qvman01Skeleton, StartsOnTheGeneralScreenWithTheTablesLoaded) {
  home_.PutAllTables();
  home_.Write("C/QV/DTA/TAB03.INI",
              W("# modelos\r\n\r\n001 MODELO UM\r\n 02 SEM CÓDIGO\r\n003;MODELO TRÊS\r\n"
                "001-MODELO REPETIDO\r\n"));
  home_.Run(
      "expect SHOW-GERAL\n"
      "  check ESTADO 1\n"
      "  check QTDE_TAB01 002\n"
      "  check QTDE_TAB03 003\n"
      "  check QTDE_TAB04 001\n"
      "  check TAB03[2] raw \"003MODELO TRÊS\"\n"
      "  check TAB03[3] raw \"001MODELO REPETIDO\"\n"
      "  check TAB03[4] raw 000\n"
      "  check TAB02[2] raw \"002MARCA DOIS\"\n"
      "  check POS_TAB01 000\n"
      "  check BASE_CUSTO 0\n"
      "  check TOLERANCIA_LOTE 00\n"
      "  check VEICULO.KMH_ATUAL 0\n"
      "  action Z\n");
  EXPECT_THAT(home_.Failures(), IsEmpty());
  EXPECT_THAT(home_.Procedures(), ElementsAre("-", "SHOW-GERAL"));
  // The three shared files it needs are created empty, with their keys.
  for (const char* file : {"C/QV/DTA/QVMAN01.DTA", "C/QV/DTA/QVMAN02.DTA", "C/QV/DTA/QVMAN05.DTA"}) {
    EXPECT_TRUE(home_.Exists(file)) << file;
  }
  EXPECT_THAT(home_.Vehicles(), IsEmpty());
  EXPECT_THAT(home_.FileErrors(), IsEmpty());
}

// A missing table is said at start, in table order, and the start goes on;
// the answer to the message is the first code dispatched.
TEST_F(Qvman01Skeleton, MissingTablesAreSaidOneByOne) {
  home_.PutTable(1, {"001 DIESEL"});
  home_.PutTable(2, {"001 MARCA"});
  home_.PutTable(4, {"001 A"});
  home_.Run(
      "expect MENSAGEM\n"
      "  message \"Tabela TAB03 não localizada\"\n"
      "expect MENSAGEM\n"
      "  message \"Tabela TAB05 não localizada\"\n"
      "expect SHOW-GERAL\n"
      "  check QTDE_TAB02 001\n"
      "  check QTDE_TAB03 000\n"
      "  check TAB03[1] raw 000\n"
      "  action Z\n");
  EXPECT_THAT(home_.Failures(), IsEmpty());
}

// The data root comes from line 1 of C:\QV\PRG\QVMAN.INI, up to its first
// blank: every shared file lies under it.
TEST_F(Qvman01Skeleton, SharedFilesLieUnderTheDataRoot) {
  home_.Write("C/QV/PRG/QVMAN.INI", "F:\\DADOS X\r\nG:\\OUTRO\r\n");
  for (int n = 1; n <= 5; ++n) {
    home_.Write("F/DADOS/QV/DTA/TAB0" + std::to_string(n) + ".INI", "001 A\r\n");
  }
  home_.Run("expect SHOW-GERAL\n  action Z\n");
  EXPECT_THAT(home_.Failures(), IsEmpty());
  EXPECT_TRUE(home_.Exists("F/DADOS/QV/DTA/QVMAN01.DTA"));
  EXPECT_TRUE(home_.Exists("F/DADOS/QV/DTA/QVMAN05.DTA"));
  EXPECT_FALSE(home_.Exists("C/QV/DTA/QVMAN01.DTA"));
}

// A failed first form call returns at once: no table is loaded, no action runs.
TEST_F(Qvman01Skeleton, FailedFirstCallReturnsAtOnce) {
  home_.Write("C/QV/PRG/QVMAN01.qvf", "program QVMAN01\nversion 122\nsize 43836\n");
  ::testing::internal::CaptureStdout();
  home_.Run("expect SHOW-GERAL\n  action Z\n");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Dialog Error00003\n");
  EXPECT_THAT(home_.Transcript(), ElementsAre("QVMAN01 - first error=00003"));
}

// A failed later call ends the module after the current action.
TEST_F(Qvman01Skeleton, FailedLaterCallEndsTheModule) {
  home_.PutAllTables();
  ::testing::internal::CaptureStdout();
  home_.Run("expect SHOW-GERAL\n  fail 12\n");
  EXPECT_THAT(::testing::internal::GetCapturedStdout(), HasSubstr("Dialog Error00012\n"));
  EXPECT_THAT(home_.Procedures(), ElementsAre("-", "SHOW-GERAL"));
}

// An action code that no step knows brings back the general screen.
TEST_F(Qvman01Skeleton, UnknownCodeShowsTheGeneralScreenAgain) {
  home_.PutAllTables();
  home_.Run(
      "expect SHOW-GERAL\n  action N\n"
      "expect SHOW-GERAL\n  check ESTADO 1\n  action Z\n");
  EXPECT_THAT(home_.Failures(), IsEmpty());
}

// "H" and "Q" call their sub-module without items; "G", "P", "O" and "T" pass
// the address of the vehicle record, whose first 9 bytes are the plate. A
// missing sub-module returns its non-zero code and the register goes on.
TEST_F(Qvman01Skeleton, SubmodulesGetThePlateOrNothing) {
  home_.PutAllTables();
  home_.PutVehicles({NewVehicle("ABC1234", "10", "ONIBUS")});
  for (const char* lib : {"QVMAN21.so", "QVMAN31.so", "QVMAN41.so", "QVMAN71.so"}) {
    home_.InstallTestProgram(lib);
  }
  ::testing::internal::CaptureStdout();
  home_.Run(
      "expect SHOW-GERAL\n  action H\n"
      "expect SHOW-GERAL\n  check ESTADO 1\n  action Q\n"      // QVMAN61 is missing
      "expect SHOW-GERAL\n  set VEICULO.PLACA abc1234\n  action 1\n"
      "expect MOSTRA-TUDO1\n  action N\n"
      "expect SHOW-GERAL\n  action N\n"
      "expect HAB-MODELO\n  action O\n"
      "expect HAB-MODELO\n  action T\n"
      "expect HAB-MODELO\n  action P\n"                       // QVMAN51 is missing
      "expect HAB-MODELO\n  action G\n"
      "expect HAB-MODELO\n  check POS_TAB01 001\n  action F\n"
      "expect SHOW-GERAL\n  action Z\n");
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_THAT(home_.Failures(), IsEmpty());
  EXPECT_THAT(home_.SubmoduleCalls(),
              ElementsAre("QVMAN21 -", "QVMAN41 [ABC1234  ] 542", "QVMAN71 [ABC1234  ] 542",
                          "QVMAN31 [ABC1234  ] 542"));
  EXPECT_THAT(out, HasSubstr("QVMAN61"));
  EXPECT_THAT(out, HasSubstr("QVMAN51"));
}

// Every call starts from the initial values: the second call after an unload
// sees none of what the first left in its data block.
TEST_F(Qvman01Skeleton, TwoCallsStartFromTheInitialValues) {
  home_.PutAllTables();
  home_.PutVehicles({NewVehicle("ABC1234", "10", "ONIBUS")});
  home_.Run(
      "expect SHOW-GERAL\n  set PESQUISA ABC\n  action A\n"
      "expect SHOW-GERAL\n  check QTDE 001\n  select LISTA 1\n"
      "expect MOSTRA-TUDO1\n  check BASE_CUSTO 1\n  action F\n"
      "expect SHOW-GERAL\n  action Z\n");
  ASSERT_THAT(home_.Failures(), IsEmpty());
  home_.Run(
      "expect SHOW-GERAL\n"
      "  check PESQUISA \"\"\n"
      "  check QTDE 000\n"
      "  check LISTA[1] raw \"\"\n"
      "  check VEICULO.PLACA \"\"\n"
      "  check VEICULO.KMH_ATUAL 0\n"
      "  check BASE_CUSTO 0\n"
      "  check ESTADO 1\n"
      "  action Z\n");
  EXPECT_THAT(home_.Failures(), IsEmpty());
}

}  // namespace
}  // namespace qvman01::testing
