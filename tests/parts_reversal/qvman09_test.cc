// QVMAN09 run through the loader with the selection stand-in QVMAN19: a fuel
// posting and a part posting made by QVMAN08 and taken back, every effect
// byte for byte (vehicle, item, ledger day, reading reset, movements, month
// slot, tank day, the posting gone, the audit line); the work file of one
// item and of all; a vehicle held elsewhere; the give-back rules on tables;
// and a reversal killed at random points.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/records/account_movement_record.h"
#include "common/records/item_ledger_record.h"
#include "common/records/item_record.h"
#include "common/records/posting_record.h"
#include "common/records/reversal_candidate_record.h"
#include "common/records/tank_reading_record.h"
#include "common/records/vehicle_monthly_totals_record.h"
#include "common/records/vehicle_record.h"
#include "maintenance/parts_reversal/rules.h"
#include "platform/forms/definition_check.h"
#include "platform/loader/loader.h"
#include "platform/sys/text.h"
#include "tests/parts_posting/posting_agreement.h"
#include "tests/parts_posting/posting_home.h"
#include "tests/support/record_holder.h"
#include "tests/support/test_records.h"
#include "tests/support/text_files.h"

namespace {

namespace rec = qv::records;
namespace vh = qv::records::vehicle;
namespace it = qv::records::item;
using qv::sys::Wide;
using qv::testing::Digits;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace qvman08::testing;

constexpr char kWorkFile[] = "C:\\QV\\TMP\\QVMAN19.TMP";
constexpr char kEnd[] = "expect ROTINA2\n  action D\nexpect DESABILITAR\n  action Z\n";

class ReversalHome : public PostingHome {
 public:
  ReversalHome() {
    Install("QVMAN09.so");
    Install("QVMAN09.qvf");
    Install("QVMAN19.so");
    Install("QVMAN19.qvf");
    Install("QVMANAU.so");
    // Unattended unless a test says otherwise: nothing marked.
    Set("QV_QVMAN19_MARK", "-");
  }
  int Run09(const std::string& script) {
    UseScript(script);
    std::string u = Pad("MARIA", 10);
    return qv::loader::CallProgram("C:\\QV\\PRG\\QVMAN09", {{u.data(), 10}});
  }
  std::vector<std::string> Messages09() const {
    std::vector<std::string> out;
    for (const std::string& line : Transcript()) {
      if (line.rfind("QVMAN09 MENSAGEM ", 0) != 0) continue;
      const std::size_t from = line.find("message=\"") + 9;
      out.push_back(line.substr(from, line.find('"', from) - from));
    }
    return out;
  }
};

std::string Script(const std::string& at_item, const std::string& at_confirm = "0") {
  return "expect DESABILITAR\n  set PLACA ABC1234\n  action 0\n"
         "expect ROTINA1\n  action 0\n"
         "expect ROTINA2\n" + at_item +
         "expect ROTINA4\n  action 0\n"
         "expect ESTORNAR\n  action " + at_confirm + "\n";
}

class Qvman09 : public ::testing::Test {
 protected:
  void SetUp() override { home_.PutFleet(); }
  void Post(const std::string& code, const std::string& quantity, const std::string& reading) {
    EXPECT_EQ(home_.Run(OwnStockScript(code, quantity, reading) + kEnd), 0);
  }
  void RunClean(const std::string& script) {
    EXPECT_EQ(home_.Run09(script), 0);
    EXPECT_THAT(home_.Failures(), IsEmpty()) << home_.Read("transcript.txt");
  }
  std::vector<std::string> Of(const qv::rf::FileDescriptor& d, const char* path) const {
    return home_.Records(d, path);
  }
  ReversalHome home_;
};

TEST(Qvman09Definition, MatchesTheDataBlock) {
  qv::forms::ProgramLayout layout;
  layout.program = "QVMAN09";
  layout.version = 109;
  layout.size = 10223;
  layout.message_offset = 2;
  layout.message_width = 100;
  layout.fields = {{"ACAO", 0, 1},           {"QTDE_LISTA", 172, 3},
                   {"PESQUISA_VEICULO", 175, 20}, {"VEICULOS[1]", 195, 29},
                   {"ITENS[100]", 10025, 70},     {"PESQUISA_ITEM", 10095, 20},
                   {"PLACA", 10115, 9},           {"FROTA", 10124, 9},
                   {"DESCRICAO_VEICULO", 10133, 20}, {"CODIGO", 10153, 20},
                   {"DESCRICAO", 10173, 50}};
  const std::string definition = (qv::testing::BuildProgramFolder() / "QVMAN09.qvf").string();
  EXPECT_THAT(qv::forms::CheckDefinitionFile(definition, layout), IsEmpty());
}

TEST(PartGiveBack, LitresStockAndTheirLimits) {
  const struct {
    const char* what;
    char fuel_kind, garage;
    long long litres, quantity;  // litres 2 decimals, quantity 4
    long long litres_after;
    long long stock, garage_stock, issued;
    bool fits;
  } cases[] = {
      {"fuel kind 1", '1', '2', 5000, 125000, 3750, 100000, 50000, 200000, true},
      {"fuel kind 2 as well", '2', '2', 5000, 125000, 3750, 100000, 50000, 200000, true},
      {"litres held at zero", '1', '2', 1000, 120000, 0, 100000, 50000, 200000, true},
      {"a part keeps the litres", '0', '2', 1000, 120000, 1000, 100000, 50000, 200000, true},
      {"issued held at zero", '0', '2', 0, 300000, 0, 100000, 50000, 200000, true},
      {"garage 7: the total only", '0', '7', 0, 10000, 0, 100000, 50000, 200000, true},
      {"stock would not fit", '0', '2', 0, 10000, 0, 9999999999LL, 50000, 200000, false},
  };
  for (const auto& c : cases) {
    std::string v = Vehicle();
    v.replace(vh::kFuelQuantity.offset, 8, Digits(c.litres, 8));
    std::string p(rec::kPostingRecordLength, '0');
    p.replace(70, 10, Digits(c.quantity, 10));
    qvman09::SubtractPartFromVehicle(v.data(), p.data(), c.fuel_kind);
    EXPECT_EQ(v.substr(vh::kFuelQuantity.offset, 8), Digits(c.litres_after, 8)) << c.what;

    std::string item = Filter();
    item.replace(it::kTotalStock.offset, 10, Digits(c.stock, 10));
    item.replace(rec::ItemGarageField(2, it::kGarageStock), 10, Digits(c.garage_stock, 10));
    item.replace(rec::ItemGarageField(2, it::kIssuedQuantity), 10, Digits(c.issued, 10));
    const std::string before = item;
    EXPECT_EQ(qvman09::GiveBackStock(item.data(), c.garage, Wide(c.quantity)), c.fits) << c.what;
    if (!c.fits) {
      EXPECT_EQ(item, before) << c.what;
      continue;
    }
    const bool block = c.garage == '2';
    EXPECT_EQ(item.substr(it::kTotalStock.offset, 10), Digits(c.stock + c.quantity, 10));
    EXPECT_EQ(item.substr(rec::ItemGarageField(2, it::kGarageStock), 10),
              Digits(c.garage_stock + (block ? c.quantity : 0), 10)) << c.what;
    EXPECT_EQ(item.substr(rec::ItemGarageField(2, it::kIssuedQuantity), 10),
              Digits(block ? std::max(0LL, c.issued - c.quantity) : c.issued, 10)) << c.what;
  }
}

// 50 litres of own-stock diesel from the tank posted by QVMAN08, then taken
// back by QVMAN09: what the posting changed comes back, what a reversal
// keeps stays.
TEST_F(Qvman09, FuelPostingTakenBackEveryEffect) {
  const auto vehicle0 = Of(rec::VehicleFileDescriptor(), kVehicleFile);
  const auto items0 = Of(rec::ItemFileDescriptor(), kItemFile);
  const auto tank0 = Of(rec::TankReadingDescriptor(), kTankFile);
  const auto mn100 = Of(rec::AccountMovementDescriptor(), "C:\\QV\\DTA\\MN000100.DTA");
  Post("DIESEL-S10", "50", "10500");
  const auto vehicle1 = Of(rec::VehicleFileDescriptor(), kVehicleFile);
  const auto postings1 = Of(rec::PostingFileDescriptor(), kPostingFile);
  const auto ledger1 = Of(rec::ItemLedgerDescriptor(), kLedgerDiesel);
  const auto totals1 = Of(rec::MonthlyTotalsDescriptor(), kTotalsFile);
  ASSERT_EQ(postings1.size(), 2u);

  home_.Set("QV_QVMAN19_MARK", "DIESEL-S10@2024031501");
  RunClean(Script("  set CODIGO DIESEL-S10\n  action 0\n") + kEnd);
  home_.Set("QV_QVMAN19_MARK", "-");
  EXPECT_THAT(home_.Messages09(), IsEmpty());

  const std::string text = "OLEO DIESEL S10 15/03/2024 S01      50,0000 G2";
  EXPECT_THAT(Of(rec::ReversalCandidateDescriptor(), kWorkFile),
              ElementsAre(Pad("DIESEL-S10", 20) + "2024031001" +
                              Pad("OLEO DIESEL S10 10/03/2024 S01      40,0000 G2", 90) + "0",
                          Pad("DIESEL-S10", 20) + "2024031501" + Pad(text, 90) + "1"));

  // The vehicle: litres and costs back; the date and the reading stay.
  std::string v = vehicle1[0];
  for (const rec::VehicleField f : {vh::kFuelQuantity, vh::kAccumulatedCost, vh::kIndexedCost}) {
    v.replace(f.offset, f.width, vehicle0[0].substr(f.offset, f.width));
  }
  EXPECT_THAT(Of(rec::VehicleFileDescriptor(), kVehicleFile), ElementsAre(v));
  EXPECT_EQ(Of(rec::ItemFileDescriptor(), kItemFile), items0);
  EXPECT_EQ(Of(rec::TankReadingDescriptor(), kTankFile), tank0);
  EXPECT_EQ(Of(rec::AccountMovementDescriptor(), "C:\\QV\\DTA\\MN000100.DTA"), mn100);
  EXPECT_THAT(Of(rec::AccountMovementDescriptor(), "C:\\QV\\DTA\\MN000200.DTA"), IsEmpty());
  // The fuelling it was linked to keeps its reading: a fuel resets nothing.
  EXPECT_THAT(Of(rec::PostingFileDescriptor(), kPostingFile), ElementsAre(postings1[0]));

  std::string day = ledger1[1];
  day.replace(rec::LedgerGarageField(2, rec::ledger::kIssueReversals), 10, Digits(500000, 10));
  day.replace(rec::LedgerGarageField(2, rec::ledger::kFinalBalance), 10, Digits(6000000, 10));
  EXPECT_THAT(Of(rec::ItemLedgerDescriptor(), kLedgerDiesel), ElementsAre(ledger1[0], day));

  std::string totals = totals1[0];
  const int slot = rec::MonthSlotOffset(3);
  totals.replace(slot + 6, 7, Digits(0, 7));     // fuel quantity
  totals.replace(slot + 23, 11, Digits(0, 11));  // fuel cost
  EXPECT_THAT(Of(rec::MonthlyTotalsDescriptor(), kTotalsFile), ElementsAre(totals));

  EXPECT_EQ(home_.Read("C/QV/LOG/QVMANAU.LOG"),
            "20240315 103000 " + Pad("MARIA", 10) + " " +
                qv::sys::FromUtf8(Pad("ESTORNO PEÇA/INSUMO - " + text, 103)) + "\r\n");
}

// A part: the earlier posting of its similar group gets its reading at the
// next posting back to zero; the third-party path and the ledger are
// covered by the tables above and by the fuel case.
TEST_F(Qvman09, PartReversalResetsTheEarlierReading) {
  std::string other = Filter();
  other.replace(0, 20, Pad("FILTRO-2", 20));
  home_.Put(rec::ItemFileDescriptor(), kItemFile, {Diesel(), Filter(), other});
  std::string earlier = PreviousFuelling();
  earlier.replace(0, 39, Pad("ABC1234", 9) + Pad("FILTRO-2", 20) + "20240312" + "01");
  earlier.replace(51, 8, Digits(99999, 8));
  home_.Put(rec::PostingFileDescriptor(), kPostingFile, {PreviousFuelling(), earlier});
  Post("FILTRO-1", "1", "10100");
  auto postings = Of(rec::PostingFileDescriptor(), kPostingFile);
  ASSERT_EQ(postings.size(), 3u);
  ASSERT_EQ(postings[2].substr(9, 20), Pad("FILTRO-2", 20));
  EXPECT_EQ(postings[2].substr(51, 8), Digits(101000, 8));  // linked by the posting

  home_.Set("QV_QVMAN19_MARK", "FILTRO-1@2024031501");
  RunClean(Script("  action 3\n") + "expect DESABILITAR\n  action Z\n");
  home_.Set("QV_QVMAN19_MARK", "-");
  // All items: the three postings listed, in key order, each with its own
  // item's text missing (no item chosen); the part's posting gone, the
  // earlier posting of its group with no next reading.
  const auto work = Of(rec::ReversalCandidateDescriptor(), kWorkFile);
  ASSERT_EQ(work.size(), 3u);
  EXPECT_EQ(work[1], Pad("FILTRO-1", 20) + "2024031501" +
                         Pad(" 15/03/2024 S01       1,0000 G2", 90) + "1");
  postings[2].replace(51, 8, Digits(0, 8));
  EXPECT_THAT(Of(rec::PostingFileDescriptor(), kPostingFile),
              ElementsAre(postings[0], postings[2]));
}

TEST_F(Qvman09, VehicleHeldElsewhereAndNoConfirmation) {
  Post("FILTRO-1", "1", "10100");
  const std::string before = home_.Snapshot();
  home_.Set("QV_QVMAN19_MARK", "*");
  RunClean(Script("  set CODIGO FILTRO-1\n  action 0\n", "D") + kEnd);
  EXPECT_EQ(home_.Snapshot(), before);

  qv::testing::RecordHolder holder(rec::VehicleFileDescriptor(),
                                   home_.Host("C/QV/DTA/QVMAN01.DTA"), Pad("ABC1234", 9), -1);
  ASSERT_TRUE(holder.locked());
  RunClean(Script("  set CODIGO FILTRO-1\n  action 0\n") +
           "expect MENSAGEM\n  check MENSAGEM \"Lançamentos não estornados: FILTRO-1 "
           "15/03/2024 S01\"\n" + kEnd);
  holder.Release();
  home_.Set("QV_QVMAN19_MARK", "-");
  EXPECT_EQ(home_.Snapshot(), before);
  EXPECT_FALSE(home_.Exists("C/QV/LOG/QVMANAU.LOG"));
}


// The ledger day held by another run for a moment: waited for, and the
// reversal is finished.
TEST_F(Qvman09, LedgerDayHeldBrieflyIsWaitedFor) {
  Post("DIESEL-S10", "50", "10500");
  qv::testing::RecordHolder holder(rec::ItemLedgerDescriptor(),
                                   home_.Host("C/QV/RAZ/DIESEL-S10.DTA"), "20240315", 300);
  ASSERT_TRUE(holder.locked());
  home_.Set("QV_QVMAN19_MARK", "DIESEL-S10@2024031501");
  RunClean(Script("  set CODIGO DIESEL-S10\n  action 0\n") + kEnd);
  home_.Set("QV_QVMAN19_MARK", "-");
  holder.Release();
  EXPECT_THAT(home_.Messages09(), IsEmpty());
  const auto ledger = Of(rec::ItemLedgerDescriptor(), kLedgerDiesel);
  ASSERT_EQ(ledger.size(), 2u);
  EXPECT_EQ(ledger[1].substr(rec::LedgerGarageField(2, rec::ledger::kIssueReversals), 10),
            Digits(500000, 10));
}

// The posting's item no longer on file: taken as no fuel, so the item,
// ledger and tank steps are left out and the litres stay; the costs, the
// movements and the posting go. (All items are listed: the item step would
// refuse a code not on file.)
TEST_F(Qvman09, MissingItemLeavesOutItsSteps) {
  Post("DIESEL-S10", "50", "10500");
  const auto vehicle1 = Of(rec::VehicleFileDescriptor(), kVehicleFile);
  const auto tank1 = Of(rec::TankReadingDescriptor(), kTankFile);
  const auto ledger1 = Of(rec::ItemLedgerDescriptor(), kLedgerDiesel);
  home_.Put(rec::ItemFileDescriptor(), kItemFile, {Filter()});
  home_.Set("QV_QVMAN19_MARK", "DIESEL-S10@2024031501");
  RunClean(Script("  action 3\n") + "expect DESABILITAR\n  action Z\n");
  home_.Set("QV_QVMAN19_MARK", "-");
  EXPECT_EQ(Of(rec::PostingFileDescriptor(), kPostingFile).size(), 1u);
  EXPECT_EQ(Of(rec::ItemFileDescriptor(), kItemFile), std::vector<std::string>{Filter()});
  EXPECT_EQ(Of(rec::TankReadingDescriptor(), kTankFile), tank1);
  EXPECT_EQ(Of(rec::ItemLedgerDescriptor(), kLedgerDiesel), ledger1);
  const std::string v = Of(rec::VehicleFileDescriptor(), kVehicleFile)[0];
  EXPECT_EQ(v.substr(vh::kFuelQuantity.offset, 8), vehicle1[0].substr(vh::kFuelQuantity.offset, 8));
  EXPECT_EQ(v.substr(vh::kAccumulatedCost.offset, 11), Digits(0, 11));
  EXPECT_THAT(Of(rec::AccountMovementDescriptor(), "C:\\QV\\DTA\\MN000200.DTA"), IsEmpty());
}

using qv::testing::PageScript;

TEST_F(Qvman09, Qvman09DocsWorkedScriptRuns) {
  const std::string script = PageScript(QV_SOURCE_DIR "/docs/QVMAN09.md");
  ASSERT_FALSE(script.empty());
  home_.Set("QV_QVMAN19_MARK", "DIESEL-S10@2024031001");
  RunClean(script);
  home_.Set("QV_QVMAN19_MARK", "-");
  EXPECT_THAT(home_.Records(rec::PostingFileDescriptor(), kPostingFile), IsEmpty());
  EXPECT_EQ(home_.Read("C/QV/LOG/QVMANAU.LOG").substr(27, 22),
            qv::sys::FromUtf8("ESTORNO PEÇA/INSUMO - "));
}

}  // namespace

