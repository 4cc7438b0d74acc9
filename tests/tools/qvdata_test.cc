// The data-file tool, run in-process on a throw-away workstation tree, and
// once as the built program for its exit codes.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/recfile/store_factory.h"
#include "tests/support/index_damage.h"
#include "tests/support/temp_workstation.h"
#include "tools/qvdata/key_text.h"
#include "tools/qvdata/qvdata.h"

namespace {

using qv::testing::TempWorkstation;

// What one run of the tool gave back. The code starts at -1, which no test expects, so an outcome
// that was never filled in cannot pass for a success.
struct Outcome {
  int code = -1;
  std::string out;
  std::string err;
};

// Runs the tool inside the test process with string streams in place of the standard ones, so that
// both outputs can be compared byte for byte.
Outcome Qvdata(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  Outcome o;
  o.code = qv::qvdata::RunQvdata(args, out, err);
  o.out = out.str();
  o.err = err.str();
  return o;
}

// A record of 30 bytes: code (prime, 0-4), fleet number (unique, 5-8), model
// (duplicates, 9-14), and a split key with duplicates made of bytes 20-21
// then 0-2.
const std::vector<std::string> kShape = {"--length", "30",       "--key", "0:5",
                                         "--key",    "5:4",      "--key", "9:6:dup",
                                         "--key",    "20:2+0:3:dup"};

// Puts the options in `tail` after the command and its files. `head` is taken by value, so a shape
// shared between calls is left unchanged.
std::vector<std::string> With(std::vector<std::string> head, const std::vector<std::string>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// Fills a line to the record length of 30, as load does with a short line. A line over 30 bytes
// would be cut here, while load refuses it.
std::string Pad(std::string line) {
  line.resize(30, ' ');
  return line;
}

// Each test gets a fixture object of its own and with it a fresh tree, so the tests can all use
// names such as V.DTA without meeting each other's files. Files named straight below the root lie
// outside C:\QV.
class QvdataTest : public ::testing::Test {
 protected:
  std::string Host(const char* relative) const { return ws_.Host(relative).string(); }

  TempWorkstation ws_;
};

// Lines in write order. The short ones come back blank-filled; "\xC7" (a
// capital C with cedilla) sorts above every ASCII letter, as bytes do.
const char* const kLines[] = {
    "B0002F020TRUCK x    Z1  END 00",
    "A0001F030BUS   y    Z1",
    "\xC7" "0003F010BUS",
    "C0004F005TRUCK      A9",
    "A0005F040BUS        Z1",
};

// The lines as they stand, unpadded, so that load has to do the blank filling. Line N of this text
// is kLines[N - 1].
std::string Text() {
  std::string text;
  for (const char* line : kLines) text += std::string(line) + "\n";
  return text;
}

// The expected full dump: `order` holds indexes into kLines, counted from 0. Records({1, 4, 0, 3,
// 2}) is A0001, A0005, B0002, C0004 and the \xC7 record, each padded to 30 bytes.
std::string Records(std::initializer_list<int> order) {
  std::string text;
  for (int i : order) text += Pad(kLines[i]) + "\n";
  return text;
}

// The lines are written in an order that matches none of the four keys, so a dump in plain write
// order fails each case. The dumps give no shape and rely on the one load stored.
TEST_F(QvdataTest, DumpsInTheOrderOfEachKeyWithDuplicatesInWriteOrder) {
  ws_.Write("in.txt", Text());
  const std::string data = Host("V.DTA");
  ASSERT_EQ(Qvdata(With({"load", data, Host("in.txt")}, kShape)).code, 0);

  struct Case {
    const char* by;
    std::string expected;
  };
  const Case cases[] = {
      {"0", Records({1, 4, 0, 3, 2})},
      {"1", Records({3, 2, 0, 1, 4})},
      // BUS: written 2nd, 3rd, 5th; TRUCK: 1st, 4th.
      {"2", Records({1, 2, 4, 0, 3})},
      // The split key: "  \xC7" "00" (blanks first), "A9C00", then the two
      // "Z1A00" in write order, then "Z1B00".
      {"3", Records({2, 3, 1, 4, 0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.by);
    const Outcome dumped = Qvdata({"dump", data, "--by", c.by});
    EXPECT_EQ(dumped.code, 0) << dumped.err;
    EXPECT_EQ(dumped.out, c.expected);
  }
}

// The untrimmed dump of the first file is the reference. Its text form, with and without trailing
// blanks, is loaded into a second file, whose own dump must equal that reference.
TEST_F(QvdataTest, ADumpLoadsBackByteForByteWithOrWithoutTrailingBlanks) {
  ws_.Write("in.txt", Text());
  const std::string first = Host("first.DTA");
  ASSERT_EQ(Qvdata(With({"load", first, Host("in.txt")}, kShape)).code, 0);
  const Outcome kept = Qvdata({"dump", first});
  ASSERT_EQ(kept.code, 0) << kept.err;

  for (const bool trim : {false, true}) {
    SCOPED_TRACE(trim ? "trimmed" : "kept");
    std::vector<std::string> dump = {"dump", first, "--out", Host("dump.txt")};
    if (trim) dump.push_back("--trim");
    ASSERT_EQ(Qvdata(dump).code, 0);
    if (trim) {
      // A0001 comes first in prime-key order and its text is 22 bytes long, so 23 bytes reach just
      // past the LF. Had the blanks been kept, byte 22 would be a blank.
      EXPECT_EQ(ws_.Read("dump.txt").substr(0, 23), std::string(kLines[1]) + "\n");
    }

    const std::string second = Host("second.DTA");
    // Both rounds use second.DTA. Without --new the trimmed round would write onto the records of
    // the first and stop at a duplicate key.
    const Outcome loaded = Qvdata(With({"load", second, Host("dump.txt"), "--new"}, kShape));
    ASSERT_EQ(loaded.code, 0) << loaded.err;
    EXPECT_EQ(Qvdata({"dump", second}).out, kept.out);
  }
}

// The keys are printed in the order they were given, since their position is the number --by
// takes, and in the same notation --key reads. The load and dump that follow name no shape at all.
TEST_F(QvdataTest, DescribePrintsTheStoredShapeThatLoadAndDumpThenUse) {
  const std::string data = Host("V.DTA");
  ASSERT_EQ(Qvdata(With({"create", data}, kShape)).code, 0);
  const Outcome described = Qvdata({"describe", data});
  EXPECT_EQ(described.code, 0) << described.err;
  EXPECT_EQ(described.out,
            "kind indexed\nlength 30\nkey 0:5\nkey 5:4\nkey 9:6:dup\nkey 20:2+0:3:dup\n");

  ws_.Write("in.txt", Text());
  EXPECT_EQ(Qvdata({"load", data, Host("in.txt")}).code, 0);
  EXPECT_EQ(Qvdata({"dump", data, "--by", "1"}).out, Records({3, 2, 0, 1, 4}));
}

// The stored bytes of one record changed behind the handler's back: check
// names it by its key and fails; the clean file passes.
TEST_F(QvdataTest, CheckNamesTheDamagedRecordsByKey) {
  // The data file stands at the root of the tree, outside C:\QV, so it is a host file that SQLite
  // can open directly.
  const std::string data = Host("V.DTA");
  ws_.Write("in.txt", Text());
  ASSERT_EQ(Qvdata(With({"load", data, Host("in.txt"), "--new"}, kShape)).code, 0);
  // The clean run comes first: it shows that the damage reported later comes from the two updates
  // and not from the load.
  Outcome clean = Qvdata({"check", data});
  EXPECT_EQ(clean.code, 0) << clean.err;
  EXPECT_EQ(clean.out, "");

  sqlite3* db = nullptr;
  // SQL counts bytes from 1, so the first update replaces byte 25 of the record, a filler blank
  // outside all four keys, and the second replaces bytes 5-8, turning F005 into F999. Both keep
  // the length at 30 and leave the k0 column alone, so the records can still be found and named by
  // their prime key.
  ASSERT_EQ(sqlite3_open(data.c_str(), &db), SQLITE_OK);
  // One byte of A0005's record, and C0004's fleet number inside its record.
  ASSERT_EQ(sqlite3_exec(db,
                         "UPDATE qv_records SET rec=CAST(substr(rec,1,25)||'X'||substr(rec,27)"
                         " AS BLOB) WHERE k0=CAST('A0005' AS BLOB);"
                         "UPDATE qv_records SET rec=CAST(substr(rec,1,5)||'F999'||substr(rec,10)"
                         " AS BLOB) WHERE k0=CAST('C0004' AS BLOB)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  const Outcome damaged = Qvdata({"check", data});
  EXPECT_EQ(damaged.code, 1);
  // Both records are listed in key order: the check goes on after the first damaged one. The names
  // go to the output and the count to the error stream.
  EXPECT_EQ(damaged.out, "damaged A0005\ndamaged C0004\n");
  EXPECT_EQ(damaged.err, "qvdata: " + data + ": 2 damaged records\n");
  // The handler refuses them the same way.
  EXPECT_EQ(Qvdata({"dump", data}).code, 1);
}

// An index entry that points at another record: every record is whole, but
// the storage's own check finds the index wrong, and check says so.
TEST_F(QvdataTest, CheckReportsADamagedIndex) {
  // The three records have different models, so the entry for MODELB in key 2 (bytes 9-14) belongs
  // to the second record and to no other.
  const std::string data = Host("V.DTA");
  ws_.Write("in.txt", Pad("A0001F001MODELA") + "\n" + Pad("A0002F002MODELB") + "\n" +
                          Pad("A0003F003MODELC") + "\n");
  ASSERT_EQ(Qvdata(With({"load", data, Host("in.txt"), "--new"}, kShape)).code, 0);
  qv::rf::CloseIdleFiles();
  std::string why;
  // A failure to plant the damage ends the test here, with the reason, rather than showing up
  // below as a check that found nothing.
  ASSERT_TRUE(qv::testing::RepointIndexEntry(data, "qv_key2", "MODELB", 2, 3, &why)) << why;
  const Outcome checked = Qvdata({"check", data});
  EXPECT_EQ(checked.code, 1);
  EXPECT_NE(checked.out.find("damaged structure: "), std::string::npos) << checked.out;
  // A record would be reported as "damaged A0002" or the like. The capital A keeps this search
  // from matching "damaged structure".
  EXPECT_EQ(checked.out.find("damaged A"), std::string::npos) << checked.out;
  EXPECT_NE(checked.err.find("damaged structure"), std::string::npos) << checked.err;
}

// The data file, the text file and the --out file are all given as system paths, so each of the
// three has to go through the mapping. The results are then looked up by host path.
TEST_F(QvdataTest, SystemPathsAreMappedUnderTheWorkstationRoot) {
  ws_.Write("C/QV/TMP/IN.TXT", Text());
  ASSERT_EQ(Qvdata(With({"load", "C:\\QV\\DTA\\VEIC.DTA", "C:\\QV\\TMP\\IN.TXT"}, kShape)).code,
            0);
  EXPECT_TRUE(std::filesystem::exists(ws_.Host("C/QV/DTA/VEIC.DTA")));
  EXPECT_EQ(Qvdata({"dump", "C:\\QV\\DTA\\VEIC.DTA", "--out", "C:\\QV\\TMP\\OUT.TXT"}).code, 0);
  EXPECT_EQ(ws_.Read("C/QV/TMP/OUT.TXT"), Records({1, 4, 0, 3, 2}));
}

// A file named through ".." stays on its drive: it never lands above the
// workstation tree, and a trailing ".. " names the folder it stands in.
TEST_F(QvdataTest, ClimbingPathsStopAtTheRootOfTheDrive) {
  // Two steps up from the root of C: stay at that root, so the file becomes C/X.DTA in the tree.
  // Taken literally, the path would climb out of the drive's folder.
  ASSERT_EQ(Qvdata(With({"create", "C:\\..\\..\\X.DTA"}, kShape)).code, 0);
  EXPECT_TRUE(std::filesystem::exists(ws_.Host("C/X.DTA")));
  EXPECT_FALSE(std::filesystem::exists(ws_.root().parent_path() / "X.DTA"));
  // The folder is made first, so that the create below cannot fail merely because DOC is missing.
  std::filesystem::create_directories(ws_.Host("C/QV/DOC"));
  EXPECT_NE(Qvdata(With({"create", "C:\\QV\\DOC\\.. "}, kShape)).code, 0);
  EXPECT_FALSE(std::filesystem::exists(ws_.Host("C/QV/DOC/.. ")));
}

// Records written before the refused line stay in the file. Each case therefore checks the message
// and also what a dump finds afterwards.
TEST_F(QvdataTest, LoadStopsAtTheFirstRefusedLineAndNamesIt) {
  struct Case {
    const char* name;
    std::string text;
    std::string err;
    std::string left;  // the dump afterwards
  };
  const Case cases[] = {
      {"duplicate prime key", Text() + "A0001F999\n",
       "qvdata: write line 6: status 22 (duplicate key)\n", Records({1, 4, 0, 3, 2})},
      {"duplicate unique alternate", "X0001F030\nX0002F030\nX0003F031\n",
       "qvdata: write line 2: status 22 (duplicate key)\n", Pad("X0001F030") + "\n"},
      // A long line is found before anything is written.
      {"line longer than the record", "X0001\n" + std::string(31, 'L') + "\n",
       "qvdata: line 2: 31 bytes, longer than the record (30)\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ws_.Write("in.txt", c.text);
    const std::string data = Host("V.DTA");
    // All cases share V.DTA, and create makes it anew each time. If records of the case before
    // were left, the third case would not dump as empty.
    ASSERT_EQ(Qvdata(With({"create", data}, kShape)).code, 0);
    const Outcome loaded = Qvdata({"load", data, Host("in.txt")});
    EXPECT_EQ(loaded.code, qv::qvdata::kExitFailed);
    EXPECT_EQ(loaded.err, c.err);
    EXPECT_EQ(Qvdata({"dump", data}).out, c.left);
  }
}

// V.DTA exists with a length of 30 and four keys, while `missing` is never created. The cases set
// a wrong request against each of them and compare the whole error text.
TEST_F(QvdataTest, FailuresOnFilesAreClearErrors) {
  const std::string missing = Host("C/QV/DTA/NADA.DTA");
  ASSERT_EQ(Qvdata(With({"create", Host("V.DTA")}, kShape)).code, 0);
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // The second case differs from the stored shape in both the length and the number of keys. In
  // the third, four keys are numbered 0 to 3, so 4 is the first number out of range.
  const Case cases[] = {
      {{"dump", missing, "--length", "30", "--key", "0:5"},
       "qvdata: open " + missing + ": status 35 (no such file)\n"},
      {{"dump", Host("V.DTA"), "--length", "31", "--key", "0:5"},
       "qvdata: open " + Host("V.DTA") +
           ": status 39 (the record length or keys differ from the file's)\n"},
      {{"dump", Host("V.DTA"), "--by", "4"}, "qvdata: the file has keys 0 to 3\n"},
      {{"load", Host("V.DTA"), Host("none.txt")},
       "qvdata: cannot read " + Host("none.txt") + ": No such file or directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    const Outcome o = Qvdata(c.args);
    EXPECT_EQ(o.code, qv::qvdata::kExitFailed);
    EXPECT_EQ(o.err, c.err);
  }
  // Without a shape, a missing file is still named as missing.
  const Outcome o = Qvdata({"describe", missing});
  EXPECT_EQ(o.code, qv::qvdata::kExitFailed);
  EXPECT_NE(o.err.find("no such file"), std::string::npos) << o.err;
  // None of the failed opens may leave an empty file behind, which a later run would take for real
  // data.
  EXPECT_FALSE(std::filesystem::exists(missing));
}

// Wrong usage has an exit code of its own, apart from failures on files. V.DTA is never created by
// a case that passes, which the last line of the test relies on.
TEST_F(QvdataTest, BadCommandLinesAreRefusedBeforeAnyFileIsTouched) {
  const std::string data = Host("V.DTA");
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // Key 25:6 covers bytes 25 to 30, one past the last byte, 29. The offset 2147483647 is the
  // largest 32-bit signed number: adding the length to it in that type would overflow, yet the key
  // must be refused with the same message.
  const Case cases[] = {
      {{}, "qvdata: no command\n"},
      {{"copy", data}, "qvdata: unknown command \"copy\"\n"},
      {{"create", data}, "qvdata: create needs the record length and keys\n"},
      {{"create", data, "--key", "0:5"}, "qvdata: the record length (--length) is missing\n"},
      {{"create", data, "--length", "30"}, "qvdata: an indexed file needs a key (--key)\n"},
      {{"create", data, "--length", "30", "--key", "0:5:dup"},
       "qvdata: the prime key (the first --key) cannot allow duplicates\n"},
      {{"create", data, "--length", "30", "--key", "25:6"},
       "qvdata: key 25:6 goes past the record (30 bytes)\n"},
      {{"create", data, "--length", "30", "--key", "2147483647:1"},
       "qvdata: key 2147483647:1 goes past the record (30 bytes)\n"},
      {{"create", data, "--length", "0", "--key", "0:5"}, "qvdata: bad record length \"0\"\n"},
      {{"create", data, "--length", "30", "--key", "0:5", "--kind", "isam"},
       "qvdata: unknown kind \"isam\" (indexed, relative, line)\n"},
      {{"create", data, "--length", "30", "--kind", "relative", "--key", "0:5"},
       "qvdata: a relative file has no keys\n"},
      {{"load", data}, "qvdata: load takes a data file and a text file\n"},
      {{"dump", data, "--new"}, "qvdata: \"--new\" is not an option of dump\n"},
      {{"dump", data, "--by"}, "qvdata: --by needs a value\n"},
      {{"describe", data, "--trim"}, "qvdata: \"--trim\" is not an option of describe\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const Outcome o = Qvdata(c.args);
    EXPECT_EQ(o.code, qv::qvdata::kExitUsage);
    // Just the first line is compared, so more text may follow it. With no LF at all, npos + 1 is
    // 0, the piece is empty and the comparison fails.
    EXPECT_EQ(o.err.substr(0, o.err.find('\n') + 1), c.message);
  }
  EXPECT_FALSE(std::filesystem::exists(data));
}

// Parsing and formatting must be inverse to each other, because the keys describe prints are meant
// to be given back as --key values.
TEST(QvdataKeyText, KeysReadBackAsWritten) {
  struct Case {
    const char* text;
    bool ok;
  };
  // A key is offset:length, with more pieces joined by "+" and an optional ":dup" at the end. The
  // refused texts cover a missing or zero length, a negative offset, a dangling ":" or "+",
  // capitals in DUP, and a trailing blank.
  const Case cases[] = {
      {"0:9", true},     {"18:20:dup", true}, {"84:6+0:12:dup", true}, {"1:2+3:4+5:6", true},
      {"9", false},      {"0:0", false},      {"-1:3", false},         {"0:9:", false},
      {"0:9+", false},   {":dup", false},     {"0:9:DUP", false},      {"a:b", false},
      {"0:9 ", false},   {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    qv::rf::KeyDef key;
    std::string why;
    ASSERT_EQ(qv::qvdata::ParseKey(c.text, &key, &why), c.ok) << why;
    // A refused text gives no key to format, so the way back is tried for the accepted ones alone.
    if (c.ok) {
      EXPECT_EQ(qv::qvdata::FormatKey(key), c.text);
    }
  }
}

TEST_F(QvdataTest, RelativeFilesTakeLineNAsRecordN) {
  // Slot 2 stays empty; slot 4 holds a record of blanks, which a trimmed
  // dump keeps as one blank so that it does not read back as an empty slot.
  ws_.Write("in.txt", "ONE\n\nTHREE\n \n");
  const std::string data = Host("R.DAT");
  // A relative file has no keys: the line number takes their place. The shape is given again with
  // each dump here, unlike in the dumps of indexed files above.
  const std::vector<std::string> shape = {"--kind", "relative", "--length", "8"};
  ASSERT_EQ(Qvdata(With({"load", data, Host("in.txt")}, shape)).code, 0);
  EXPECT_EQ(Qvdata(With({"dump", data}, shape)).out, "ONE     \n\nTHREE   \n        \n");
  EXPECT_EQ(Qvdata(With({"dump", data, "--trim"}, shape)).out, "ONE\n\nTHREE\n \n");

  // Loading again onto occupied slots is refused like any duplicate.
  const Outcome again = Qvdata(With({"load", data, Host("in.txt")}, shape));
  EXPECT_EQ(again.err, "qvdata: write line 1: status 22 (duplicate key)\n");
}

// A line file has no key that could clash, so loading the same text twice gives its lines twice.
// With --new the earlier lines are dropped first.
TEST_F(QvdataTest, LineFilesReadCrLfAndAppendUnlessNew) {
  ws_.Write("in.txt", "FIRST LINE\r\nSECOND\r\n");
  const std::string data = Host("L.TXT");
  const std::vector<std::string> shape = {"--kind", "line", "--length", "12"};
  ASSERT_EQ(Qvdata(With({"load", data, Host("in.txt")}, shape)).code, 0);
  ASSERT_EQ(Qvdata(With({"load", data, Host("in.txt")}, shape)).code, 0);
  // The input had CRLF ends and the dump has plain LF: the CR is taken as part of the line end and
  // does not reach the record.
  EXPECT_EQ(Qvdata(With({"dump", data, "--trim"}, shape)).out,
            "FIRST LINE\nSECOND\nFIRST LINE\nSECOND\n");
  ASSERT_EQ(Qvdata(With({"load", data, Host("in.txt"), "--new"}, shape)).code, 0);
  // Untrimmed, the lines are filled to 12 bytes: two blanks after FIRST LINE, six after SECOND.
  EXPECT_EQ(Qvdata(With({"dump", data}, shape)).out, "FIRST LINE  \nSECOND      \n");
}

// The text form ends a record at an LF and drops a CR just before it, so a record ending in CR
// would come back changed. Dump has to refuse such a record rather than write it.
TEST_F(QvdataTest, ARecordThatCannotStandOnOneLineIsNotDumped) {
  ws_.Write("in.txt", "K0001\rX\nK0002    \r\n");
  const std::string data = Host("V.DTA");
  ASSERT_EQ(Qvdata(With({"load", data, Host("in.txt")}, {"--length", "10", "--key", "0:5"})).code,
            0);
  // A CR inside a record stays; a record whose line would end in a CR (which
  // load takes for part of the line ending) is refused, trimmed or not.
  EXPECT_EQ(Qvdata({"dump", data}).out, "K0001\rX   \nK0002     \n");
  // The last CR goes with the LF as the line end, and the one before it becomes byte 9, the last
  // of the 10-byte record. No blank filling follows it, so the dumped line would end in CR.
  ws_.Write("cr.txt", std::string("K0003    \r\r\n"));
  ASSERT_EQ(Qvdata({"load", data, Host("cr.txt")}).code, 0);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"dump", data}, std::vector<std::string>{"dump", data, "--trim"}}) {
    const Outcome o = Qvdata(args);
    EXPECT_EQ(o.code, qv::qvdata::kExitFailed);
    // The number is the record's place in the dump: K0003 comes after K0001 and K0002.
    EXPECT_EQ(o.err, "qvdata: record 3 holds a line break and cannot be dumped as a line\n");
  }
}

// The built program: exit codes and the message on the standard error.
Outcome RunProgram(const TempWorkstation& ws, const std::vector<std::string>& args) {
  std::vector<std::string> argv = {QVDATA_PROGRAM};
  argv.insert(argv.end(), args.begin(), args.end());
  const qv::testing::ProcessResult run = ws.Run(argv);
  Outcome o;
  o.code = run.exit_code;
  o.out = run.out;
  o.err = run.err;
  return o;
}

TEST_F(QvdataTest, TheProgramExitsNonZeroWithTheStatusOnItsStandardError) {
  const std::string missing = Host("NADA.DTA");
  const Outcome failed = RunProgram(ws_, {"describe", missing});
  EXPECT_EQ(failed.code, 1);
  EXPECT_NE(failed.err.find("qvdata: "), std::string::npos);
  EXPECT_NE(failed.err.find("no such file"), std::string::npos) << failed.err;
  // A dump without a data file is a usage error, found from the arguments alone.
  EXPECT_EQ(RunProgram(ws_, {"dump"}).code, 2);
  EXPECT_EQ(RunProgram(ws_, With({"create", Host("V.DTA")}, kShape)).code, 0);
}

}  // namespace
