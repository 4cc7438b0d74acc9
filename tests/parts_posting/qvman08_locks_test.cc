// Two workstations: another process holds one record while QVMAN08 posts.
// The vehicle and the item are refused at once ("Registro bloqueado",
// nothing written); a ledger day or month record held for a moment is waited
// for and the posting completes; a tank day held past the wait refuses the
// posting before anything is written.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "common/records/account_movement_record.h"
#include "common/records/item_ledger_record.h"
#include "common/records/item_record.h"
#include "common/records/posting_record.h"
#include "common/records/tank_reading_record.h"
#include "common/records/vehicle_monthly_totals_record.h"
#include "common/records/vehicle_record.h"
#include "tests/parts_posting/posting_home.h"
#include "tests/support/record_holder.h"

namespace {

namespace rec = qv::records;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using namespace qvman08::testing;

constexpr char kLeave[] = "expect ROTINA2\n  action D\nexpect DESABILITAR\n  action Z\n";

// Another process holding one record (tests/support/record_holder.h).
using Holder = qv::testing::RecordHolder;

const std::string kFuelling = OwnStockScript("DIESEL-S10", "50", "10500");

TEST(Qvman08Locks, VehicleOrItemHeldElsewhereRefusesAtOnce) {
  const struct {
    const char* name;
    qv::rf::FileDescriptor d;
    const char* path;
    std::string key;
  } cases[] = {
      {"vehicle", rec::VehicleFileDescriptor(), kVehicleFile, Pad("ABC1234", 9)},
      {"item", rec::ItemFileDescriptor(), kItemFile, Pad("DIESEL-S10", 20)},
  };
  for (const auto& c : cases) {
    PostingHome home;
    home.PutFleet();
    const std::string before = home.Snapshot();
    {
      Holder other(c.d, c.path, c.key, -1);
      ASSERT_TRUE(other.locked()) << c.name;
      EXPECT_EQ(home.Run(kFuelling + "expect MENSAGEM\n  message \"Registro bloqueado\"\n" +
                         kLeave),
                0);
      EXPECT_THAT(home.Failures(), IsEmpty()) << c.name << home.Read("transcript.txt");
      EXPECT_EQ(home.Snapshot(), before) << c.name;
    }
    // Released: the same posting confirmed again goes through.
    EXPECT_EQ(home.Run(kFuelling + kLeave), 0);
    EXPECT_THAT(home.Failures(), IsEmpty()) << c.name << home.Read("transcript.txt");
    EXPECT_THAT(home.Records(rec::PostingFileDescriptor(), kPostingFile), SizeIs(2)) << c.name;
  }
}

TEST(Qvman08Locks, LedgerDayOrMonthHeldBrieflyIsWaitedFor) {
  std::string month(rec::kMonthlyTotalsRecordLength, '0');
  month.replace(0, 9, Pad("ABC1234", 9));
  std::string day(rec::kItemLedgerRecordLength, '0');
  day.replace(0, 8, "20240315");
  const struct {
    const char* name;
    qv::rf::FileDescriptor d;
    const char* path;
    std::string record;
  } cases[] = {
      {"ledger day", rec::ItemLedgerDescriptor(), kLedgerDiesel, day},
      {"month", rec::MonthlyTotalsDescriptor(), kTotalsFile, month},
  };
  for (const auto& c : cases) {
    PostingHome home;
    home.PutFleet();
    if (c.path == std::string(kTotalsFile)) {
      home.Put(c.d, c.path, {c.record});
    } else {
      home.Put(c.d, c.path, {DieselLedgerDay(), c.record});
    }
    Holder other(c.d, c.path, c.record.substr(0, 9), 300);
    ASSERT_TRUE(other.locked()) << c.name;
    EXPECT_EQ(home.Run(kFuelling + kLeave), 0);
    EXPECT_THAT(home.Failures(), IsEmpty()) << c.name << home.Read("transcript.txt");
    EXPECT_THAT(home.Messages(), IsEmpty()) << c.name;
    other.Release();
    const auto records = home.Records(c.d, c.path);
    ASSERT_FALSE(records.empty());
    EXPECT_NE(records.back(), c.record) << c.name << ": the posting reached it";
  }
}

TEST(Qvman08Locks, TankDayHeldPastTheWaitRefuses) {
  PostingHome home;
  home.PutFleet();
  const std::string before = home.Snapshot();
  Holder other(rec::TankReadingDescriptor(), kTankFile, TankDay().substr(0, 29), -1);
  ASSERT_TRUE(other.locked());
  EXPECT_EQ(home.Run(kFuelling + "expect MENSAGEM\n  message \"Registro bloqueado\"\n" + kLeave),
            0);
  EXPECT_THAT(home.Failures(), IsEmpty()) << home.Read("transcript.txt");
  other.Release();
  EXPECT_EQ(home.Snapshot(), before);
}


// The posting's own write is tested: another workstation writes a posting
// under the same key while this run waits for the tank day (which that
// workstation holds a moment). The run then says "Registro já existe" and is
// rolled back whole: the tank, stock, ledger and movements it wrote before
// are gone with it, and nothing later is written (no month record, no link,
// no vehicle figures); only the other workstation's posting stands.
TEST(Qvman08Locks, AFailedPostingWriteStopsTheRun) {
  PostingHome home;
  home.PutFleet();
  std::string taken = PreviousFuelling();
  taken.replace(29, 10, "2024031501");
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(ready[0]);
    qv::rf::RecordFile tank(rec::TankReadingDescriptor());
    tank.set_path(kTankFile);
    tank.Open(qv::rf::OpenMode::kUpdate);
    tank.SetRecord(TankDay());
    const char answer = tank.ReadKey(true).ok() ? 'L' : 'E';
    (void)!write(ready[1], &answer, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    qv::rf::RecordFile postings(rec::PostingFileDescriptor());
    postings.set_path(kPostingFile);
    postings.Open(qv::rf::OpenMode::kUpdate);
    postings.SetRecord(taken);
    postings.Write();
    postings.Close();
    tank.Close();
    _exit(0);
  }
  close(ready[1]);
  char answer = 0;
  (void)!read(ready[0], &answer, 1);
  close(ready[0]);
  ASSERT_EQ(answer, 'L');
  EXPECT_EQ(home.Run(kFuelling + "expect MENSAGEM\n  message \"Registro já existe\"\n" + kLeave),
            0);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_THAT(home.Failures(), IsEmpty()) << home.Read("transcript.txt");
  EXPECT_THAT(home.Records(rec::PostingFileDescriptor(), kPostingFile),
              ElementsAre(PreviousFuelling(), taken));
  EXPECT_THAT(home.Records(rec::VehicleFileDescriptor(), kVehicleFile), ElementsAre(Vehicle()));
  EXPECT_THAT(home.Records(rec::MonthlyTotalsDescriptor(), kTotalsFile), IsEmpty());
  EXPECT_THAT(home.Records(rec::TankReadingDescriptor(), kTankFile), ElementsAre(TankDay()));
  EXPECT_THAT(home.Records(rec::ItemFileDescriptor(), kItemFile), ElementsAre(Diesel(), Filter()));
  EXPECT_THAT(home.Records(rec::ItemLedgerDescriptor(), kLedgerDiesel),
              ElementsAre(DieselLedgerDay()));
  EXPECT_THAT(home.Records(rec::AccountMovementDescriptor(), "C:\\QV\\DTA\\MN000100.DTA"),
              ElementsAre(Movement("20240315", 1, 1000)));
}


// Held past the wait, a ledger day or month record is left out: the posting
// stands, and the run ends naming the update it did not make.
TEST(Qvman08Locks, LedgerDayOrMonthHeldPastTheWaitIsNamed) {
  std::string month(rec::kMonthlyTotalsRecordLength, '0');
  month.replace(0, 9, Pad("ABC1234", 9));
  std::string day(rec::kItemLedgerRecordLength, '0');
  day.replace(0, 8, "20240315");
  const struct {
    const char* name;
    qv::rf::FileDescriptor d;
    const char* path;
    std::string record;
    const char* message;
  } cases[] = {
      {"ledger day", rec::ItemLedgerDescriptor(), kLedgerDiesel, day,
       "Razão do item não atualizado"},
      {"month", rec::MonthlyTotalsDescriptor(), kTotalsFile, month,
       "Acumulado mensal não atualizado"},
  };
  for (const auto& c : cases) {
    PostingHome home;
    home.PutFleet();
    home.Put(c.d, c.path, {c.record});
    Holder other(c.d, c.path, c.record.substr(0, 9), -1);
    ASSERT_TRUE(other.locked()) << c.name;
    EXPECT_EQ(home.Run(kFuelling + "expect MENSAGEM\n  message \"" + c.message + "\"\n" + kLeave),
              0);
    EXPECT_THAT(home.Failures(), IsEmpty()) << c.name << home.Read("transcript.txt");
    other.Release();
    EXPECT_THAT(home.Records(c.d, c.path), ElementsAre(c.record)) << c.name;
    EXPECT_THAT(home.Records(rec::PostingFileDescriptor(), kPostingFile), SizeIs(2)) << c.name;
    EXPECT_NE(home.Records(rec::VehicleFileDescriptor(), kVehicleFile)[0], Vehicle()) << c.name;
  }
}

}  // namespace

