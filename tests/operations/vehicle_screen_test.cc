// The vehicle screen's options "O" and "T" find the operation register and
// the driver assignment: each is handed the vehicle record, reads its plate
// and leaves the vehicle screen as it found it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/records/operation_account_record.h"
#include "common/records/vehicle_operation_record.h"
#include "common/records/vehicle_rate_record.h"
#include "tests/operations/financing_fixture.h"
#include "tests/vehicles/vehicles_home.h"

namespace {

namespace rec = qv::records;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A single script drives three programs in one run. Each expected "HAB-MODELO" after an option
// proves that the called program ended and control came back to the vehicle screen with the
// vehicle still selected.
TEST(VehicleScreenOptions, OperationsAndDriverThroughTheVehicleScreen) {
  qvman01::testing::VehiclesHome home;
  home.PutAllTables();
  home.PutVehicles({qvman01::testing::NewVehicle("ABC1234", "10", "ONIBUS")});
  // QVMAN71 returns at once, without a screen, when this file is absent, so the "T" part of the
  // script depends on it.
  home.Write("C/QV/PRG/QVMAN.INI", "C:\r\n");
  for (const char* f : {"QVMAN41.so", "QVMAN41.qvf", "QVMAN71.so", "QVMAN71.qvf"}) home.Install(f);
  // The script types code 000002 at "INICIA", so the account has to exist before the run.
  qv::testing::PutRecords(rec::OperationAccountDescriptor(), ops::testing::kAccountFile,
                          {ops::testing::Account("000002", "FRETE SUL", "000020")});
  // The plate is typed in lower case, yet the driver screen is expected to show ABC1234, the form
  // in which the vehicle is stored.
  home.Run(
      "expect SHOW-GERAL\n  set VEICULO.PLACA abc1234\n  action 1\n"
      "expect MOSTRA-TUDO1\n  action N\n"
      "expect SHOW-GERAL\n  action N\n"
      "expect HAB-MODELO\n  action O\n"
      "expect INICIA\n  set CONTA.CODIGO 000002\n  action 1\n"
      "expect LEITURA\n  set INICIO 01022024\n  action 0\n"
      "expect INCLUI\n  set HORAS 8,0\n  action 0\n"
      "expect DECIDE\n  action I\n"
      "expect INICIA\n  action Z\n"
      "expect HAB-MODELO\n  action T\n"
      "expect INICIO\n  check TAXA.PLACA ABC1234\n  set TAXA.MOTORISTA 00000\n  action 0\n"
      "expect MOSTRA\n  check NOME \"Sem motorista designado\"\n"
      "expect FINAL\n  action 0\nexpect TERMINA\n"
      "expect HAB-MODELO\n  action F\n"
      "expect SHOW-GERAL\n  action Z\n");
  EXPECT_THAT(home.Failures(), IsEmpty()) << home.Read("transcript.txt");
  // The script never types a plate into the operation register, so ABC1234 here must come from the
  // vehicle record handed over. The typed 01022024 is stored year first as 20240201, and 8,0 hours
  // as 080.
  EXPECT_THAT(qv::testing::ReadRecords(rec::VehicleOperationDescriptor(),
                                       ops::testing::kOperationFile),
              ElementsAre(ops::testing::Operation("ABC1234", "000002", "20240201", "00000000",
                                                  "080", "1000")));
  // No rate record existed and no rate was typed, so confirming with driver 00000 must create
  // exactly one record with all four rates at zero.
  EXPECT_THAT(qv::testing::ReadRecords(rec::VehicleRateDescriptor(), ops::testing::kRateFile),
              ElementsAre(ops::testing::Rate(0, 0, 0, 0)));
}

}  // namespace
