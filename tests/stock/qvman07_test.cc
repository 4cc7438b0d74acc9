// QVMAN07 run through the loader from dialog scripts: a reversal with the
// item, ledger and stock-log bytes it writes, on a new and on an existing
// ledger day; a second reversal by an ordinary user refused; refusals that
// change no file; an item held by another workstation; a dialogue of
// reversals killed at random points.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>

#include "common/records/item_ledger_record.h"
#include "common/records/item_record.h"
#include "platform/forms/definition_check.h"
#include "tests/stock/stock_home.h"
#include "tests/support/random_kills.h"

namespace {

namespace rec = qv::records;
namespace it = qv::records::item;
using qv::testing::Digits;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace stock::testing;

constexpr char kLeave[] = "expect SHOW-GERAL\n  action Z\n";

// From the general screen: the code typed and shown, the chain to "INCLUIR",
// which reverses with "A".
std::string Reversal(const std::string& garage, const std::string& quantity,
                     const std::string& code = "P-100") {
  return "expect SHOW-GERAL\n  set ITEM.CODIGO " + code + "\n  action 3\n"
         "expect SHOW-GERAL\n  check ESTADO 3\n  action 0\n"
         "expect HAB-MODELO\n  set GARAGEM " + garage + "\n  action 0\n"
         "expect CONTINUA\n  set QUANTIDADE " + quantity + "\n  action 0\n"
         "expect INCLUIR\n  action A\n";
}

class Qvman07 : public ::testing::Test {
 protected:
  void SetUp() override { home_.PutItems(); }
  void RunClean(const std::string& script, const std::string& user = "JOAO") {
    EXPECT_EQ(home_.Run("QVMAN07", script, user), 0);
    EXPECT_THAT(home_.Failures(), IsEmpty()) << home_.Read("transcript.txt");
  }
  // P-100 after its latest entry (3,0000 into garage 2) is taken back.
  static std::string Reversed() {
    std::string item = Pastilha();
    auto put = [&item](int at, long long v) { item.replace(at, 10, Digits(v, 10)); };
    put(it::kAverageCost.offset, 90000);
    put(it::kTotalStock.offset, 0);
    put(it::kTotalStockBeforeLastEntry.offset, 30000);
    put(it::kLastEntryPrice.offset, 90000);
    put(it::kLastEntryQuantity.offset, 0);
    put(rec::ItemGarageField(2, it::kEnteredQuantity), 0);
    put(rec::ItemGarageField(2, it::kGarageStock), 0);
    put(it::kIndexedAverageCost.offset, 90000);
    put(it::kIndexedLastEntryPrice.offset, 90000);
    item.replace(it::kRecentSuppliers.offset + 90, 45, Pad("", 45));
    return item;
  }
  StockHome home_;
};

TEST(Qvman07Definition, MatchesTheDataBlock) {
  qv::forms::ProgramLayout layout;
  layout.program = "QVMAN07";
  layout.version = 120;
  layout.size = 8861;
  layout.message_offset = 2;
  layout.message_width = 100;
  layout.fields = {{"ACAO", 0, 1},         {"ESTADO", 1, 1},      {"ITEM", 172, 655},
                   {"ITEM.CODIGO", 172, 20}, {"PESQUISA", 827, 20}, {"QTDE_LISTA", 847, 3},
                   {"LISTA[1]", 850, 80},  {"QUANTIDADE", 8850, 10}, {"GARAGEM", 8860, 1}};
  const std::string definition = (qv::testing::BuildProgramFolder() / "QVMAN07.qvf").string();
  EXPECT_THAT(qv::forms::CheckDefinitionFile(definition, layout), IsEmpty());
}

// The first movement of the day: a new ledger record carrying garage 2's
// balance, the reversal in its entry-reversal column; the line with its
// 12- and 10-character columns. A second reversal by the same ordinary user
// is refused: the latest entry's quantity is now zero.
TEST_F(Qvman07, ReversalOnANewDayThenASecondRefused) {
  RunClean(Reversal("2", "3") + "expect SHOW-GERAL\n  check ESTADO 1\n  check QUANTIDADE 3\n"
           "  action D\n" + Reversal("2", "3") + "expect MENSAGEM\n  action 0\n" + kLeave);
  EXPECT_THAT(home_.Messages("QVMAN07"), ElementsAre("Quantidade difere última entrada"));
  EXPECT_THAT(home_.Items(), ElementsAre(Filtro(), Reversed()));

  std::string day(rec::kItemLedgerRecordLength, '0');
  day.replace(0, 8, "20240315");
  day.replace(rec::LedgerGarageField(2, rec::ledger::kOpeningBalance), 10, Digits(30000, 10));
  day.replace(rec::LedgerGarageField(2, rec::ledger::kEntryReversals), 10, Digits(30000, 10));
  EXPECT_THAT(home_.Ledger(), ElementsAre(PastilhaLedgerDay(), day));

  const std::string line = "2;" + Pad("P-100", 20) + ";" + Pad("PASTILHA DE FREIO", 50) +
                           ";ESTORNO MANUAL;;      3,0000;     10,00;     10,00;;";
  EXPECT_THAT(home_.StockLogLines(), ElementsAre("20240315 103000 JOAO       " + Pad(line, 272)));
  EXPECT_FALSE(home_.Exists("C/QV/LOG/QVMAN18.LOG"));
}

// A day already on file: its entry reversals of the garage grow, the rest of
// the day stays, no value column is touched.
TEST_F(Qvman07, ReversalOnAnExistingDay) {
  std::string today(rec::kItemLedgerRecordLength, '0');
  today.replace(0, 8, "20240315");
  today.replace(rec::LedgerGarageField(2, rec::ledger::kOpeningBalance), 10, Digits(30000, 10));
  today.replace(rec::LedgerGarageField(2, rec::ledger::kEntryReversals), 10, Digits(5000, 10));
  today.replace(rec::LedgerGarageField(2, rec::ledger::kFinalBalance), 10, Digits(25000, 10));
  today.replace(rec::ledger::kEntryUnitValue, 10, Digits(77777, 10));
  home_.Put(rec::ItemLedgerDescriptor(), kLedgerPad, {PastilhaLedgerDay(), today});
  std::string item = Pastilha();
  item.replace(it::kTotalStock.offset, 10, Digits(25000, 10));
  item.replace(rec::ItemGarageField(2, it::kGarageStock), 10, Digits(25000, 10));
  home_.Put(rec::ItemFileDescriptor(), kItemFile, {item});
  // ADMIN takes back 2,5000 of the entry of 3,0000.
  RunClean(Reversal("2", "2,5") + "expect MENSAGEM\n  action 0\nexpect MENSAGEM\n  action 0\n" +
               kLeave,
           "ADMIN");
  EXPECT_THAT(home_.Messages("QVMAN07"),
              ElementsAre("Quantidade difere última entrada", "Lançamento liberado pelo: ADMIN"));
  std::string want = today;
  want.replace(rec::LedgerGarageField(2, rec::ledger::kEntryReversals), 10, Digits(30000, 10));
  want.replace(rec::LedgerGarageField(2, rec::ledger::kFinalBalance), 10, Digits(0, 10));
  EXPECT_THAT(home_.Ledger(), ElementsAre(PastilhaLedgerDay(), want));
}

// Refusals change no file: garage, quantity, the latest entry's garage.
TEST_F(Qvman07, RefusalsChangeNoFile) {
  const std::string before = home_.Snapshot();
  RunClean(Reversal("7", "3") + "expect MENSAGEM\n  message \"Garagem inválida\"\n" +
           Reversal("2", "0") + "expect MENSAGEM\n  message \"Quantidade inválida\"\n" +
           Reversal("3", "3") + "expect MENSAGEM\n  message \"Garagem entrada inválida\"\n" +
           kLeave, "ADMIN");
  EXPECT_EQ(home_.Snapshot(), before);
}

TEST_F(Qvman07, ItemHeldElsewhere) {
  const std::string before = home_.Snapshot();
  Holder holder(rec::ItemFileDescriptor(), home_.Host("C/QV/DTA/QVMAN02.DTA").string(),
                Pad("P-100", 20));
  ASSERT_TRUE(holder.locked());
  RunClean(Reversal("2", "3") + "expect MENSAGEM\n  message \"Registro bloqueado\"\n" + kLeave);
  EXPECT_EQ(home_.Snapshot(), before);
}

}  // namespace

