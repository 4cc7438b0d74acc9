// QVMAN08 run through the loader from dialog scripts: the confirmed posting
// with every record it writes checked byte for byte, the vehicle look-up, the
// item checks, the third-party path with QVMAN18, the tank screen, and the
// refusals of the posting run, each leaving every data file as it was.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/records/account_movement_record.h"
#include "common/records/item_ledger_record.h"
#include "common/records/item_record.h"
#include "common/records/posting_record.h"
#include "common/records/tank_reading_record.h"
#include "common/records/vehicle_monthly_totals_record.h"
#include "common/records/vehicle_record.h"
#include "platform/forms/definition_check.h"
#include "tests/parts_posting/posting_home.h"

namespace {

namespace rec = qv::records;
namespace it = qv::records::item;
namespace vh = qv::records::vehicle;
using qv::testing::Digits;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace qvman08::testing;

constexpr char kLeave[] = "expect ROTINA2\n  action D\nexpect DESABILITAR\n  action Z\n";

class Qvman08 : public ::testing::Test {
 protected:
  void SetUp() override { home_.PutFleet(); }
  void RunClean(const std::string& script) {
    EXPECT_EQ(home_.Run(script), 0);
    EXPECT_THAT(home_.Failures(), IsEmpty()) << home_.Read("transcript.txt");
  }
  PostingHome home_;
};

TEST(Qvman08Definition, MatchesTheDataBlock) {
  qv::forms::ProgramLayout layout;
  layout.program = "QVMAN08";
  layout.version = 108;
  layout.size = 10464;
  layout.message_offset = 2;
  layout.message_width = 100;
  layout.fields = {{"ACAO", 0, 1},          {"QTDE_LISTA", 172, 3},
                   {"PESQUISA_VEICULO", 175, 20}, {"VEICULOS[1]", 195, 29},
                   {"VEICULOS[1].PLACA", 215, 9}, {"ITENS[100]", 10025, 70},
                   {"PESQUISA_ITEM", 10095, 20},  {"PLACA", 10115, 9},
                   {"FROTA", 10124, 9},           {"DESCRICAO_VEICULO", 10133, 20},
                   {"CODIGO", 10153, 20},         {"DESCRICAO", 10173, 50},
                   {"QUANTIDADE", 10223, 10},     {"VALOR", 10233, 10},
                   {"DATA", 10246, 8},            {"TEXTO", 10254, 30},
                   {"LEITURA", 10284, 8},         {"GARAGEM", 10292, 1},
                   {"GARAGEM_VEICULO", 10293, 1}, {"GARANTIA_DATA", 10294, 8},
                   {"GARANTIA_LEITURA", 10302, 8}, {"OPERACAO1", 10310, 6},
                   {"OPERACAO3", 10322, 6},       {"NOME_OPERACAO1", 10328, 20},
                   {"NOME_OPERACAO3", 10368, 20}, {"EXECUTOR", 10388, 1},
                   {"DOCUMENTO", 10389, 8},       {"TERCEIRO", 10397, 30},
                   {"MANUTENCAO", 10427, 1},      {"TANQUE_DATA", 10428, 8},
                   {"TANQUE_INICIAL", 10436, 12}, {"TANQUE_FINAL", 10448, 12},
                   {"TANQUE_REGUA", 10460, 4}};
  const std::string definition = (qv::testing::BuildProgramFolder() / "QVMAN08.qvf").string();
  EXPECT_THAT(qv::forms::CheckDefinitionFile(definition, layout), IsEmpty());
}

// Own-stock fuel from a tank, three operations (one of them twice), a
// previous fuelling: every record the run writes, byte for byte.
TEST_F(Qvman08, ConfirmedFuelPostingWritesEveryRecord) {
  RunClean(OwnStockScript("DIESEL-S10", "50", "10500") +
           "expect ROTINA2\n  check OPERACAO1 000100\n  check OPERACAO2 000100\n"
           "  check OPERACAO3 000200\n  check NOME_OPERACAO1 \"LINHA 100 CENTRO BAI\"\n"
           "  check VALOR 5\n  action D\n"
           "expect DESABILITAR\n  action Z\n");
  EXPECT_THAT(home_.Messages(), IsEmpty());

  std::string tank = TankDay();
  tank.replace(rec::tank::kOutputTotal, 8, Digits(50, 8));
  EXPECT_THAT(home_.Records(rec::TankReadingDescriptor(), kTankFile), ElementsAre(tank));

  std::string diesel = Diesel();
  diesel.replace(it::kTotalStock.offset, 10, Digits(9500000, 10));
  diesel.replace(rec::ItemGarageField(2, it::kGarageStock), 10, Digits(5500000, 10));
  diesel.replace(rec::ItemGarageField(2, it::kIssuedQuantity), 10, Digits(500000, 10));
  EXPECT_THAT(home_.Records(rec::ItemFileDescriptor(), kItemFile), ElementsAre(diesel, Filter()));

  std::string day(rec::kItemLedgerRecordLength, '0');
  day.replace(0, 8, "20240315");
  day.replace(rec::LedgerGarageField(2, rec::ledger::kOpeningBalance), 10, Digits(6000000, 10));
  day.replace(rec::LedgerGarageField(2, rec::ledger::kIssues), 10, Digits(500000, 10));
  day.replace(rec::LedgerGarageField(2, rec::ledger::kFinalBalance), 10, Digits(5500000, 10));
  day.replace(rec::ledger::kIssueUnitValue, 10, Digits(50000, 10));
  EXPECT_THAT(home_.Records(rec::ItemLedgerDescriptor(), kLedgerDiesel),
              ElementsAre(DieselLedgerDay(), day));

  const std::string document = Pad("ABC1234  -DIESEL-S10", 30);
  const std::string history = Pad("LANCAMENTO PECAS/INSUMOS", 30);
  auto line = [&](int entry, long long cents) {
    return std::string("20240315") + Digits(entry, 4) + Digits(cents, 11) + "D" + document +
           history + "000000" + "0";
  };
  EXPECT_THAT(home_.Records(rec::AccountMovementDescriptor(), "C:\\QV\\DTA\\MN000100.DTA"),
              ElementsAre(Movement("20240315", 1, 1000), line(2, 12500), line(3, 7500)));
  EXPECT_THAT(home_.Records(rec::AccountMovementDescriptor(), "C:\\QV\\DTA\\MN000200.DTA"),
              ElementsAre(line(1, 5000)));

  std::string posting(rec::kPostingRecordLength, '0');
  posting.replace(0, 39, Pad("ABC1234", 9) + Pad("DIESEL-S10", 20) + "20240315" + "01");
  posting.replace(39, 4, "0120");
  posting.replace(43, 8, Digits(105000, 8));
  posting.replace(59, 8, "00001234");
  posting.replace(70, 10, Digits(500000, 10));
  posting.replace(80, 10, Digits(55000, 10));
  posting.replace(90, 10, Digits(50000, 10));
  posting.replace(100, 10, Digits(55000, 10));
  posting.replace(110, 10, Digits(50000, 10));
  posting.replace(120, 18, "000100000100000200");
  posting.replace(138, 36, "202403150002202403150003202403150001");
  posting.replace(182, 60, Pad("", 60));
  posting.replace(242, 10, Pad("JOAO", 10));
  std::string previous = PreviousFuelling();
  previous.replace(51, 8, Digits(105000, 8));
  EXPECT_THAT(home_.Records(rec::PostingFileDescriptor(), kPostingFile),
              ElementsAre(previous, posting));

  std::string totals(rec::kMonthlyTotalsRecordLength, '0');
  totals.replace(0, 9, Pad("ABC1234", 9));
  totals.replace(9, 8, Digits(105000, 8));
  const int slot = rec::MonthSlotOffset(3);
  totals.replace(slot, 6, "202415");
  totals.replace(slot + 6, 7, Digits(50000, 7));
  totals.replace(slot + 13, 8, Digits(5000, 8));
  totals.replace(slot + 23, 11, Digits(27500, 11));
  EXPECT_THAT(home_.Records(rec::MonthlyTotalsDescriptor(), kTotalsFile), ElementsAre(totals));

  std::string vehicle = Vehicle();
  vehicle.replace(vh::kCurrentReadingDate.offset, 8, "15032024");
  vehicle.replace(vh::kCurrentReading.offset, 8, Digits(105000, 8));
  vehicle.replace(vh::kFuelQuantity.offset, 8, Digits(5000, 8));
  vehicle.replace(vh::kAccumulatedCost.offset, 11, Digits(25000, 11));
  vehicle.replace(vh::kIndexedCost.offset, 15, Digits(250000000, 15));
  vehicle.replace(vh::kForecast522.offset, 5, Digits(1800, 5));
  vehicle.replace(vh::kForecast527.offset, 6, Digits(18000, 6));
  EXPECT_THAT(home_.Records(rec::VehicleFileDescriptor(), kVehicleFile), ElementsAre(vehicle));
}

}  // namespace