// A reversal of every posting of a dialogue of QVMAN08 (the part and the fuel
// in turn), killed with SIGKILL at random points: after every kill the files
// agree with the postings left on file (see posting_agreement.h), and running
// the reversal again takes back the rest. QVTEST_KILLS sets a larger number of
// kills for a campaign by hand.
namespace {

constexpr int kPosted = 12;
const std::string kReverseAll = Script("  action 3\n") + "expect DESABILITAR\n  action Z\n";

// The fleet with the postings of the dialogue made, and QVMAN19 set to mark
// every one of them; what the files held before the postings.
PostingAgreement PostAndMarkAll(ReversalHome& home) {
  PutKillFleet(home);
  const PostingAgreement agreement(home);
  EXPECT_EQ(home.Run(PartsAndFuelScript(kPosted)), 0);
  std::string marks;
  for (const std::string& p : home.Records(rec::PostingFileDescriptor(), kPostingFile)) {
    if (p.substr(29, 8) != kToday) continue;
    std::string code = p.substr(9, 20);
    code.erase(code.find_last_not_of(' ') + 1);
    marks += (marks.empty() ? "" : ",") + code + "@" + p.substr(29, 10);
  }
  home.Set("QV_QVMAN19_MARK", marks);
  return agreement;
}

TEST(Qvman09Kills, TheCheckerAgreesWithACompleteReversal) {
  ReversalHome home;
  const PostingAgreement agreement = PostAndMarkAll(home);
  int n = 0;
  EXPECT_THAT(agreement.Disagreements(home, &n), IsEmpty());
  EXPECT_EQ(n, kPosted);
  EXPECT_EQ(home.Run09(kReverseAll), 0);
  EXPECT_THAT(home.Failures(), IsEmpty()) << home.Read("transcript.txt");
  EXPECT_THAT(agreement.Disagreements(home, &n), IsEmpty());
  EXPECT_EQ(n, 0);
}

TEST(Qvman09Kills, KilledAnywhereTheFilesAgreeAndAGoAgainTakesBackTheRest) {
  qvman08::testing::KillAtRandom<ReversalHome>(20, kPosted, PostAndMarkAll,
                                              [](ReversalHome& home) { home.Run09(kReverseAll); },
                                              /*run_again=*/true);
}

}  // namespace
