// QVMAN08 run through the loader from dialog scripts: the confirmed posting
// with every record it writes checked byte for byte, the vehicle look-up, the
// item checks, the third-party path with QVMAN18, the tank screen, and the
// refusals of the posting run, each leaving every data file as it was.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/records/account_movement_record.h"
#include "common/records/item_ledger_record.h"
#include "common/records/item_record.h"
#include "common/records/operation_account_record.h"
#include "common/records/posting_record.h"
#include "common/records/tank_reading_record.h"
#include "common/records/vehicle_operation_record.h"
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


std::string VehicleWith(std::string_view plate, std::string_view fleet,
                        std::string_view description) {
  std::string v = Vehicle();
  v.replace(0, 9, Pad(plate, 9));
  v.replace(9, 9, Pad(fleet, 9));
  v.replace(18, 20, Pad(description, 20));
  return v;
}

// The look-up: the passes are exclusive, the list holds 100 rows and counts
// "101" above that, the row text is fleet, description and plate cut at two
// blanks; a lower-case text finds no stored plate and ends on "DESABILITAR".
TEST_F(Qvman08, VehicleLookUp) {
  std::vector<std::string> fleet = {Vehicle(), VehicleWith("ZZZ0001", "ABC9", "CAMINHAO")};
  for (int n = 1; n <= 101; ++n) {
    fleet.push_back(VehicleWith("AAA" + Digits(n, 4), "F" + Digits(n, 4), "VAN"));
  }
  home_.Put(rec::VehicleFileDescriptor(), kVehicleFile, fleet);
  RunClean(
      "expect DESABILITAR\n  action 0\n"
      "expect ROTINA0\n  set PESQUISA_VEICULO AAA\n  action 0\n"
      "expect LE-VEICULO\n  check QTDE_LISTA 101\n"
      "  check VEICULOS[1] raw \"F0001 VAN AAA0001   AAA0001\"\n"
      "  check VEICULOS[100].PLACA AAA0100\n  action D\n"
      // The plate pass finds ABC1234, so ZZZ0001's fleet number ABC9 is not
      // looked at.
      "expect DESABILITAR\n  action 0\n"
      "expect ROTINA0\n  set PESQUISA_VEICULO ABC\n  action 0\n"
      "expect LE-VEICULO\n  check QTDE_LISTA 001\n"
      "  check VEICULOS[1].TEXTO \"1234 ONIBUS URBANO A\"\n  action D\n"
      "expect DESABILITAR\n  action 0\n"
      "expect ROTINA0\n  set PESQUISA_VEICULO abc\n  action 0\n"
      "expect DESABILITAR\n  check QTDE_LISTA 000\n  action D\n"
      "expect DESABILITAR\n  action 0\n"
      "expect ROTINA0\n  set PESQUISA_VEICULO 1234\n  action 0\n"
      "expect LE-VEICULO\n  select VEICULOS 1\n"
      "expect ROTINA1\n  check PLACA ABC1234\n  check FROTA 1234\n"
      "  check DESCRICAO_VEICULO \"ONIBUS URBANO\"\n  action D\n"
      // A typed code is normalised before the read; one not on file says so.
      "expect DESABILITAR\n  set PLACA abc-1234\n  action 0\n"
      "expect ROTINA1\n  check PLACA ABC1234\n  action D\n"
      "expect DESABILITAR\n  set PLACA XYZ9\n  action 0\n"
      "expect MENSAGEM\n  message \"Veículo não cadastrado\"\n"
      "expect DESABILITAR\n  action Z\n");
}

// The item's compatibility and fuel refusals send the user back to
// "ROTINA2" and write nothing.
TEST_F(Qvman08, CompatibilityAndFuelRefusals) {
  std::string other_model = Filter();
  other_model.replace(442, 18, "001002003004006007");
  std::string gas = Diesel();
  gas.replace(0, 20, Pad("GLP", 20));
  gas.replace(94, 1, "5");
  std::string blank_kind = Filter();
  blank_kind.replace(0, 20, Pad("SEM-APLICACAO", 20));
  blank_kind.replace(93, 1, " ");
  home_.Put(rec::ItemFileDescriptor(), kItemFile, {Diesel(), other_model, gas, blank_kind});
  const std::string before = home_.Snapshot();
  RunClean(
      "expect DESABILITAR\n  set PLACA ABC1234\n  action 0\n"
      "expect ROTINA1\n  action 0\nexpect HAB-MODELO\n  action 0\n"
      "expect ROTINA2\n  set CODIGO FILTRO-1\n  action 0\n"
      "expect MENSAGEM\n  message \"Veículo incompatível com peça/insumo\"\n"
      "expect ROTINA2\n  set CODIGO SEM-APLICACAO\n  action 0\n"
      "expect MENSAGEM\n  message \"Veículo incompatível com peça/insumo\"\n"
      "expect ROTINA2\n  set CODIGO GLP\n  action 0\n"
      "expect MENSAGEM\n  message \"Veículo incompatível com combustível\"\n"
      "expect ROTINA2\n  set CODIGO NADA\n  action 0\n"
      "expect MENSAGEM\n  message \"Peça/Insumo não cadastrada\"\n" +
      std::string(kLeave));
  EXPECT_EQ(home_.Snapshot(), before);
}

