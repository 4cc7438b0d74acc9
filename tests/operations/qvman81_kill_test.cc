// QVMAN81 killed at random points of its posting, then the posting made
// again as a user would: the files always agree with each other (no credit
// without its roll forward and month slot, no roll forward without its
// credit), and the period is credited once, whatever the kill cut off.
//
// Each kill runs the posting in a child process, which says when the user
// has chosen to post; the kill falls at a random moment from then to a
// little past the time the posting's steps take up to its first message.
// QVTEST_KILLS gives the number of kills (30 when unset), for a longer
// campaign by hand.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/records/account_movement_record.h"
#include "common/records/vehicle_financing_record.h"
#include "common/records/vehicle_monthly_totals_record.h"
#include "platform/forms/forms.h"
#include "tests/operations/financing_fixture.h"
#include "tests/support/handler_front_end.h"
#include "tests/support/random_kills.h"

namespace {

namespace rec = qv::records;
using namespace ops::testing;
using Clock = std::chrono::steady_clock;

const int kKills = qv::testing::RandomKills::Count(30);

// Answers the posting's screens: the first "INICIO" and "FINAL" post (after
// `chosen`), a later "INICIO" leaves, every message (after `said`) and
// "TERMINA" is taken.
void AnswerPosting(const std::function<void()>& chosen, const std::function<void()>& said) {
  auto fe = qv::forms::UseHandlers();
  auto asked = std::make_shared<int>(0);
  for (int i = 0; i < 8; ++i) {
    fe->Add([asked, chosen, said](qv::forms::FormCall& call) {
      const std::string p = call.procedure_name();
      if (p == "INICIO") call.set_action((*asked)++ == 0 ? '0' : 'Z');
      if (p == "MENSAGEM") said();
      if (p == "FINAL") {
        chosen();
        call.set_action('P');
      }
      return 0;
    });
  }
}

class Qvman81Kill : public ::testing::Test {
 protected:
  void SetUp() override {
    home_.PutAccounts();
    home_.InstallPosting();
  }
  void Fresh() {
    home_.Put(rec::VehicleFinancingDescriptor(), kFinancingFile, {Financing(Stored())});
    home_.Put(rec::AccountMovementDescriptor(), kMovementFile, {});
    home_.Put(rec::MonthlyTotalsDescriptor(), kTotalsFile, {});
  }
  // Runs the posting in a child; kills it `delay` after it said the user
  // chose to post (never, when negative). Returns how long it took from that
  // moment to its first message (the posting's own steps), unkilled.
  Clock::duration PostInChild(Clock::duration delay) {
    return qv::testing::RandomKills::RunAndKillAfterTold(
        [this](const std::function<void()>& tell) {
          AnswerPosting(tell, tell);
          home_.Run81("");
        },
        delay);
  }
  std::vector<std::string> Financings() { return home_.Records(rec::VehicleFinancingDescriptor(), kFinancingFile); }
  std::vector<std::string> Movements() { return home_.Records(rec::AccountMovementDescriptor(), kMovementFile); }
  std::vector<std::string> Months() { return home_.Records(rec::MonthlyTotalsDescriptor(), kTotalsFile); }

  OpsHome home_;
};

TEST_F(Qvman81Kill, APostingKilledAnywhereIsWholeOrAbsentAndPostingAgainCreditsOnce) {
  const int kills = kKills;
  const std::vector<std::string> before = {Financing(Stored())};
  const std::vector<std::string> after = {Financing(RolledForward())};

  Fresh();
  const Clock::duration steps = PostInChild(Clock::duration(-1));
  ASSERT_EQ(Financings(), after) << "an unkilled posting posts";
  std::mt19937 random(20240315);
  const long long span = std::chrono::duration_cast<std::chrono::microseconds>(steps).count();
  std::uniform_int_distribution<long long> at(0, span * 5 / 4);
  int cut_before = 0, whole_runs = 0, out_of_step = 0, wrong_again = 0;
  for (int k = 0; k < kills; ++k) {
    Fresh();
    PostInChild(std::chrono::microseconds(at(random)));
    // The files agree with each other: as before the posting or as after it.
    const std::vector<std::string> lines = Movements(), months = Months(), records = Financings();
    if (lines.empty() && months.empty() && records == before) {
      ++cut_before;
    } else if (lines == std::vector<std::string>{Movement("0001", 3550)} &&
               months == std::vector<std::string>{Month(3550)} && records == after) {
      ++whole_runs;
    } else {
      ++out_of_step;
    }
    // The user posts again: the period is credited once in all.
    AnswerPosting([] {}, [] {});
    home_.Run81("");
    if (Movements() != std::vector<std::string>{Movement("0001", 3550)} ||
        Months() != std::vector<std::string>{Month(3550)} || Financings() != after) {
      ++wrong_again;
    }
  }
  std::printf("%d kills: %d left as before the posting, %d as after, %d out of step; %d wrong after posting again\n",
              kills, cut_before, whole_runs, out_of_step, wrong_again);
  EXPECT_EQ(out_of_step, 0);
  EXPECT_EQ(wrong_again, 0);
}

}  // namespace
