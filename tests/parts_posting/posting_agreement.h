// Whether the files of a fleet agree with its postings, for the tests that
// kill a posting or a reversal at random points. The postings on file are
// the whole truth: every figure a posting moves (each item's stock, its
// garage's stock and its ledger issues, the tank day's output, the lines of
// each account's movements, the month slot of March, the vehicle's running
// figures) holds what it held before the first run plus what the postings on
// file add, no more and no less. Parts and fuel, services, postings and
// reversals all answer to the same figures.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/sys/digits.h"
#include "tests/parts_posting/posting_home.h"
#include "tests/support/random_kills.h"

namespace qvman08::testing {

// The fleet of PutFleet with a consumption rate of zero (any distance passes,
// the reading typed stays the current one) and 100 units of FILTRO-1 in
// stock, all in garage 2.
void PutKillFleet(PostingHome& home);
// A dialogue of QVMAN08 that posts FILTRO-1 (1 unit) and DIESEL-S10 (5
// litres) in turn, `postings` in all, and leaves.
std::string PartsAndFuelScript(int postings);

class PostingAgreement {
 public:
  // The figures of `home` as they are before a run, less what the postings
  // already on file add.
  explicit PostingAgreement(const PostingHome& home);

  // Every figure of `home` that is not the starting one plus what its
  // postings add, in words; `postings` gets the number of today's postings on file.
  std::vector<std::string> Disagreements(const PostingHome& home, int* postings = nullptr) const;

 private:
  using Figures = std::map<std::string, qv::sys::Wide>;
  static Figures FromFiles(const PostingHome& home);
  static Figures FromPostings(const PostingHome& home, int* postings);

  Figures base_;
};

// A kill campaign: `kills` times (QVTEST_KILLS for a campaign by hand), a
// fresh `Home` laid out by `lay_out`, which gives the agreement of its files
// before the runs, and `run` killed with SIGKILL after a pause drawn within
// the time `run` takes to its end; after every kill the files agree with the
// postings on file. `whole` is the number of today's postings that decides
// whether a kill came between the first and the last run of the dialogue.
// With `run_again`, every fourth kill is followed by `run` to its end, which
// must leave the files agreeing and no posting of today (a reversal that
// takes back the rest).
template <class Home>
void KillAtRandom(int kills, int whole, const std::function<PostingAgreement(Home&)>& lay_out,
                  const std::function<void(Home&)>& run, bool run_again = false) {
  const unsigned seed = std::random_device()();
  qv::testing::RandomKills killer(seed);
  std::chrono::microseconds within{};
  {
    Home home;
    lay_out(home);
    within = killer.Time([&] { run(home); });
  }
  const int count = qv::testing::RandomKills::Count(kills);
  int midway = 0;
  for (int k = 0; k < count; ++k) {
    Home home;
    const PostingAgreement agreement = lay_out(home);
    const bool ended = killer.RunAndKill([&] { run(home); }, within);
    int n = 0;
    ASSERT_THAT(agreement.Disagreements(home, &n), ::testing::IsEmpty())
        << "kill " << k << " of seed " << seed << ", " << n << " postings of today on file";
    if (!ended && n > 0 && n < whole) ++midway;
    if (run_again && k % 4 == 0) {
      run(home);
      ASSERT_THAT(agreement.Disagreements(home, &n), ::testing::IsEmpty())
          << "kill " << k << " of seed " << seed << ", run again";
      ASSERT_EQ(n, 0) << "kill " << k << " of seed " << seed << ", run again";
    }
  }
  ::testing::Test::RecordProperty("kills", count);
  ::testing::Test::RecordProperty("killed_between_the_first_and_the_last_run", midway);
}

}  // namespace qvman08::testing
