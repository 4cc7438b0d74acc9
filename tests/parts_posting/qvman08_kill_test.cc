// QVMAN08 killed with SIGKILL at random points of a dialogue that posts
// parts and fuel one after another: after every kill the files agree with
// each other. The postings on file are the whole truth: each item's stock
// and its ledger day, the tank day's output, the account movements, the
// month slot and the vehicle's running figures hold exactly what those
// postings add, no more and no less. QVTEST_KILLS sets a larger number of kills
// for a campaign by hand.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "common/records/account_movement_record.h"
#include "common/records/item_ledger_record.h"
#include "common/records/item_record.h"
#include "common/records/posting_record.h"
#include "common/records/tank_reading_record.h"
#include "common/records/vehicle_monthly_totals_record.h"
#include "common/records/vehicle_record.h"
#include "platform/sys/digits.h"
#include "tests/parts_posting/posting_home.h"
#include "tests/support/random_kills.h"

namespace {

namespace rec = qv::records;
namespace it = qv::records::item;
namespace vh = qv::records::vehicle;
namespace tt = qv::records::totals;
using qv::sys::Wide;
using qv::testing::Digits;
using namespace qvman08::testing;

constexpr int kPostings = 16;  // half of them the part, half the fuel
constexpr long long kFilterStock = 1000000;  // 100 units, all in garage 2
constexpr char kLedgerFilter[] = "C:\\QV\\RAZ\\FILTRO-1.DTA";
constexpr char kToday8[] = "20240315";

Wide At(const std::string& r, int offset, int width) {
  return qv::sys::ReadDigits(r.data() + offset, width);
}

// The fleet with a consumption rate of zero (any distance passes, the
// reading typed stays the current one) and enough of the part in stock.
void PutKillFleet(PostingHome& home) {
  home.PutFleet();
  std::string vehicle = Vehicle();
  vehicle.replace(vh::kConsumptionRate.offset, 4, "0000");
  home.Put(rec::VehicleFileDescriptor(), kVehicleFile, {vehicle});
  std::string filter = Filter();
  filter.replace(it::kTotalStock.offset, 10, Digits(kFilterStock, 10));
  filter.replace(rec::ItemGarageField(2, it::kGarageStock), 10, Digits(kFilterStock, 10));
  home.Put(rec::ItemFileDescriptor(), kItemFile, {Diesel(), filter});
}

std::string PostingsScript() {
  std::string s;
  for (int n = 0; n < kPostings; ++n) {
    const bool fuel = n % 2 == 1;
    std::string one = fuel ? OwnStockScript("DIESEL-S10", "5", "10000")
                           : OwnStockScript("FILTRO-1", "1", "0");
    if (n > 0) one = one.substr(one.find("expect ROTINA2\n"));
    s += one;
  }
  return s + "expect ROTINA2\n  action D\nexpect DESABILITAR\n  action Z\n";
}

// Every disagreement between the files, in words; the number of postings.
std::vector<std::string> Disagreements(PostingHome& home, int* postings_found) {
  std::vector<std::string> out;
  auto expect = [&](const std::string& what, const Wide& found, const Wide& wanted) {
    if (found != wanted) {
      out.push_back(what + ": " + found.ToString() + " for " + wanted.ToString());
    }
  };
  Wide part_q, fuel_q, cost_cents, value_cents;
  int n = 0;
  for (const std::string& p : home.Records(rec::PostingFileDescriptor(), kPostingFile)) {
    if (p.substr(29, 8) != kToday8) continue;
    ++n;
    const Wide q = At(p, 70, 10);
    (p.substr(9, 8) == "DIESEL-S" ? fuel_q : part_q) += q;
    cost_cents += q * At(p, 90, 10) / Wide(1000000);
    value_cents += q * At(p, 80, 10) / Wide(1000000);
  }
  *postings_found = n;

  const auto items = home.Records(rec::ItemFileDescriptor(), kItemFile);
  const struct {
    const char* name;
    const std::string& item;
    long long stock;
    long long garage;
    const Wide& posted;
    const char* ledger;
  } stocks[] = {
      {"diesel", items.at(0), 10000000, 6000000, fuel_q, kLedgerDiesel},
      {"filter", items.at(1), kFilterStock, kFilterStock, part_q, kLedgerFilter},
  };
  for (const auto& s : stocks) {
    const std::string name = s.name;
    expect(name + " stock", At(s.item, it::kTotalStock.offset, 10), Wide(s.stock) - s.posted);
    expect(name + " garage stock", At(s.item, rec::ItemGarageField(2, it::kGarageStock), 10),
           Wide(s.garage) - s.posted);
    Wide issued;
    for (const std::string& day : home.Records(rec::ItemLedgerDescriptor(), s.ledger)) {
      if (day.substr(0, 8) == kToday8) {
        issued = At(day, rec::LedgerGarageField(2, rec::ledger::kIssues), 10);
      }
    }
    expect(name + " ledger issues", issued, s.posted);
  }

  const auto tank = home.Records(rec::TankReadingDescriptor(), kTankFile);
  expect("tank output", At(tank.at(0), rec::tank::kOutputTotal, 8), fuel_q / Wide(10000));

  expect("movements of 000100",
         Wide(static_cast<long long>(
             home.Records(rec::AccountMovementDescriptor(), "C:\\QV\\DTA\\MN000100.DTA").size())),
         Wide(1 + 2 * n));
  expect("movements of 000200",
         Wide(static_cast<long long>(
             home.Records(rec::AccountMovementDescriptor(), "C:\\QV\\DTA\\MN000200.DTA").size())),
         Wide(n));

  Wide month_value, month_fuel;
  for (const std::string& m : home.Records(rec::MonthlyTotalsDescriptor(), kTotalsFile)) {
    const int slot = rec::MonthSlotOffset(3);
    for (const tt::SlotField f : {tt::kFuelCost, tt::kPreventiveCost, tt::kCorrectiveCost}) {
      month_value += At(m, slot + f.offset, f.width);
    }
    month_fuel += At(m, slot + tt::kFuelQuantity.offset, tt::kFuelQuantity.width);
  }
  expect("month value", month_value, value_cents);
  expect("month fuel", month_fuel, fuel_q / Wide(10));

  const auto vehicles = home.Records(rec::VehicleFileDescriptor(), kVehicleFile);
  const std::string& v = vehicles.at(0);
  expect("vehicle cost", At(v, vh::kAccumulatedCost.offset, 11), cost_cents);
  expect("vehicle litres", At(v, vh::kFuelQuantity.offset, 8), fuel_q / Wide(100));
  return out;
}

// The checker itself: a dialogue run to its end leaves every posting and
// files that agree.
TEST(Qvman08Kills, TheCheckerAgreesWithACompleteDialogue) {
  PostingHome home;
  PutKillFleet(home);
  EXPECT_EQ(home.Run(PostingsScript()), 0);
  EXPECT_THAT(home.Failures(), testing::IsEmpty()) << home.Read("transcript.txt");
  int n = 0;
  EXPECT_THAT(Disagreements(home, &n), testing::IsEmpty());
  EXPECT_EQ(n, kPostings);
}

TEST(Qvman08Kills, KilledAnywhereTheFilesAgree) {
  const unsigned seed = std::random_device()();
  qv::testing::RandomKills kills(seed);
  const std::string script = PostingsScript();
  std::chrono::microseconds whole{};
  {
    PostingHome home;
    PutKillFleet(home);
    whole = kills.Time([&] { home.Run(script); });
  }
  const int count = qv::testing::RandomKills::Count(24);
  int midway = 0;
  for (int k = 0; k < count; ++k) {
    PostingHome home;
    PutKillFleet(home);
    const bool ended = kills.RunAndKill([&] { home.Run(script); }, whole);
    int n = 0;
    const std::vector<std::string> wrong = Disagreements(home, &n);
    ASSERT_THAT(wrong, testing::IsEmpty()) << "kill " << k << " of seed " << seed << ", after "
                                           << n << " postings";
    if (!ended && n > 0 && n < kPostings) ++midway;
  }
  RecordProperty("kills", count);
  RecordProperty("killed_between_the_first_and_the_last_posting", midway);
}

}  // namespace
