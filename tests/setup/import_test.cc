// ImportValueFiles on tables of names and first lines, run at the end of a
// start whose gate is closed (checked today), so that nothing else runs.
#include <gtest/gtest.h>

#include "tests/setup/support/setup_home.h"

namespace {

using namespace qvmansc::testing;

// Record 1 is 28 digits: the batch number (4), the number of the last value file (6), its value
// (10) and the check date (8). The records expected below differ from this one only in the middle
// two parts.
const std::string kChecked = std::string("0003") + "000005" + "0000012500" + kTodayDdMm;

struct File {
  std::string name;
  std::string bytes;
};

TEST(SetupImport, NamesAndLines) {
  struct Case {
    const char* name;
    std::vector<File> files;
    std::string config;              // record 1 after the run
    std::vector<std::string> stays;  // files left in C:\QV\TMP
  } cases[] = {
      {"none", {}, kChecked, {}},
      {"two files: both taken in sorted order, the last one wins",
       {{"RI000009.TXT", "0000030000\r\n"}, {"RI000007.TXT", "0000020000\r\n"}},
       "0003000009000003000010022024",
       {}},
      {"a lower-case name is taken by its real name",
       {{"ri000007.txt", "0000020000\n"}},
       "0003000007000002000010022024",
       {}},
      {"a number below the stored one is taken",
       {{"RI000001.TXT", "0000020000\r\n"}},
       "0003000001000002000010022024",
       {}},
      {"an empty file stays",
       {{"RI000007.TXT", ""}},
       kChecked,
       {"RI000007.TXT"}},
      {"bad lines stay untouched",
       {{"RI000006.TXT", "00000200\r\n"},
        {"RI000007.TXT", "000002000A\r\n"},
        {"RI000008.TXT", "00000200001\r\n"},
        {"RI000009.TXT", " 0000020000\r\n"}},
       kChecked,
       {"RI000006.TXT", "RI000007.TXT", "RI000008.TXT", "RI000009.TXT"}},
      {"bad names stay untouched",
       {{"RI00007.TXT", "0000020000\r\n"},
        {"RI0000071.TXT", "0000020000\r\n"},
        {"RIABCDEF.TXT", "0000020000\r\n"},
        {"RI000007.TXT.part1", "0000020000\r\n"}},
       kChecked,
       {"RI000007.TXT.part1", "RI0000071.TXT", "RI00007.TXT", "RIABCDEF.TXT"}},
      {"a bad file among good ones",
       {{"RI000006.TXT", "0000020000\r\n"}, {"RI000007.TXT", "xx\r\n"},
        {"RI000008.TXT", "0000040000\r\n"}},
       "0003000008000004000010022024",
       {"RI000007.TXT"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetupHome home({"C/QV/PRG", "C/QV/DTA", "C/QV/TMP"});
    home.SetUp(kChecked.c_str());
    for (const File& f : c.files) home.Write("C/QV/TMP/" + f.name, f.bytes);
    EXPECT_EQ(home.Run(), '0');
    // Traced for the two files: 000007 is taken first and stores 0000020000, then 000009 replaces
    // both parts, which leaves 0003, 000009, 0000030000 and the old date. A bad file does not end
    // the import: 000006 and 000008 are both taken around a bad 000007.
    EXPECT_EQ(home.Config(), c.config);
    std::vector<std::string> stays;
    for (const std::string& f : home.Files()) {
      // Searching backwards from position 0 can match only at the start, so this tests the prefix;
      // the nine characters cut off are C/QV/TMP/.
      if (f.rfind("C/QV/TMP/", 0) == 0) stays.push_back(f.substr(9));
    }
    // The order counts: names are expected in byte order, where the dot in RI000007.TXT.part1
    // comes before the 1 in RI0000071.TXT.
    EXPECT_EQ(stays, c.stays);
    for (const File& f : c.files) {
      if (home.Exists("C/QV/TMP/" + f.name)) {
        EXPECT_EQ(home.Read("C/QV/TMP/" + f.name), f.bytes);
      }
    }
  }
}

TEST(SetupImport, WithoutAConfigurationFileNothingIsTaken) {
  // The run ends before the configuration file is made: QVMAN.INI has no line.
  SetupHome home({"C/QV/PRG", "C/QV/TMP"});
  home.PutDataRoot(nullptr);
  home.Write("C/QV/TMP/RI000007.TXT", "0000020000\r\n");
  EXPECT_EQ(home.Run(), '1');
  // With no record to hold its number and value, the value file must not be removed either, or its
  // value would be lost.
  EXPECT_FALSE(home.Exists("C/QV/PRG/QVMAN.DTA"));
  EXPECT_TRUE(home.Exists("C/QV/TMP/RI000007.TXT"));
}

}  // namespace
