// QVMAN01's vehicle statistics (read, "$") and its two km|h windows ("J",
// "R"), on fixtures with known results.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/records/vehicle_record.h"
#include "tests/vehicles/vehicles_home.h"

namespace qvman01::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace vf = qv::records::vehicle;

// The worked example: 10.000,0 km|h on 01/01/2024, 12.000,0 on 31/01/2024,
// 5 inactive days, 250,00 litres, 1.500,00 booked, 3 preventive and 1
// corrective services; today is 10/02/2024.
std::string Example() {
  std::string v = NewVehicle("ABC1234", "12", "ONIBUS URBANO");
  Put(v, vf::kInitialReadingDate.offset, 8, "01012024");
  Put(v, vf::kInitialReading.offset, 8, "00100000");
  Put(v, vf::kCurrentReadingDate.offset, 8, "31012024");
  Put(v, vf::kCurrentReading.offset, 8, "00120000");
  Put(v, vf::kInactiveDays.offset, 4, "0005");
  Put(v, vf::kFuelQuantity.offset, 8, "00025000");
  Put(v, vf::kAccumulatedCost.offset, 11, "00000150000");
  Put(v, vf::kPreventiveCount.offset, 6, "000003");
  Put(v, vf::kCorrectiveCount.offset, 6, "000001");
  Put(v, vf::kIndexedCost.offset, 15, "000000500000000");  // 500,000000
  return v;
}

// The eight figures as stored, in the order of the data block.
struct Figures {
  const char* per_litre;     // 4, 2 decimals
  const char* per_day;       // 6, 2 decimals
  const char* cost_per_kmh;  // 6, 2 decimals
  const char* estimated;     // 8
  const char* cost_per_day;  // 8, 2 decimals
  const char* inactive;      // 6, 3 decimals
  const char* preventive;    // 6, 3 decimals
  const char* corrective;    // 6, 3 decimals
};

std::string Checks(const Figures& f) {
  return std::string("  check KMH_LITRO raw ") + f.per_litre + "\n  check KMH_DIA raw " + f.per_day +
         "\n  check CUSTO_KMH raw " + f.cost_per_kmh + "\n  check KMH_ESTIMADA raw " + f.estimated +
         "\n  check CUSTO_DIA raw " + f.cost_per_day + "\n  check PERC_INATIVOS raw " + f.inactive +
         "\n  check PERC_PREVENTIVAS raw " + f.preventive + "\n  check PERC_CORRETIVAS raw " +
         f.corrective + "\n";
}

class Qvman01Figures : public ::testing::Test {
 protected:
  Qvman01Figures() { home_.PutAllTables(); }
  void Run(const std::string& steps, const std::string& factor = kFactorOne,
           const std::string& user = "ADMIN") {
    home_.Run("expect SHOW-GERAL\n  set VEICULO.PLACA ABC1234\n  action 1\n" + steps +
                  "expect SHOW-GERAL\n  action Z\n",
              user, factor);
    EXPECT_THAT(home_.Failures(), IsEmpty());
  }
  VehiclesHome home_;
};

TEST_F(Qvman01Figures, WorkedExampleOnBothCostBases) {
  home_.PutVehicles({Example()});
  // The first read is on the recorded cost; "$" restates it by the factor
  // 2,0000 (500,000000 x 2 = 1.000,00), and "$" again goes back.
  Run("expect MOSTRA-TUDO1\n  check BASE_CUSTO 1\n" +
          Checks({"0800", "008000", "000075", "00012800", "00006000", "016666", "075000", "025000"}) +
          "  action $\n"
          "expect MOSTRA-TUDO1\n  check BASE_CUSTO 2\n" +
          Checks({"0800", "008000", "000050", "00012800", "00004000", "016666", "075000", "025000"}) +
          "  action $\n"
          "expect MOSTRA-TUDO1\n  check BASE_CUSTO 1\n  check CUSTO_KMH raw 000075\n  action F\n",
      "0000020000");
}