// No message waits while the posting holds a record: at every "MENSAGEM" of
// a posting, refused or made, another workstation can take the vehicle's and
// the item's lock at once.
TEST(Qvman08Locks, NoMessageWaitsWhileARecordIsHeld) {
  const struct {
    const char* name;
    std::string script;
    std::vector<std::string> messages;
  } cases[] = {
      {"the operations refused, then the posting",
       OwnStockScript("FILTRO-1", "1", "0", false, "  set OPERACAO2 000200\n"),
       {"Operação 2 inválida", "Operação não localizada"}},
      {"a refusal", OwnStockScript("FILTRO-1", "20", "0"), {"Estoque geral insuficiente"}},
  };
  for (const auto& c : cases) {
    PostingHome home;
    home.PutFleet();
    std::string script = c.script;
    for (const std::string& m : c.messages) script += "expect MENSAGEM\n  message \"" + m + "\"\n";
    std::vector<std::string> held;
    home.RunWatching(script + kLeave, [&](qv::forms::FormCall& call) {
      if (call.procedure_name() != "MENSAGEM") return;
      if (!Holder(rec::VehicleFileDescriptor(), kVehicleFile, Pad("ABC1234", 9), 0).locked()) {
        held.push_back("vehicle");
      }
      if (!Holder(rec::ItemFileDescriptor(), kItemFile, Pad("FILTRO-1", 20), 0).locked()) {
        held.push_back("item");
      }
    });
    EXPECT_THAT(home.Failures(), IsEmpty()) << c.name << home.Read("transcript.txt");
    EXPECT_EQ(home.Messages(), c.messages) << c.name;
    EXPECT_THAT(held, IsEmpty()) << c.name;
  }
}