// A dialogue of reversals of one unit each by an administrator (each one
// differs from the latest entry and is let through), killed with SIGKILL at
// random points: after every kill P-100's stock, its garage's stock and its
// ledger days agree (each reversal lowered them together, or not at all).
// QVTEST_KILLS sets a larger number of kills for a campaign by hand.
namespace {

constexpr int kReversals = 12;
constexpr long long kUnits = 150000;  // 15 units, all entered into garage 2

void PutFifteenUnits(const StockHome& home) {
  std::string item = Pastilha();
  for (const int at : {it::kTotalStock.offset, rec::ItemGarageField(2, it::kGarageStock),
                       rec::ItemGarageField(2, it::kEnteredQuantity)}) {
    item.replace(at, 10, Digits(kUnits, 10));
  }
  std::string day = PastilhaLedgerDay();
  for (const int field : {rec::ledger::kEntries, rec::ledger::kFinalBalance}) {
    day.replace(rec::LedgerGarageField(2, field), 10, Digits(kUnits, 10));
  }
  home.Put(rec::ItemFileDescriptor(), kItemFile, {item, Filtro()});
  home.Put(rec::ItemLedgerDescriptor(), kLedgerPad, {day});
}

std::string ReversalsScript() {
  std::string script;
  for (int n = 0; n < kReversals; ++n) {
    script += Reversal("2", "1") +
              "expect MENSAGEM\n  check MENSAGEM \"Quantidade difere última entrada\"\n"
              "  action 0\nexpect MENSAGEM\n  action 0\n"
              "expect SHOW-GERAL\n  check ESTADO 1\n  action D\n";
  }
  return script + kLeave;
}

TEST(Qvman07Kills, KilledAnywhereTheStockAgreesWithTheLedger) {
  const std::string script = ReversalsScript();
  const unsigned seed = std::random_device()();
  qv::testing::RandomKills kills(seed);
  std::chrono::microseconds whole{};
  {
    StockHome home;
    PutFifteenUnits(home);
    whole = kills.Time([&] { home.Run("QVMAN07", script, "ADMIN"); });
    ASSERT_THAT(StockAgainstLedger(home), IsEmpty());  // the checker, on a whole dialogue
    ASSERT_EQ(home.Items()[1].substr(it::kTotalStock.offset, 10),
              Digits(kUnits - kReversals * 10000, 10));
    ASSERT_EQ(home.StockLogLines().size(), static_cast<std::size_t>(kReversals));
  }
  const int count = qv::testing::RandomKills::Count(20);
  int running = 0;  // kills that found the dialogue still running
  for (int k = 0; k < count; ++k) {
    StockHome home;
    PutFifteenUnits(home);
    if (!kills.RunAndKill([&] { home.Run("QVMAN07", script, "ADMIN"); }, whole)) ++running;
    ASSERT_THAT(StockAgainstLedger(home), IsEmpty()) << "kill " << k << " of seed " << seed;
  }
  RecordProperty("kills", count);
  RecordProperty("killed_running", running);
}

}  // namespace