TEST_F(Qvman01Figures, EdgeCasesOfTheFormulas) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, std::string>> fields;  // record offset, stored characters
    Figures figures;
  };
  const Case cases[] = {
      // The offset comes off for km|h per litre and on for the other figures.
      {"offset 100,0", {{vf::kKmhOffset.offset, "001000"}},
       {"0760", "008400", "000071", "00012940", "00006000", "016666", "075000", "025000"}},
      // A current date of zeros ends the period today: 40 days, 35 active.
      {"period ends today", {{vf::kCurrentReadingDate.offset, "00000000"}},
       {"0800", "005714", "000075", "00012000", "00004285", "012500", "075000", "025000"}},
      // Both dates on one day: no per-day figures.
      {"one day", {{vf::kInitialReadingDate.offset, "31012024"}},
       {"0800", "000000", "000075", "00012000", "00000000", "000000", "075000", "025000"}},
      // A date that is no calendar date gives no day count at all.
      {"invalid date", {{vf::kInitialReadingDate.offset, "31022024"}},
       {"0800", "000000", "000075", "00012000", "00000000", "000000", "075000", "025000"}},
      {"no initial date", {{vf::kInitialReadingDate.offset, "00000000"}},
       {"0800", "000000", "000075", "00012000", "00000000", "000000", "075000", "025000"}},
      // Inactive days not below the day count leave it whole.
      {"inactive days", {{vf::kInactiveDays.offset, "0030"}},
       {"0800", "006666", "000075", "00012666", "00005000", "100000", "075000", "025000"}},
      // The current reading below the initial one: absolute values.
      {"reading down", {{vf::kCurrentReading.offset, "00080000"}},
       {"0800", "008000", "000075", "00008800", "00006000", "016666", "075000", "025000"}},
      // No fuel, no services, no distance.
      {"nothing", {{vf::kFuelQuantity.offset, "00000000"}, {vf::kPreventiveCount.offset, "000000"},
                   {vf::kCorrectiveCount.offset, "000000"}, {vf::kCurrentReading.offset, "00100000"}},
       {"0000", "000000", "000000", "00010000", "00006000", "016666", "000000", "000000"}},
      // Only the last 8 digits of the accumulated cost count on basis "1".
      {"cost of a million", {{vf::kAccumulatedCost.offset, "00100150000"}},
       {"0800", "008000", "000075", "00012800", "00006000", "016666", "075000", "025000"}},
  };
  for (const Case& c : cases) {
    std::string v = Example();
    for (const auto& [offset, chars] : c.fields) v.replace(offset, chars.size(), chars);
    home_.PutVehicles({});
    home_.Remove("C/QV/DTA/QVMAN01.DTA");
    home_.PutVehicles({v});
    SCOPED_TRACE(c.what);
    Run("expect MOSTRA-TUDO1\n" + Checks(c.figures) + "  action F\n");
  }
}

// Basis "2" with a factor of zero restates every cost as zero.
TEST_F(Qvman01Figures, FactorZeroRestatesCostsAsZero) {
  home_.PutVehicles({Example()});
  Run("expect MOSTRA-TUDO1\n  action $\n"
      "expect MOSTRA-TUDO1\n  check BASE_CUSTO 2\n  check CUSTO_KMH raw 000000\n"
      "  check CUSTO_DIA raw 00000000\n  action F\n",
      "0000000000");
}

// The km|h data edit stores the window into the record of the screen; the
// indexed cost is the value restated by the factor of the moment.
TEST_F(Qvman01Figures, KmhEditStoresTheWindow) {
  home_.PutVehicles({Example()});
  const std::string window =
      "expect INI-TELA\n  set W1 01022024\n  set W2 09022024\n  set W3 20000\n"
      "  set W4 20800\n  set W5 80,00\n  set W6 10,00\n  action G\n";
  Run("expect MOSTRA-TUDO1\n  action J\n" + window +
          "expect MOSTRA-TUDO1\n"
          "  check VEICULO.DATA_INICIAL 01022024\n  check VEICULO.DATA_ATUAL 09022024\n"
          "  check VEICULO.KMH_INICIAL raw 00200000\n  check VEICULO.KMH_ATUAL raw 00208000\n"
          "  check VEICULO.COMBUSTIVEL raw 00008000\n  check VEICULO.CUSTO raw 00000001000\n"
          "  check VEICULO.CUSTO_INDEXADO raw 000000005000000\n  action F\n",
      "0000020000");
  // A factor of zero digits: the value followed by four zeros.
  Run("expect MOSTRA-TUDO1\n  action J\n" + window +
          "expect MOSTRA-TUDO1\n  check VEICULO.CUSTO_INDEXADO raw 000000010000000\n  action F\n",
      "0000000000");
  // A factor too small for the 15-digit indexed cost is refused.
  Run("expect MOSTRA-TUDO1\n  action J\n"
      "expect INI-TELA\n  set W6 999999999,99\n  action G\n"
      "expect MENSAGEM\n  message \"Custo inválido\"\n"
      "expect INI-TELA\n  check W6 1500,00\n  action G\n"
      "expect MOSTRA-TUDO1\n  check VEICULO.CUSTO_INDEXADO raw 015000000000000\n  action F\n",
      "0000000001");
}