std::string ThirdPartyPosting(const char* quantity, const char* value) {
  return std::string("expect ROTINA2\n  set CODIGO FILTRO-1\n  action 0\n"
                     "expect ROTINA4A\n  action 0\n"
                     "expect ROTINA3B\n  check VALOR 0\n  set QUANTIDADE ") +
         quantity + "\n  set VALOR " + value +
         "\n  action 0\n"
         "expect ROTINA4B\n  set TERCEIRO \"OFICINA SILVA\"\n  set DOCUMENTO 4711\n  action 0\n"
         "expect ROTINA4C\n  action 0\n"
         "expect ROTINA5\n  action 0\n"
         "expect ROTINA6\n  set LEITURA 10100\n  action 0\n"
         "expect ROTINA8\n  action 0\n"
         "expect INCLUIR\n  action 0\n";
}

// A third party: the garage "0", "ROTINA4B" and "ROTINA4C", nothing taken
// from stock (an item without stock is accepted), and on leaving the item
// stage QVMAN18 gets the sum once; a vehicle taken again starts at zero and
// leaving it without a posting calls nothing.
TEST_F(Qvman08, ThirdPartyHandsTheAmountOwedOnce) {
  std::string empty = Filter();
  empty.replace(141, 10, Digits(0, 10));
  empty.replace(qv::records::ItemGarageField(2, it::kGarageStock), 10, Digits(0, 10));
  home_.Put(rec::ItemFileDescriptor(), kItemFile, {Diesel(), empty});
  RunClean("expect DESABILITAR\n  set PLACA ABC1234\n  action 0\n"
           "expect ROTINA1\n  set EXECUTOR 1\n  action 0\n" +
           ThirdPartyPosting("2", "10") + ThirdPartyPosting("2", "10") +
           ThirdPartyPosting("2", "10") + ThirdPartyPosting("1", "5") +
           "expect ROTINA2\n  check GARAGEM 0\n  action D\n"
           "expect DESABILITAR\n  action 0\n"
           "expect ROTINA1\n  action 0\n"
           "expect ROTINA2\n  action D\n"
           "expect DESABILITAR\n  action Z\n");
  EXPECT_THAT(home_.PayableLines(),
              ElementsAre("20240315 103000 15032024 00000006500 00004711 000000"));
  EXPECT_THAT(home_.Records(rec::ItemFileDescriptor(), kItemFile), ElementsAre(Diesel(), empty));
  EXPECT_FALSE(home_.Exists("C/QV/RAZ/FILTRO-1.DTA"));
  const auto postings = home_.Records(rec::PostingFileDescriptor(), kPostingFile);
  ASSERT_EQ(postings.size(), 5u);
  EXPECT_EQ(postings[4].substr(29, 13), "2024031504010");  // 4th of the day, kind 0, type 1, garage 0
  EXPECT_EQ(postings[4].substr(41, 1), "0");
  EXPECT_EQ(postings[4].substr(70, 40),
            Digits(10000, 10) + Digits(50000, 10) + Digits(50000, 10) + Digits(50000, 10));
  EXPECT_EQ(postings[4].substr(174, 38), "00004711" + Pad("OFICINA SILVA", 30));
}

// The tank screen through "T": the day's readings shown, "MEI-TELA" again
// while the final is below the initial, the readings stored with the output
// kept; the posting then adds its litres.
TEST_F(Qvman08, TankScreenThroughT) {
  std::string script = OwnStockScript("DIESEL-S10", "50", "10500", true);
  const std::string once = "expect MEI-TELA\n  set TANQUE_FINAL 100300\n  action 0\n";
  script.replace(script.find(once), once.size(),
                 "expect MEI-TELA\n  check TANQUE_INICIAL 100000\n  check TANQUE_REGUA 12\n"
                 "  set TANQUE_FINAL 50\n  action 0\n" + once);
  RunClean(script + kLeave);
  std::string tank = TankDay();
  tank.replace(rec::tank::kFinalReading, 12, Digits(100300, 12));
  tank.replace(rec::tank::kOutputTotal, 8, Digits(50, 8));
  EXPECT_THAT(home_.Records(rec::TankReadingDescriptor(), kTankFile), ElementsAre(tank));
}

