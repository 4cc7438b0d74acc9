// The worked script of docs/QVMAN10.md, run as the page gives it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "common/records/posting_record.h"
#include "tests/services_posting/services_home.h"
#include "tests/support/text_files.h"

namespace {

using namespace qvman08::testing;
using namespace qvman10::testing;

// Cuts the first qvscript block out of the page and runs it as it stands, so a change to that
// example must still yield exactly one posting.
TEST(Qvman10Docs, WorkedScriptRuns) {
  const std::string page = qv::testing::ReadHostFile(QV_SOURCE_DIR "/docs/QVMAN10.md");
  const std::string open = "```qvscript\n";
  const std::size_t from = page.find(open);
  ASSERT_NE(from, std::string::npos);
  // Searching from behind the opening fence keeps its own backticks from matching as the close.
  const std::size_t to = page.find("```", from + open.size());
  const std::string script = page.substr(from + open.size(), to - from - open.size());

  ServicesHome home;
  home.PutFleet();
  EXPECT_EQ(home.Run(script), 0);
  EXPECT_THAT(home.Failures(), ::testing::IsEmpty()) << home.Read("transcript.txt");
  const auto postings = home.Records(qv::records::PostingFileDescriptor(), kPostingFile);
  ASSERT_EQ(postings.size(), 1u);
  // Plate, code, then 20240315, sequence 01, kind 2 and the 2 of byte 40.
  EXPECT_EQ(postings[0].substr(0, 41), Pad("ABC1234", 9) + Pad("FREIO", 20) + "202403150122");
  EXPECT_EQ(postings[0].substr(212, 30), Pad("PASTILHAS", 30));
}

}  // namespace