// Each check in turn, with its message; the window then comes back filled
// from the record, so only the value under test is typed each round.
TEST_F(Qvman01Figures, KmhEditChecksInOrder) {
  home_.PutVehicles({Example()});
  const std::pair<const char*, const char*> rounds[] = {
      {"set W1 00000000", "Data Km|H inicial indicada inválida"},
      {"set W2 00000000", "Data Km|H atual inválida"},
      {"set W3 0", "Km|H inicial inválido"},
      {"set W3 10000000", "Km|H inicial inválido"},   // seven whole digits at most
      {"set W4 0", "Km|H atual inválido"},
      {"set W6 0", "Km|H atual e inicial incompatíveis"},
      {"set W4 10000", "Km|H atual e inicial incompatíveis"},   // equal readings, dates apart
      {"set W2 01012024", "Km|H atual e inicial incompatíveis"},  // readings apart, one date
  };
  std::string steps = "expect MOSTRA-TUDO1\n  action J\n";
  for (const auto& [set, message] : rounds) {
    steps += std::string("expect INI-TELA\n  check W3 10000\n  check W6 1500,00\n  ") + set +
             "\n  action G\nexpect MENSAGEM\n  message \"" + message + "\"\n";
  }
  steps += "expect INI-TELA\n  action G\nexpect MOSTRA-TUDO1\n  action F\n";
  Run(steps);
}

TEST_F(Qvman01Figures, KmhFinalEdit) {
  std::string v = Example();
  Put(v, vf::kInitialReading.offset, 8, "00001505");  // 150,5
  Put(v, vf::kCurrentReading.offset, 8, "00002000");
  Put(v, vf::kKmhOffset.offset, 6, "001230");
  home_.PutVehicles({v});
  Run("expect MOSTRA-TUDO1\n  action R\n"
      "expect INI-TELA4\n  check W3 200\n  check W4 123\n  check W1 31012024\n"
      "  set W3 150\n  action G\n"
      "expect MENSAGEM\n  message \"Km|H atual e inicial incompatíveis\"\n"
      "expect INI-TELA4\n  set W3 0\n  action G\n"
      "expect MENSAGEM\n  message \"Km|H final inválido\"\n"
      "expect INI-TELA4\n  set W4 100000\n  action G\n"
      "expect MENSAGEM\n  message \"Km|H final inválido\"\n"
      "expect INI-TELA4\n  set W3 151\n  set W4 99999\n  set W1 15022024\n  action G\n"
      "expect MOSTRA-TUDO1\n  check VEICULO.KMH_ATUAL raw 00001510\n"
      "  check VEICULO.KMH_DESLOCAMENTO raw 999990\n  check VEICULO.DATA_ATUAL 15022024\n"
      "  check VEICULO.KMH_INICIAL raw 00001505\n  action F\n");
}

TEST_F(Qvman01Figures, KmhWindowsAreForAdministratorsOnly) {
  home_.PutVehicles({Example()});
  Run("expect MOSTRA-TUDO1\n  action J\n"
      "expect MENSAGEM\n  message \"Usuário não autorizado\"\n"
      "expect MOSTRA-TUDO1\n  action R\n"
      "expect MENSAGEM\n  message \"Usuário não autorizado\"\n"
      "expect MOSTRA-TUDO1\n  check VEICULO.KMH_ATUAL raw 00120000\n  action F\n",
      kFactorOne, "admin");
}

// A failed form call ends the window with the record as it was, and the
// module with it.
TEST_F(Qvman01Figures, FailedWindowEndsTheRoutine) {
  home_.PutVehicles({Example()});
  ::testing::internal::CaptureStdout();
  home_.Run(
      "expect SHOW-GERAL\n  set VEICULO.PLACA ABC1234\n  action 1\n"
      "expect MOSTRA-TUDO1\n  action J\n"
      "expect INI-TELA\n  set W3 5\n  fail 12\n");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Dialog Error00012\n");
  EXPECT_THAT(home_.Procedures(),
              ElementsAre("-", "SHOW-GERAL", "MOSTRA", "MOSTRA-TUDO1", "INI-TELA"));
}

}  // namespace
}  // namespace qvman01::testing