// Every refusal of the posting run: its one message, the dialogue back at
// "ROTINA2", and every data file as it was.
TEST(Qvman08Refusals, EachLeavesEveryFileAsItWas) {
  std::vector<std::string> ninety_eight;
  for (int s = 1; s <= 98; ++s) {
    std::string p = PreviousFuelling();
    p.replace(29, 10, "20240315" + Digits(s, 2));
    ninety_eight.push_back(p);
  }
  std::string slash = Filter();
  slash.replace(0, 20, Pad("PARAF-3/8", 20));
  slash.replace(93, 1, "4");
  std::string rich = Vehicle();
  rich.replace(vh::kAccumulatedCost.offset, 11, "99999999000");
  std::string issued = Diesel();
  issued.replace(qv::records::ItemGarageField(2, it::kIssuedQuantity), 10, "9999999999");
  std::string full_month(rec::kMonthlyTotalsRecordLength, '0');
  full_month.replace(0, 9, Pad("ABC1234", 9));
  full_month.replace(rec::MonthSlotOffset(3), 4, "2024");
  full_month.replace(rec::MonthSlotOffset(3) + 23, 11, "99999999000");
  std::string rate_zero = Vehicle();
  rate_zero.replace(vh::kConsumptionRate.offset, 4, "0000");
  const struct {
    const char* name;
    std::string script;
    std::string message;
    std::function<void(PostingHome&)> setup;
  } cases[] = {
      {"quantity", OwnStockScript("DIESEL-S10", "0", "10500"), "Campo Quantidade inválido", {}},
      {"value", OwnStockScript("DIESEL-S10", "50", "10500", false, "  set VALOR 0\n"),
       "Campo Valor inválido", {}},
      {"date", OwnStockScript("DIESEL-S10", "50", "10500", false, "  set DATA 31022024\n"),
       "Data inválida", {}},
      {"band", OwnStockScript("DIESEL-S10", "50", "10449"),
       "Atenção: dados incompatíveis com consumo veículo", {}},
      {"below", OwnStockScript("DIESEL-S10", "50", "9999"), "Inconsistência na quilometragem|horas",
       [&](PostingHome& h) { h.Put(rec::VehicleFileDescriptor(), kVehicleFile, {rate_zero}); }},
      {"day", OwnStockScript("DIESEL-S10", "50", "10500"), "Lançamentos excederam limite do dia",
       [&](PostingHome& h) { h.Put(rec::PostingFileDescriptor(), kPostingFile, ninety_eight); }},
      {"total stock", OwnStockScript("DIESEL-S10", "1000,0001", "20000"),
       "Estoque geral insuficiente", {}},
      {"garage stock", OwnStockScript("DIESEL-S10", "600,0001", "16000"),
       "Estoque garagem insuficiente", {}},
      {"garage 0", OwnStockScript("DIESEL-S10", "50", "10500", false, "", "  set GARAGEM 0\n"),
       "Garagem inválida", {}},
      {"tank", OwnStockScript("DIESEL-S10", "50", "10500"), "Medição do tanque não informada",
       [](PostingHome& h) {
         std::string other_day = TankDay();
         other_day.replace(21, 8, "20240314");
         h.Remove("C/QV/DTA/QVMAN24.DTA");
         h.Put(rec::TankReadingDescriptor(), kTankFile, {other_day});
       }},
      {"ledger name", OwnStockScript("PARAF-3/8", "1", "0"), "Nome de arquivo inválido: PARAF-3/8",
       [&](PostingHome& h) { h.Put(rec::ItemFileDescriptor(), kItemFile, {slash}); }},
      {"issued too large", OwnStockScript("DIESEL-S10", "50", "10500"),
       "Valor excede o limite do campo",
       [&](PostingHome& h) { h.Put(rec::ItemFileDescriptor(), kItemFile, {issued, Filter()}); }},
      {"month cost too large", OwnStockScript("DIESEL-S10", "50", "10500"),
       "Valor excede o limite do campo",
       [&](PostingHome& h) { h.Put(rec::MonthlyTotalsDescriptor(), kTotalsFile, {full_month}); }},
      {"cost too large", OwnStockScript("DIESEL-S10", "50", "10500"),
       "Valor excede o limite do campo",
       [&](PostingHome& h) { h.Put(rec::VehicleFileDescriptor(), kVehicleFile, {rich}); }},
  };
  for (const auto& c : cases) {
    PostingHome home;
    home.PutFleet();
    if (c.setup) c.setup(home);
    const std::string before = home.Snapshot();
    EXPECT_EQ(home.Run(c.script + "expect MENSAGEM\n  message \"" + c.message + "\"\n" + kLeave),
              0)
        << c.name;
    EXPECT_THAT(home.Failures(), IsEmpty()) << c.name << "\n" << home.Read("transcript.txt");
    EXPECT_EQ(home.Snapshot(), before) << c.name;
  }
}

