// QVMAN10 killed with SIGKILL at random points of a dialogue that posts one
// service after another: after every kill the vehicle, its account movements
// and its month slot agree with the postings on file (see
// tests/parts_posting/posting_agreement.h). QVTEST_KILLS sets a larger number
// of kills for a campaign by hand.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/records/posting_record.h"
#include "tests/parts_posting/posting_agreement.h"
#include "tests/services_posting/services_home.h"

namespace {

using qvman08::testing::PostingAgreement;
using qvman10::testing::FreioServicesScript;
using qvman10::testing::ServicesHome;
using ::testing::IsEmpty;

constexpr int kServices = 12;

TEST(Qvman10Kills, TheCheckerAgreesWithACompleteDialogue) {
  ServicesHome home;
  home.PutFleet();
  const PostingAgreement agreement(home);
  EXPECT_EQ(home.Run(FreioServicesScript(kServices)), 0);
  EXPECT_THAT(home.Failures(), IsEmpty()) << home.Read("transcript.txt");
  EXPECT_THAT(home.Messages(), IsEmpty());
  int n = 0;
  EXPECT_THAT(agreement.Disagreements(home, &n), IsEmpty());
  EXPECT_EQ(n, kServices);
}

// A service's posting record gone without what it moved: the checker names
// the figures only services move as well.
TEST(Qvman10Kills, TheCheckerNamesEveryFigureOutOfStep) {
  ServicesHome home;
  home.PutFleet();
  const PostingAgreement agreement(home);
  EXPECT_EQ(home.Run(FreioServicesScript(2)), 0);
  std::vector<std::string> postings =
      home.Records(qv::records::PostingFileDescriptor(), qvman08::testing::kPostingFile);
  ASSERT_EQ(postings.size(), 2u);
  postings.pop_back();
  home.Put(qv::records::PostingFileDescriptor(), qvman08::testing::kPostingFile, postings);
  std::vector<std::string> named;
  for (const std::string& wrong : agreement.Disagreements(home)) {
    named.push_back(wrong.substr(0, wrong.find(':')));
  }
  EXPECT_THAT(named, ::testing::UnorderedElementsAre(
                         "movements of 000100", "movements of 000200", "month value",
                         "month inactive days", "vehicle cost", "vehicle inactive days",
                         "vehicle corrective services"));
}

TEST(Qvman10Kills, KilledAnywhereTheFilesAgree) {
  const std::string script = FreioServicesScript(kServices);
  qvman08::testing::KillAtRandom<ServicesHome>(
      24, kServices,
      [](ServicesHome& home) {
        home.PutFleet();
        return PostingAgreement(home);
      },
      [&](ServicesHome& home) { home.Run(script); });
}

}  // namespace
