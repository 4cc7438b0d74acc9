// The file-status rules that programs rely on where the handler once departed
// from them: the key of reference after an open, the place a rewrite gives a
// record among duplicates, "02" only for a new duplicate, damaged records
// answered as damage, and files of the older stored format.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/recfile/recfile_fixture.h"
#include "tests/platform/recfile/stored_rows.h"
#include "tests/support/index_damage.h"

namespace qv::rf {
namespace {

using testing::Pass;
using testing::Plate;
using testing::TempHome;
using testing::Vehicle;
using testing::VehicleShape;

std::string Joined(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& p : v) s += (s.empty() ? "" : " ") + p;
  return s;
}

// Plates in the order of `key` over the whole file.
std::string Order(RecordFile& f, int key) {
  f.set_key_of_reference(key);
  f.SetRecord("");
  if (!f.Start(Relation::kNotLess).ok()) return "";
  return Joined(Pass(f, true));
}

TEST(RecfileStandardOrder, AnOpenMakesThePrimeKeyTheKeyOfReference) {
  TempHome home;
  RecordFile f(VehicleShape());
  f.set_path(home.Path("V.DTA"));
  ASSERT_TRUE(f.Open(OpenMode::kUpdate).ok());
  for (const auto& [plate, desc] : {std::pair{"P2", "A"}, {"P1", "B"}, {"P3", "C"}}) {
    f.SetRecord(Vehicle(plate, plate, desc));
    ASSERT_TRUE(f.Write().ok());
  }
  f.set_key_of_reference(2);
  f.SetRecord(Vehicle("", "", "A"));
  ASSERT_TRUE(f.ReadKey().ok());
  for (OpenMode mode : {OpenMode::kUpdate, OpenMode::kInput}) {
    ASSERT_TRUE(f.Close().ok());
    ASSERT_TRUE(f.Open(mode).ok());
    EXPECT_EQ(f.key_of_reference(), 0);
    EXPECT_EQ(Joined(Pass(f, true)), "P1 P2 P3");  // prime key order, not description order
  }
}

// Two duplicates keys: description (18/20) and group (38/10). Each case
// rewrites one record and gives the status and both orders afterwards.
FileDescriptor TwoDuplicateKeys() {
  FileDescriptor d = VehicleShape();
  d.keys = {Key({{0, 9}}), Key({{18, 20}}, true), Key({{38, 10}}, true)};
  return d;
}

TEST(RecfileStandardOrder, ARewriteThatGivesAValueTakesTheLastPlaceOnThatKeyOnly) {
  struct Case {
    const char* what;
    const char* plate;
    const char* desc;
    const char* group;
    const char* status;
    const char* by_desc;   // plates in description order afterwards
    const char* by_group;  // plates in group order afterwards
    const char* first_d1;  // what a read by the description D1 gives
  };
  // Before each case: A (D1, G), B (D2, G), C (D1, G), written in that order.
  const Case cases[] = {
      {"B takes C's description", "B", "D1", "G", "02", "A C B", "A B C", "A"},
      {"A takes B's description", "A", "D2", "G", "02", "C B A", "A B C", "C"},
      {"A keeps both keys, other bytes change", "A", "D1", "G", "00", "A C B", "A B C", "A"},
      {"C takes a new description", "C", "D0", "G", "00", "C A B", "A B C", "A"},
      {"A takes a new group", "A", "D1", "H", "00", "A C B", "B C A", "A"},
      {"A leaves and comes back", "A", "D9", "G", "00", "C A B", "A B C", "C"},
  };
  for (const Case& c : cases) {
    TempHome home;
    RecordFile f(TwoDuplicateKeys());
    f.set_path(home.Path("V.DTA"));
    ASSERT_TRUE(f.Open(OpenMode::kUpdate).ok());
    for (const auto& [plate, desc] : {std::pair{"A", "D1"}, {"B", "D2"}, {"C", "D1"}}) {
      f.SetRecord(Vehicle(plate, "", desc, "G"));
      ASSERT_TRUE(f.Write().ok());
    }
    f.SetRecord(Vehicle(c.plate, "", c.desc, c.group + std::string(10, ' ') + "X"));
    EXPECT_EQ(f.Rewrite().text(), c.status) << c.what;
    if (std::string(c.what) == "A leaves and comes back") {
      f.SetRecord(Vehicle("A", "", "D1", "G"));
      EXPECT_EQ(f.Rewrite().text(), "02") << c.what;
    }
    EXPECT_EQ(Order(f, 1), c.by_desc) << c.what;
    EXPECT_EQ(Order(f, 2), c.by_group) << c.what;
    // The first read by the value is the first in its order.
    f.set_key_of_reference(1);
    f.SetRecord(Vehicle("", "", "D1"));
    ASSERT_TRUE(f.ReadKey().ok());
    EXPECT_EQ(Plate(f), c.first_d1) << c.what;
  }
}

// Damage of the stored rows: the record with the damage is answered 9/041
// on every way to it and never reaches the record area; the others read on.
TEST(RecfileStandardOrder, ADamagedRecordIsAnsweredAsDamageAndNeverHandedOver) {
  struct Case {
    const char* what;
    std::string bytes;  // the stored bytes of P2 afterwards
    bool keep_checksum;
  };
  std::string one_byte = Vehicle("P2", "F2", "CAR", "TAIL");
  one_byte[45] = 'X';
  const Case cases[] = {
      {"one byte changed", one_byte, true},
      {"another record's bytes under P2, checksum made to fit", Vehicle("P9", "F2", "CAR", "TAIL"),
       false},
      {"fleet number inside disagrees with the key", Vehicle("P2", "F7", "CAR", "TAIL"), false},
  };
  for (const Case& c : cases) {
    TempHome home;
    {
      RecordFile w(VehicleShape());
      w.set_path(home.Path("V.DTA"));
      ASSERT_TRUE(w.Open(OpenMode::kUpdate).ok());
      for (const char* p : {"P1", "P2", "P3"}) {
        w.SetRecord(Vehicle(p, std::string("F") + p[1], "CAR", "TAIL"));
        ASSERT_TRUE(w.Write().ok() || w.status().is("02"));
      }
    }
    std::string why;
    ASSERT_TRUE(testing::ReplaceStoredRecord(home, "V.DTA", "P2", c.bytes, c.keep_checksum, &why))
        << why;
    RecordFile f(VehicleShape());
    f.set_path(home.SystemPath("V.DTA"));
    ASSERT_TRUE(f.Open(OpenMode::kUpdate).ok()) << c.what;
    const std::string mark = Vehicle("MARK", "", "");
    // By the prime key; by the fleet number the index holds for it.
    const std::pair<int, std::string> reads[] = {{0, Vehicle("P2", "", "")},
                                                 {1, Vehicle("", "F2", "")}};
    for (const auto& [key, probe] : reads) {
      f.set_key_of_reference(key);
      f.SetRecord(probe);
      const std::string before(f.record_view());
      EXPECT_EQ(f.ReadKey(true).text(), "9/041") << c.what << " key " << key;
      EXPECT_EQ(std::string(f.record_view()), before) << c.what;
    }
    // A pass meets it after P1.
    f.set_key_of_reference(0);
    f.SetRecord("");
    ASSERT_TRUE(f.Start(Relation::kNotLess).ok());
    ASSERT_TRUE(f.ReadNext().ok());
    EXPECT_EQ(Plate(f), "P1");
    EXPECT_EQ(f.ReadNext().text(), "9/041") << c.what;
    EXPECT_EQ(Plate(f), "P1");
    // The others read as ever.
    f.SetRecord(Vehicle("P3", "", ""));
    EXPECT_EQ(f.ReadKey().text(), "00") << c.what;
    // The data-file tool's scan names it by its stored prime key.
    ASSERT_TRUE(f.Close().ok());
    std::vector<std::string> damaged;
    EXPECT_EQ(FindDamagedRecords(sys::MapPath(home.SystemPath("V.DTA")), VehicleShape(), &damaged)
                  .text(),
              "00");
    EXPECT_EQ(damaged, std::vector<std::string>{"P2       "}) << c.what;
  }
}

TEST(RecfileStandardOrder, AFileOfTheOlderFormatKeepsItsOrderAndFollowsTheRulesFromThen) {
  TempHome home;
  // Description order by write sequence: P3 (seq 1), P1 (seq 2), P2 (seq 5).
  std::string why;
  ASSERT_TRUE(testing::MakeFormatOneFile(home, "OLD.DTA",
                                         {{2, Vehicle("P1", "F1", "CAR")},
                                          {5, Vehicle("P2", "F2", "CAR")},
                                          {1, Vehicle("P3", "F3", "CAR")},
                                          {3, Vehicle("P4", "F4", "BUS")}},
                                         &why))
      << why;
  RecordFile f(VehicleShape());
  f.set_path(home.SystemPath("OLD.DTA"));
  ASSERT_TRUE(f.Open(OpenMode::kUpdate).ok());
  EXPECT_EQ(Order(f, 2), "P4 P3 P1 P2");
  EXPECT_EQ(Order(f, 0), "P1 P2 P3 P4");
  f.SetRecord(Vehicle("P3", "F3", "CAR", "NEW"));
  EXPECT_EQ(f.Rewrite().text(), "00");  // keeps CAR and its place
  f.SetRecord(Vehicle("P4", "F4", "CAR"));
  EXPECT_EQ(f.Rewrite().text(), "02");  // takes CAR: the last place
  f.SetRecord(Vehicle("P5", "F5", "CAR"));
  EXPECT_EQ(f.Write().text(), "02");
  EXPECT_EQ(Order(f, 2), "P3 P1 P2 P4 P5");
  ASSERT_TRUE(f.Close().ok());
  // Converted once: the checksums hold, and a damaged record shows.
  ASSERT_TRUE(testing::ReplaceStoredRecord(home, "OLD.DTA", "P1", Vehicle("P1", "F1", "CAX"), true,
                                           &why))
      << why;
  ASSERT_TRUE(f.Open(OpenMode::kInput).ok());
  EXPECT_EQ(Order(f, 1), "");  // the pass in fleet order meets P1 first: 9/041
  f.set_key_of_reference(0);
  f.SetRecord(Vehicle("P1", "", ""));
  EXPECT_EQ(f.ReadKey().text(), "9/041");
  f.SetRecord(Vehicle("P2", "", ""));
  EXPECT_EQ(f.ReadKey().text(), "00");
}


// What a pass answers, one word a read: the plate read, or the status.
std::string PassWords(RecordFile& f, bool forward) {
  std::string out;
  for (int i = 0; i < 12; ++i) {
    const Status s = forward ? f.ReadNext() : f.ReadPrevious();
    out += (out.empty() ? "" : " ") + (s.ok() ? Plate(f) : s.text());
    if (s.at_end() || s.is("46")) break;
  }
  return out;
}

// After 9/041 the position stands on the damaged record: the next read goes
// on past it, so a pass meets each damaged record once and tells it from the
// end of the file.
TEST(RecfileStandardOrder, APassMeetsEachDamagedRecordOnceAndGoesOnPastIt) {
  TempHome home;
  {
    RecordFile w(VehicleShape());
    w.set_path(home.Path("V.DTA"));
    ASSERT_TRUE(w.Open(OpenMode::kUpdate).ok());
    for (const char* p : {"P1", "P2", "P3", "P4"}) {
      w.SetRecord(Vehicle(p, std::string("F") + p[1], "CAR", "TAIL"));
      ASSERT_TRUE(w.Write().ok() || w.status().is("02"));
    }
  }
  for (const char* p : {"P2", "P3"}) {
    std::string bytes = Vehicle(p, std::string("F") + p[1], "CAR", "TAIL");
    bytes[45] = 'X';
    std::string why;
    ASSERT_TRUE(testing::ReplaceStoredRecord(home, "V.DTA", p, bytes, true, &why)) << why;
  }
  struct Case {
    int key;  // the prime key, or the description (duplicates, in write order)
    bool forward;
    const char* words;
  };
  const Case cases[] = {
      {0, true, "P1 9/041 9/041 P4 10"},
      {0, false, "P4 9/041 9/041 P1 10"},
      {2, true, "P1 9/041 9/041 P4 10"},
      {2, false, "P4 9/041 9/041 P1 10"},
  };
  RecordFile f(VehicleShape());
  f.set_path(home.SystemPath("V.DTA"));
  ASSERT_TRUE(f.Open(OpenMode::kInput).ok());
  for (const Case& c : cases) {
    f.set_key_of_reference(c.key);
    f.SetRecord(c.forward ? Vehicle("", "", "") : Vehicle("\xff", "\xff", std::string(20, '\xff')));
    ASSERT_TRUE(f.Start(c.forward ? Relation::kNotLess : Relation::kNotGreater).ok());
    EXPECT_EQ(PassWords(f, c.forward), c.words) << "key " << c.key;
  }
  // A read by key that meets it moves there too: the next record follows.
  f.set_key_of_reference(0);
  f.SetRecord(Vehicle("P3", "", ""));
  EXPECT_EQ(f.ReadKey().text(), "9/041");
  EXPECT_EQ(PassWords(f, true), "P4 10");
}

// On a duplicates key a pass reads ahead the records with the current value
// and then those beyond it: a damaged record where the value changes is met
// once, whether it comes first or after records already read ahead.
TEST(RecfileStandardOrder, ADamagedRecordWhereADuplicatesValueChangesIsMetOnce) {
  struct Case {
    const char* damaged;  // the record damaged
    bool forward;
    const char* words;
  };
  const Case cases[] = {
      {"P3", true, "P1 P2 9/041 P4 10"},   // after P2 in the read-ahead from P1
      {"P2", false, "P4 P3 9/041 P1 10"},  // after P3 in the read-ahead from P4
      {"P2", true, "P1 9/041 P3 P4 10"},   // the first the read-ahead from P1 meets
  };
  for (const Case& c : cases) {
    TempHome home;
    {
      RecordFile w(VehicleShape());
      w.set_path(home.Path("V.DTA"));
      ASSERT_TRUE(w.Open(OpenMode::kUpdate).ok());
      for (const char* p : {"P1", "P2", "P3", "P4"}) {
        w.SetRecord(Vehicle(p, std::string("F") + p[1], p[1] < '3' ? "CAR" : "VAN", "TAIL"));
        ASSERT_TRUE(w.Write().ok() || w.status().is("02"));
      }
    }
    const std::string p = c.damaged;
    std::string bytes = Vehicle(p, "F" + p.substr(1), p < "P3" ? "CAR" : "VAN", "TAIL");
    bytes[45] = 'X';
    std::string why;
    ASSERT_TRUE(testing::ReplaceStoredRecord(home, "V.DTA", p, bytes, true, &why)) << why;
    RecordFile f(VehicleShape());
    f.set_path(home.SystemPath("V.DTA"));
    ASSERT_TRUE(f.Open(OpenMode::kInput).ok());
    f.set_key_of_reference(2);
    f.SetRecord(c.forward ? Vehicle("", "", "") : Vehicle("\xff", "\xff", std::string(20, '\xff')));
    ASSERT_TRUE(f.Start(c.forward ? Relation::kNotLess : Relation::kNotGreater).ok());
    EXPECT_EQ(PassWords(f, c.forward), c.words) << c.damaged << (c.forward ? " forward" : " backward");
  }
}

// An index entry of the description that points at another record: the
// read by that key answers damage rather than the other record.
TEST(RecfileStandardOrder, ADamagedIndexEntryNeverHandsOverAnotherRecord) {
  if (TempHome::OnServer()) GTEST_SKIP() << "the damage is made in a local file's index page";
  TempHome home;
  {
    RecordFile w(VehicleShape());
    w.set_path(home.Path("V.DTA"));
    ASSERT_TRUE(w.Open(OpenMode::kUpdate).ok());
    for (const char* p : {"P1", "P2", "P3"}) {
      w.SetRecord(Vehicle(p, p, std::string("DESC-") + p));
      ASSERT_TRUE(w.Write().ok());
    }
  }
  CloseIdleFiles();
  std::string why;
  ASSERT_TRUE(qv::testing::RepointIndexEntry(home.Path("V.DTA"), "qv_key2",
                                             Vehicle("", "", "DESC-P2").substr(18, 20), 2, 3, &why))
      << why;
  RecordFile f(VehicleShape());
  f.set_path(home.SystemPath("V.DTA"));
  ASSERT_TRUE(f.Open(OpenMode::kInput).ok());
  f.set_key_of_reference(2);
  f.SetRecord(Vehicle("", "", "DESC-P2"));
  const std::string before(f.record_view());
  EXPECT_EQ(f.ReadKey().text(), "9/041");
  EXPECT_EQ(std::string(f.record_view()), before);
  // A pass by that key meets it as damage too, and goes on.
  f.SetRecord(Vehicle("", "", ""));
  ASSERT_TRUE(f.Start(Relation::kNotLess).ok());
  EXPECT_EQ(PassWords(f, true), "P1 9/041 P3 10");
  // The records themselves are whole.
  f.SetRecord(Vehicle("", "", "DESC-P3"));
  EXPECT_EQ(f.ReadKey().text(), "00");
  EXPECT_EQ(Plate(f), "P3");
  f.set_key_of_reference(0);
  f.SetRecord(Vehicle("P2", "", ""));
  EXPECT_EQ(f.ReadKey().text(), "00");
}

}  // namespace
}  // namespace qv::rf