// The fleet, without the account of operation 000200 when `drop_200`.
void PutOperationsFleet(PostingHome& home, bool drop_200) {
  home.PutFleet();
  if (drop_200) {
    home.Put(rec::OperationAccountDescriptor(), kAccountFile,
             {Account("000100", "LINHA 100 CENTRO BAIRRO")});
  }
}

// The slots as the user leaves them at confirmation: the check's message and
// "Operação não localizada" with no movement, or the movements of the slots
// from 1 up to the first empty one.
TEST(Qvman08Operations, SlotsAndTheCheck) {
  const struct {
    const char* name;
    const char* edits;
    std::vector<std::string> messages;
    const char* codes;
    bool drop_account_200;
  } cases[] = {
      {"all three", "", {}, "000100000100000200", false},
      {"slot 2 another code", "  set OPERACAO2 000200\n",
       {"Operação 2 inválida", "Operação não localizada"}, "000000000000000000", false},
      {"slot 1 cleared", "  set OPERACAO1 0\n", {}, "000000000000000000", false},
      {"slot 2 cleared", "  set OPERACAO2 0\n", {}, "000100000000000000", false},
      {"account gone", "",
       {"Operação 3 não localizada", "Operação não localizada"}, "000000000000000000", true},
  };
  for (const auto& c : cases) {
    PostingHome home;
    PutOperationsFleet(home, c.drop_account_200);
    std::string shown;
    for (const std::string& m : c.messages) shown += "expect MENSAGEM\n  message \"" + m + "\"\n";
    EXPECT_EQ(home.Run(OwnStockScript("FILTRO-1", "1", "0", false, c.edits) + shown + kLeave), 0);
    EXPECT_THAT(home.Failures(), IsEmpty()) << c.name << "\n" << home.Read("transcript.txt");
    EXPECT_EQ(home.Messages(), c.messages) << c.name;
    const auto postings = home.Records(rec::PostingFileDescriptor(), kPostingFile);
    ASSERT_EQ(postings.size(), 2u) << c.name;
    EXPECT_EQ(postings[1].substr(0, 9), Pad("ABC1234", 9));
    EXPECT_EQ(postings[1].substr(9, 20), Pad("FILTRO-1", 20));
    EXPECT_EQ(postings[1].substr(120, 18), c.codes) << c.name;
  }
}


// The operations' messages come before any write, with no record held: a
// form call that fails at either of them leaves every file as it was, for
// own stock from a garage and for fuel drawn from a tank (whose tank day
// would be the run's first write).
TEST(Qvman08Operations, AFailedMessageAtTheCheckWritesNothing) {
  const struct {
    const char* name;
    const char* code;
    const char* quantity;
    const char* reading;
    const char* edits;
    bool drop_account_200;
    const char* answered;  // the message answered before the one that fails
  } cases[] = {
      {"part, slot 2 another code", "FILTRO-1", "1", "0", "  set OPERACAO2 000200\n", false, ""},
      {"part, the second message", "FILTRO-1", "1", "0", "  set OPERACAO2 000200\n", false,
       "Operação 2 inválida"},
      {"tank fuel, account gone", "DIESEL-S10", "50", "10500", "", true, ""},
      {"tank fuel, the second message", "DIESEL-S10", "50", "10500", "", true,
       "Operação 3 não localizada"},
  };
  for (const auto& c : cases) {
    PostingHome home;
    PutOperationsFleet(home, c.drop_account_200);
    const std::string before = home.Snapshot();
    std::string script = OwnStockScript(c.code, c.quantity, c.reading, false, c.edits);
    if (*c.answered != '\0') {
      script += "expect MENSAGEM\n  message \"" + std::string(c.answered) + "\"\n";
    }
    home.Run(script + "expect MENSAGEM\n  fail 5\n");
    EXPECT_THAT(home.Failures(), IsEmpty()) << c.name << "\n" << home.Read("transcript.txt");
    EXPECT_EQ(home.Procedures("QVMAN08").back(), "MENSAGEM") << c.name;
    EXPECT_EQ(home.Snapshot(), before) << c.name;
  }
}


