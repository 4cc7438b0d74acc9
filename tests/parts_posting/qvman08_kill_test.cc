// QVMAN08 killed with SIGKILL at random points of a dialogue that posts
// parts and fuel one after another: after every kill the files agree with
// the postings on file (see posting_agreement.h). QVTEST_KILLS sets a larger
// number of kills for a campaign by hand.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/records/posting_record.h"
#include "tests/parts_posting/posting_agreement.h"
#include "tests/parts_posting/posting_home.h"

namespace {

using namespace qvman08::testing;

constexpr int kPostings = 16;  // half of them the part, half the fuel

// The checker itself: a dialogue run to its end leaves every posting and
// files that agree.
TEST(Qvman08Kills, TheCheckerAgreesWithACompleteDialogue) {
  PostingHome home;
  PutKillFleet(home);
  const PostingAgreement agreement(home);
  EXPECT_EQ(home.Run(PartsAndFuelScript(kPostings)), 0);
  EXPECT_THAT(home.Failures(), testing::IsEmpty()) << home.Read("transcript.txt");
  int n = 0;
  EXPECT_THAT(agreement.Disagreements(home, &n), testing::IsEmpty());
  EXPECT_EQ(n, kPostings);
}

// A posting record gone without what it moved, or a figure moved without
// its posting: the checker names each figure out of step.
TEST(Qvman08Kills, TheCheckerNamesEveryFigureOutOfStep) {
  PostingHome home;
  PutKillFleet(home);
  const PostingAgreement agreement(home);
  EXPECT_EQ(home.Run(PartsAndFuelScript(2)), 0);
  std::vector<std::string> postings = home.Records(qv::records::PostingFileDescriptor(), kPostingFile);
  std::vector<std::string> kept;
  for (const std::string& p : postings) {
    if (p.substr(9, 10) != "DIESEL-S10" || p.substr(29, 8) != kToday) kept.push_back(p);
  }
  ASSERT_EQ(kept.size() + 1, postings.size());
  home.Put(qv::records::PostingFileDescriptor(), kPostingFile, kept);
  std::vector<std::string> named;
  for (const std::string& wrong : agreement.Disagreements(home)) {
    named.push_back(wrong.substr(0, wrong.find(':')));
  }
  EXPECT_THAT(named, testing::UnorderedElementsAre(
                         "DIESEL-S10 stock", "DIESEL-S10 garage stock", "DIESEL-S10 ledger issues",
                         "tank output", "movements of 000100", "movements of 000200",
                         "month value", "month fuel", "vehicle cost", "vehicle litres"));
}

TEST(Qvman08Kills, KilledAnywhereTheFilesAgree) {
  const std::string script = PartsAndFuelScript(kPostings);
  KillAtRandom<PostingHome>(
      24, kPostings,
      [](PostingHome& home) {
        PutKillFleet(home);
        return PostingAgreement(home);
      },
      [&](PostingHome& home) { home.Run(script); });
}

}  // namespace
