// The worked script of docs/QVMAN08.md, run as the page gives it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "common/records/posting_record.h"
#include "tests/parts_posting/posting_home.h"
#include "tests/support/text_files.h"

namespace {

using namespace qvman08::testing;

// The page is the only source of the script, so an edit to its first qvscript block changes what
// runs here.
TEST(Qvman08Docs, WorkedScriptRuns) {
  const std::string page = qv::testing::ReadHostFile(QV_SOURCE_DIR "/docs/QVMAN08.md");
  const std::string open = "```qvscript\n";
  const std::size_t from = page.find(open);
  ASSERT_NE(from, std::string::npos);
  const std::size_t to = page.find("```", from + open.size());
  const std::string script = page.substr(from + open.size(), to - from - open.size());

  PostingHome home;
  home.PutFleet();
  EXPECT_EQ(home.Run(script), 0);
  EXPECT_THAT(home.Failures(), ::testing::IsEmpty()) << home.Read("transcript.txt");
  const auto postings = home.Records(qv::records::PostingFileDescriptor(), kPostingFile);
  // PutFleet already files the fuelling of 10 March, so the one posting of the script makes two
  // and comes second.
  ASSERT_EQ(postings.size(), 2u);
  // The first 39 bytes are plate (9), item (20), date (8) and a two-digit number (2).
  EXPECT_EQ(postings[1].substr(0, 39), Pad("ABC1234", 9) + Pad("DIESEL-S10", 20) + "2024031501");
  EXPECT_EQ(postings[1].substr(212, 30), Pad("ABASTECIMENTO", 30));
}

}  // namespace