// The look-up fills the slots with the operations running at the posting
// date in key order: an end date of today runs, one of yesterday does not,
// a start after today still counts, and a fourth running one is left out.
TEST_F(Qvman08, OperationsFoundForTheSlots) {
  home_.Put(rec::VehicleOperationDescriptor(), kOperationFile,
            {Operation("ABC1234", "000050", "20240101", "20240314", 900),
             Operation("ABC1234", "000100", "20240101", "20240315", 400),
             Operation("ABC1234", "000200", "20240401", "00000000", 300),
             Operation("ABC1234", "000300", "20240101", "00000000", 200),
             Operation("ABC1234", "000400", "20240101", "00000000", 100),
             Operation("ABD0001", "000500", "20240101", "00000000", 1000)});
  RunClean(
      "expect DESABILITAR\n  set PLACA ABC1234\n  action 0\n"
      "expect ROTINA1\n  action 0\nexpect HAB-MODELO\n  action 0\n"
      "expect ROTINA2\n  set CODIGO FILTRO-1\n  action 0\n"
      "expect ROTINA4A\n  check OPERACAO1 000100\n  check OPERACAO2 000200\n"
      "  check OPERACAO3 000300\n  check NOME_OPERACAO2 \"FRETAMENTO ESCOLAR\"\n"
      "  check NOME_OPERACAO3 \"\"\n  action 0\n"
      "expect ROTINA3B\n  action D\n" + std::string(kLeave));
}

// A failed form call at the tank screen ends the dialogue: the readings are
// not stored and no step follows.
TEST_F(Qvman08, FormsFailureAtTheTankScreenEndsTheDialogue) {
  const std::string before = home_.Snapshot();
  std::string script = OwnStockScript("DIESEL-S10", "50", "10500", true);
  script = script.substr(0, script.find("expect MEI-TELA")) + "expect MEI-TELA\n  fail 5\n";
  EXPECT_EQ(home_.Run(script), 0);
  EXPECT_THAT(home_.Failures(), IsEmpty());
  EXPECT_EQ(home_.Procedures("QVMAN08").back(), "MEI-TELA");
  EXPECT_EQ(home_.Snapshot(), before);
}

// Without QVMAN18 the loader says so and the dialogue goes on.
TEST_F(Qvman08, MissingPayablesLibrary) {
  std::filesystem::remove(home_.Host("C/QV/PRG/QVMAN18.so"));
  RunClean("expect DESABILITAR\n  set PLACA ABC1234\n  action 0\n"
           "expect ROTINA1\n  set EXECUTOR 1\n  action 0\n" +
           ThirdPartyPosting("1", "5") +
           "expect ROTINA2\n  action D\nexpect DESABILITAR\n  action Z\n");
  EXPECT_THAT(home_.Records(rec::PostingFileDescriptor(), kPostingFile), testing::SizeIs(2));
}


// The item search from "ROTINA3": every pass runs, so FILTRO-1 stands in
// three rows (code, description, similar code); a text that finds nothing
// goes back to "ROTINA2" without a list; a chosen row's code is read.
TEST_F(Qvman08, ItemSearch) {
  RunClean(
      "expect DESABILITAR\n  set PLACA ABC1234\n  action 0\n"
      "expect ROTINA1\n  action 0\nexpect HAB-MODELO\n  action 0\n"
      "expect ROTINA2\n  action 0\n"
      "expect ROTINA3\n  set PESQUISA_ITEM NADA\n  action 0\n"
      "expect ROTINA2\n  action 0\n"
      "expect ROTINA3\n  set PESQUISA_ITEM FILTRO\n  action 0\n"
      "expect LE-PECA\n  check QTDE_LISTA 003\n"
      "  check ITENS[1].TEXTO \"CÓDIGO ÍTEM: FILTRO-1             FILTRO DE OLEO\"\n"
      "  check ITENS[3].CODIGO FILTRO-1\n  select ITENS 2\n"
      "expect ROTINA4A\n  action 0\n"
      "expect ROTINA3B\n  check DESCRICAO \"FILTRO DE OLEO\"\n  check VALOR 20\n  action D\n" +
      std::string(kLeave));
}

}  // namespace
