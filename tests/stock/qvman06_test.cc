// QVMAN06 run through the loader from dialog scripts: the search and the load
// chain, an entry with the item, ledger and stock-log bytes it writes, the
// run's total handed to QVMAN18 once on leave, and the refusals, each leaving
// every file as it was: a check that fails, an item held by another
// workstation, a ledger day held past the wait (the item put back as it was
// read), an item code that cannot name its ledger.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "common/owed/owed_calls.h"
#include "common/records/item_ledger_record.h"
#include "common/records/item_record.h"
#include "platform/forms/definition_check.h"
#include "platform/loader/loader.h"
#include "tests/stock/stock_home.h"
#include "tests/support/dying_front_end.h"
#include "tests/support/random_kills.h"
#include "tests/support/record_holder.h"

namespace {

namespace rec = qv::records;
namespace it = qv::records::item;
using qv::testing::Digits;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace stock::testing;

constexpr char kLeave[] = "expect SHOW-GERAL\n  action Z\nexpect TERMINAR\n  action 0\n";

struct Typed {
  std::string code = "P-100", garage = "2", cost = "11", quantity = "1", date = "15032024";
  std::string supplier = "PECAS NORTE", phone = "5122221111", invoice = "12345";
};

// From the empty screen: the code typed and loaded, then the chain to
// "INCLUIR", which enters with "A".
std::string Entry(const Typed& t) {
  return "expect SHOW-GERAL\n  set ITEM.CODIGO " + t.code + "\n  action 3\n"
         "expect SHOW-GERAL\n  check ESTADO 3\n  action 0\n"
         "expect HAB-MODELO\n  set GARAGEM " + t.garage + "\n  action 0\n"
         "expect CONTINUA\n  set CUSTO " + t.cost + "\n  set QUANTIDADE " + t.quantity +
         "\n  set DATA " + t.date + "\n  action 0\n"
         "expect INCLUIR\n  set FORNECEDOR \"" + t.supplier + "\"\n  set TELEFONE " + t.phone +
         "\n  set NOTA " + t.invoice + "\n  action A\n";
}

// Two entries of FILTRO-1: 2,0000 at 10,0000 on invoice 111, then 3,0000 at
// 0,3333 on invoice 222 dated 16 March: a total of 20,99.
std::pair<Typed, Typed> TwoEntries() {
  Typed first;
  first.code = "FILTRO-1";
  first.cost = "10";
  first.quantity = "2";
  first.invoice = "111";
  Typed second = first;
  second.cost = "0,3333";
  second.quantity = "3";
  second.invoice = "222";
  second.date = "16032024";
  return {first, second};
}

class Qvman06 : public ::testing::Test {
 protected:
  void SetUp() override { home_.PutItems(); }
  void RunClean(const std::string& script, const std::string& user = "JOAO") {
    EXPECT_EQ(home_.Run("QVMAN06", "expect INICIO\n  action 0\n" + script, user), 0);
    EXPECT_THAT(home_.Failures(), IsEmpty()) << home_.Read("transcript.txt");
  }
  StockHome home_;
};

TEST(Qvman06Definition, MatchesTheDataBlock) {
  qv::forms::ProgramLayout layout;
  layout.program = "QVMAN06";
  layout.version = 126;
  layout.size = 8932;
  layout.message_offset = 2;
  layout.message_width = 100;
  layout.fields = {{"ACAO", 0, 1},        {"ESTADO", 1, 1},       {"ITEM", 172, 655},
                   {"ITEM.CODIGO", 172, 20}, {"PESQUISA", 827, 20}, {"QTDE_LISTA", 847, 3},
                   {"LISTA[1]", 850, 80}, {"LISTA[100]", 8770, 80}, {"CUSTO", 8850, 10},
                   {"QUANTIDADE", 8860, 10}, {"DATA", 8870, 8},    {"GARAGEM", 8878, 1},
                   {"FORNECEDOR", 8879, 30}, {"NOTA", 8909, 8},    {"TELEFONE", 8917, 15}};
  const std::string definition = (qv::testing::BuildProgramFolder() / "QVMAN06.qvf").string();
  EXPECT_THAT(qv::forms::CheckDefinitionFile(definition, layout), IsEmpty());
}

// The search lists P-100 by its code; the row chosen loads it, the chain
// ends in the entry, which writes the item, the day's ledger record and one
// stock-log line; leaving hands the entry's value to QVMAN18 once.
TEST_F(Qvman06, SearchLoadAndEntryWriteEveryRecord) {
  RunClean(
      "expect SHOW-GERAL\n  check DATA 15032024\n  set PESQUISA P-\n  action 1\n"
      "expect SHOW-GERAL\n  check ESTADO 2\n  check QTDE_LISTA 001\n"
      "  check LISTA[1] raw \"P-100               C\xC3\x93" "DIGO \xC3\x8DTEM: P-100                PASTILHA DE FREIO\"\n"
      "  select LISTA 1\n"
      "expect SHOW-GERAL\n  check ESTADO 3\n  check QTDE_LISTA 000\n"
      "  check ITEM.DESCRICAO \"PASTILHA DE FREIO\"\n  action 0\n"
      "expect HAB-MODELO\n  set GARAGEM 2\n  action 0\n"
      "expect CONTINUA\n  set CUSTO 11\n  set QUANTIDADE 1\n  action 0\n"
      "expect INCLUIR\n  set FORNECEDOR \"PECAS NORTE\"\n  set TELEFONE 5122221111\n"
      "  set NOTA 12345\n  action A\n"
      "expect SHOW-GERAL\n  check ESTADO 1\n  check CUSTO 11\n  action Z\n"
      "expect TERMINAR\n  action 0\n");
  EXPECT_THAT(home_.Messages("QVMAN06"), IsEmpty());

  std::string item = Pastilha();
  auto put = [&item](int at, long long v) { item.replace(at, 10, Digits(v, 10)); };
  item.replace(it::kLastEntryDate.offset, 8, "20240315");
  put(it::kAverageCost.offset, 102500);
  put(it::kPreviousAverageCost.offset, 100000);
  put(it::kTotalStock.offset, 40000);
  put(it::kTotalStockBeforeLastEntry.offset, 30000);
  put(it::kLastEntryPrice.offset, 110000);
  put(it::kPreviousEntryPrice.offset, 100000);
  put(it::kLastEntryQuantity.offset, 10000);
  put(it::kPreviousEntryQuantity.offset, 30000);
  put(rec::ItemGarageField(2, it::kEnteredQuantity), 40000);
  put(rec::ItemGarageField(2, it::kGarageStock), 40000);
  put(it::kIndexedAverageCost.offset, 102500);
  put(it::kPreviousIndexedAverageCost.offset, 100000);
  put(it::kIndexedLastEntryPrice.offset, 110000);
  put(it::kPreviousIndexedEntryPrice.offset, 100000);
  item.replace(it::kRecentSuppliers.offset, 135,
               Pad("", 45) + Pad("AUTOPECAS SUL", 30) + Pad("5133334444", 15) +
                   Pad("PECAS NORTE", 30) + Pad("5122221111", 15));
  EXPECT_THAT(home_.Items(), ElementsAre(Filtro(), item));

  std::string day(rec::kItemLedgerRecordLength, '0');
  day.replace(0, 8, "20240315");
  day.replace(rec::LedgerGarageField(2, rec::ledger::kOpeningBalance), 10, Digits(30000, 10));
  day.replace(rec::LedgerGarageField(2, rec::ledger::kEntries), 10, Digits(10000, 10));
  day.replace(rec::LedgerGarageField(2, rec::ledger::kFinalBalance), 10, Digits(40000, 10));
  day.replace(rec::ledger::kEntryUnitValue, 10, Digits(110000, 10));
  EXPECT_THAT(home_.Ledger(), ElementsAre(PastilhaLedgerDay(), day));

  const std::string line = "2;" + Pad("P-100", 20) + ";" + Pad("PASTILHA DE FREIO", 50) +
                           ";REPOSI\xC7\xC3O MANUAL;" +
                           "      1,0000;;     11,0000;     10,2500;00012345;" +
                           Pad("PECAS NORTE", 30);
  EXPECT_THAT(home_.StockLogLines(), ElementsAre("20240315 103000 JOAO       " + Pad(line, 272)));
  EXPECT_THAT(home_.PayableLines(),
              ElementsAre("20240315 103000 15032024 00000001100 00012345 000000"));
}

// Two entries, 2,0000 at 10,0000 and 3,0000 at 0,3333: the total is 20,99,
// handed over once on leave with the date and invoice the screen then shows.
TEST_F(Qvman06, RunTotalHandedOverOnceOnLeave) {
  const auto [first, second] = TwoEntries();
  RunClean("expect SHOW-GERAL\n  action D\n" + Entry(first) + Entry(second) + kLeave);
  EXPECT_THAT(home_.Messages("QVMAN06"), IsEmpty());
  EXPECT_THAT(home_.PayableLines(),
              ElementsAre("20240315 103000 16032024 00000002099 00000222 000000"));
  EXPECT_EQ(home_.StockLogLines().size(), 2u);
}

// Two entries, then the program killed at the screen after the second, before
// the user left it: the hand-over of the total is owed from the first entry's
// run, and the next start makes it once, with the total, date and invoice
// number the second entry's run left.
TEST_F(Qvman06, AnEntryKilledBeforeTheUserLeftHandsItsTotalOverAtTheNextStart) {
  const auto [first, second] = TwoEntries();
  const pid_t pid = ::fork();
  if (pid == 0) {
    home_.UseScript("expect INICIO\n  action 0\nexpect SHOW-GERAL\n  action D\n" + Entry(first) +
                    Entry(second));
    qv::testing::DieAtFormCall(14);  // the screen after the second entry
    std::string user = Pad("JOAO", 10), factor = kFactorOne;
    qv::loader::CallProgram("C:\\QV\\PRG\\QVMAN06", {{user.data(), 10}, {factor.data(), 10}});
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_EQ(home_.StockLogLines().size(), 2u);
  EXPECT_FALSE(home_.Exists("C/QV/LOG/QVMAN18.LOG"));

  char root[50];
  std::memset(root, ' ', sizeof root);
  std::memcpy(root, "C:", 2);
  EXPECT_THAT(qv::common::SettleOwedCalls(root), IsEmpty());
  EXPECT_THAT(qv::common::SettleOwedCalls(root), IsEmpty());
  EXPECT_THAT(home_.PayableLines(),
              ElementsAre("20240315 103000 16032024 00000002099 00000222 000000"));
}

// Leaving without an entry calls no QVMAN18 but still closes with
// "TERMINAR"; a blank code and a code not on file end on the empty screen.
TEST_F(Qvman06, LoadWithoutItemAndLeaveWithoutEntry) {
  RunClean(
      "expect SHOW-GERAL\n  action 3\n"
      "expect SHOW-GERAL\n  check ESTADO 1\n  set ITEM.CODIGO XYZ\n  action 3\n"
      "expect MENSAGEM\n  message \"Peça/Insumo não cadastrada\"\n"
      "expect SHOW-GERAL\n  check ESTADO 1\n  action Z\n"
      "expect TERMINAR\n  action 0\n");
  EXPECT_FALSE(home_.Exists("C/QV/LOG/QVMAN18.LOG"));
}

// A refused entry changes no file: a back-dated one by an ordinary user; a
// back-dated one by SUPERVISOR with garage 7 shows three messages.
TEST_F(Qvman06, RefusedEntriesChangeNoFile) {
  const std::string before = home_.Snapshot();
  Typed back;
  back.date = "29022024";
  Typed seven = back;
  seven.garage = "7";
  RunClean(Entry(back) + "expect MENSAGEM\n  action 0\n" + kLeave);
  EXPECT_THAT(home_.Messages("QVMAN06"), ElementsAre("Entrada com data anterior a última"));
  RunClean(Entry(seven) + "expect MENSAGEM\n  action 0\nexpect MENSAGEM\n  action 0\n"
           "expect MENSAGEM\n  action 0\n" + kLeave, "SUPERVISOR");
  // The transcript holds both runs.
  EXPECT_THAT(home_.Messages("QVMAN06"),
              ElementsAre("Entrada com data anterior a última", "Entrada com data anterior a última",
                          "Lançamento liberado pelo: SUPERVISOR", "Garagem inválida"));
  EXPECT_EQ(home_.Snapshot(), before);
}

// The same back-dated entry by ADMIN is made: the latest entry date moves back.
TEST_F(Qvman06, AdministratorEntersBackDated) {
  Typed back;
  back.date = "29022024";
  RunClean(Entry(back) + "expect MENSAGEM\n  action 0\nexpect MENSAGEM\n  action 0\n" + kLeave,
           "ADMIN");
  EXPECT_THAT(home_.Messages("QVMAN06"),
              ElementsAre("Entrada com data anterior a última", "Lançamento liberado pelo: ADMIN"));
  EXPECT_EQ(home_.Items()[1].substr(it::kLastEntryDate.offset, 8), "20240229");
}

// The checks' messages wait with the item released: at every "MENSAGEM",
// another workstation can take the item's lock at once, for an entry the
// supervisor releases (then made) and for one refused.
TEST_F(Qvman06, NoMessageWaitsWhileTheItemIsHeld) {
  Typed back;
  back.date = "29022024";
  Typed no_garage;
  no_garage.garage = "7";
  const struct {
    const char* name;
    Typed typed;
    const char* user;
    int messages;
  } cases[] = {{"released by the supervisor", back, "ADMIN", 2},
               {"refused", no_garage, "JOAO", 1}};
  for (const auto& c : cases) {
    std::vector<std::string> held;
    home_.WatchCalls([&](qv::forms::FormCall& call) {
      if (call.procedure_name() != "MENSAGEM") return;
      if (!qv::testing::RecordHolder(rec::ItemFileDescriptor(), kItemFile, Pad("P-100", 20), 0)
               .locked()) {
        held.push_back("item");
      }
    });
    std::string answers;
    for (int n = 0; n < c.messages; ++n) answers += "expect MENSAGEM\n  action 0\n";
    const std::size_t before = home_.Messages("QVMAN06").size();  // the transcript goes on
    RunClean(Entry(c.typed) + answers + kLeave, c.user);
    EXPECT_EQ(home_.Messages("QVMAN06").size() - before, static_cast<std::size_t>(c.messages))
        << c.name;
    EXPECT_THAT(held, IsEmpty()) << c.name;
  }
  EXPECT_EQ(home_.Items()[1].substr(it::kLastEntryDate.offset, 8), "20240229");
}

// Another workstation holds the item: "Registro bloqueado" and nothing written.
TEST_F(Qvman06, ItemHeldElsewhere) {
  const std::string before = home_.Snapshot();
  Holder holder(rec::ItemFileDescriptor(), home_.Host("C/QV/DTA/QVMAN02.DTA").string(),
                Pad("P-100", 20));
  ASSERT_TRUE(holder.locked());
  RunClean(Entry(Typed{}) + "expect MENSAGEM\n  action 0\n" + kLeave);
  EXPECT_THAT(home_.Messages("QVMAN06"), ElementsAre("Registro bloqueado"));
  EXPECT_EQ(home_.Snapshot(), before);
}

// The day's ledger record is held past the bounded wait: the item, already
// rewritten, is put back as it was read; nothing is logged or totalled.
TEST_F(Qvman06, LedgerDayHeldPastTheWaitPutsTheItemBack) {
  std::string today(rec::kItemLedgerRecordLength, '0');
  today.replace(0, 8, "20240315");
  home_.Put(rec::ItemLedgerDescriptor(), kLedgerPad, {PastilhaLedgerDay(), today});
  const std::string before = home_.Snapshot();
  Holder holder(rec::ItemLedgerDescriptor(), home_.Host("C/QV/RAZ/P-100.DTA").string(),
                "20240315");
  ASSERT_TRUE(holder.locked());
  RunClean(Entry(Typed{}) + "expect MENSAGEM\n  action 0\n" + kLeave);
  EXPECT_THAT(home_.Messages("QVMAN06"),
              ElementsAre("Razão do item não atualizado: entrada não efetuada"));
  EXPECT_EQ(home_.Snapshot(), before);
}

// A code that cannot name its ledger file is refused before anything is
// written.
TEST_F(Qvman06, CodeTheLedgerNameRefuses) {
  std::string odd = Filtro();
  odd.replace(0, 20, Pad("A/B", 20));
  home_.Put(rec::ItemFileDescriptor(), kItemFile, {Pastilha(), Filtro(), odd});
  const std::string before = home_.Snapshot();
  Typed t;
  t.code = "A/B";
  RunClean(Entry(t) + "expect MENSAGEM\n  action 0\n" + kLeave);
  ASSERT_EQ(home_.Messages("QVMAN06").size(), 1u);
  EXPECT_THAT(home_.Messages("QVMAN06")[0], ::testing::StartsWith("Nome de arquivo inválido"));
  EXPECT_EQ(home_.Snapshot(), before);
}

// A form call that fails inside the load chain abandons it: no entry, no
// "TERMINAR" (the form no longer works), and an entry made before it is
// still handed to QVMAN18.
TEST_F(Qvman06, FailedCallInTheChainEntersNothing) {
  Typed first;
  first.code = "FILTRO-1";
  first.cost = "10";
  first.quantity = "2";
  const std::string script = "expect INICIO\n  action 0\n" + Entry(first) +
                             "expect SHOW-GERAL\n  set ITEM.CODIGO P-100\n  action 3\n"
                             "expect SHOW-GERAL\n  action 0\n"
                             "expect HAB-MODELO\n  set GARAGEM 2\n  action 0\n"
                             "expect CONTINUA\n  fail 5\n";
  home_.Run("QVMAN06", script);
  EXPECT_EQ(home_.Items()[1], Pastilha());
  EXPECT_EQ(home_.StockLogLines().size(), 1u);
  EXPECT_THAT(home_.PayableLines(),
              ElementsAre("20240315 103000 15032024 00000002000 00012345 000000"));
  EXPECT_EQ(home_.Procedures("QVMAN06").back(), "CONTINUA");
}

}  // namespace

// A dialogue of manual entries killed with SIGKILL at random points: after
// every kill P-100's stock, its garage's stock and its ledger days agree
// (each entry raised them together, or not at all). QVTEST_KILLS sets a
// larger number of kills for a campaign by hand.
TEST(Qvman06Kills, KilledAnywhereTheStockAgreesWithTheLedger) {
  constexpr int kEntries = 12;
  std::string script = "expect INICIO\n  action 0\n";
  for (int n = 0; n < kEntries; ++n) script += Entry(Typed{});
  script += kLeave;
  const unsigned seed = std::random_device()();
  qv::testing::RandomKills kills(seed);
  std::chrono::microseconds whole{};
  {
    StockHome home;
    home.PutItems();
    whole = kills.Time([&] { home.Run("QVMAN06", script); });
    ASSERT_THAT(StockAgainstLedger(home), IsEmpty());  // the checker, on a whole dialogue
    ASSERT_EQ(home.Items()[1].substr(it::kTotalStock.offset, 10),
              Digits(30000 + kEntries * 10000, 10));
  }
  const int count = qv::testing::RandomKills::Count(20);
  int running = 0;  // kills that found the dialogue still running
  for (int k = 0; k < count; ++k) {
    StockHome home;
    home.PutItems();
    if (!kills.RunAndKill([&] { home.Run("QVMAN06", script); }, whole)) ++running;
    ASSERT_THAT(StockAgainstLedger(home), IsEmpty()) << "kill " << k << " of seed " << seed;
  }
  RecordProperty("kills", count);
  RecordProperty("killed_running", running);
}
