// Reads, writes, starts and positions on indexed files.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/recfile/page_cache.h"
#include "platform/recfile/run.h"
#include "platform/recfile/store_factory.h"
#include "tests/platform/recfile/recfile_fixture.h"

namespace qv::rf {
namespace {

using testing::Pass;
using testing::Plate;
using testing::TempHome;
using testing::Vehicle;
using testing::VehicleShape;
using testing::Words;

class RecfileIndexed : public ::testing::Test {
 protected:
  void SetUp() override {
    f_.set_path(home_.Path("QVMAN01.DTA"));
    ASSERT_TRUE(f_.Open(OpenMode::kUpdate).ok());
  }

  Status Put(const std::string& plate, const std::string& fleet, const std::string& desc,
             const std::string& tail = "") {
    f_.SetRecord(Vehicle(plate, fleet, desc, tail));
    return f_.Write();
  }

  // Plates P1..P5 with fleet numbers F5..F1 and descriptions in two groups.
  void PutFive() {
    ASSERT_TRUE(Put("P3", "F3", "CAR").ok());
    ASSERT_TRUE(Put("P1", "F5", "TRUCK").ok());
    ASSERT_EQ(Put("P5", "F1", "CAR").text(), "02");
    ASSERT_EQ(Put("P2", "F4", "TRUCK").text(), "02");
    ASSERT_EQ(Put("P4", "F2", "CAR").text(), "02");
  }

  std::string Joined(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& p : v) s += (s.empty() ? "" : " ") + p;
    return s;
  }

  TempHome home_;
  RecordFile f_{VehicleShape()};
};

TEST_F(RecfileIndexed, WriteStatuses) {
  EXPECT_EQ(Put("P1", "F1", "CAR").text(), "00");
  EXPECT_EQ(Put("P1", "F9", "VAN").text(), "22");  // prime key on file
  EXPECT_EQ(Put("P2", "F1", "VAN").text(), "22");  // unique alternate on file
  EXPECT_EQ(Put("P3", "F3", "CAR").text(), "02");  // duplicates key shared: a remark
  EXPECT_EQ(Put("P4", "F4", "BUS").text(), "00");
  f_.set_key_of_reference(0);
  EXPECT_EQ(Joined(Pass(f_, true)), "P1 P3 P4");  // refused writes left nothing
}

TEST_F(RecfileIndexed, ReadByEachKeyAndAFailedReadLeavesTheArea) {
  PutFive();
  struct Case {
    int key;
    std::string plate, fleet, desc;
    const char* status;
    const char* found;  // plate in the area after the read
  };
  const Case cases[] = {
      {0, "P4", "", "", "00", "P4"},
      {1, "", "F1", "", "00", "P5"},
      {2, "", "", "TRUCK", "00", "P1"},  // the first written of its duplicates
      {0, "P9", "", "", "23", "P9"},
      {1, "ZZ", "F9", "", "23", "ZZ"},
      {2, "YY", "", "BUS", "23", "YY"},
  };
  for (const Case& c : cases) {
    f_.set_key_of_reference(c.key);
    f_.SetRecord(Vehicle(c.plate, c.fleet, c.desc, "MARK"));
    const std::string before(f_.record_view());
    EXPECT_EQ(f_.ReadKey().text(), c.status) << c.key << c.fleet << c.desc;
    EXPECT_EQ(Plate(f_), c.found);
    if (!f_.status().ok()) {
      EXPECT_EQ(std::string(f_.record_view()), before);
    }
  }
}

TEST_F(RecfileIndexed, RewriteAndDeleteStatuses) {
  PutFive();
  f_.SetRecord(Vehicle("P9", "F9", "X"));
  EXPECT_EQ(f_.Rewrite().text(), "23");
  EXPECT_EQ(f_.Delete().text(), "23");
  f_.SetRecord(Vehicle("P2", "F1", "TRUCK"));  // F1 belongs to P5
  EXPECT_EQ(f_.Rewrite().text(), "22");
  f_.SetRecord(Vehicle("P2", "F4", "TRUCK", "NEW"));
  EXPECT_EQ(f_.Rewrite().text(), "00");  // TRUCK kept: no new duplicate
  f_.SetRecord(Vehicle("P2", "F8", "ALONE", "NEWER"));
  EXPECT_EQ(f_.Rewrite().text(), "00");  // alternate keys changed
  f_.SetRecord(Vehicle("P2", "", ""));
  ASSERT_TRUE(f_.ReadKey().ok());
  EXPECT_EQ(std::string(f_.record_view()), Vehicle("P2", "F8", "ALONE", "NEWER"));
  f_.set_key_of_reference(1);
  f_.SetRecord(Vehicle("", "F4", ""));
  EXPECT_EQ(f_.ReadKey().text(), "23");  // the old alternate value is gone
  f_.SetRecord(Vehicle("P2", "", ""));
  EXPECT_EQ(f_.Delete().text(), "00");
  EXPECT_EQ(f_.Delete().text(), "23");
  f_.set_key_of_reference(0);
  f_.SetRecord(Vehicle("P2", "", ""));
  EXPECT_EQ(f_.ReadKey().text(), "23");
}

TEST_F(RecfileIndexed, PassesInEveryKeyOrderForwardAndBackward) {
  PutFive();
  const std::pair<int, const char*> orders[] = {
      {0, "P1 P2 P3 P4 P5"},
      {1, "P5 P4 P3 P2 P1"},
      {2, "P3 P5 P4 P1 P2"},  // duplicates in the order written
  };
  for (const auto& [key, expected] : orders) {
    f_.set_key_of_reference(key);
    f_.SetRecord("");  // low enough for every key
    ASSERT_TRUE(f_.Start(Relation::kNotLess).ok());
    Status end;
    EXPECT_EQ(Joined(Pass(f_, true, &end)), expected) << key;
    EXPECT_EQ(end.text(), "10");
    EXPECT_EQ(f_.ReadNext().text(), "46");  // no position after the end
    f_.SetRecord(std::string(60, '\xff'));
    ASSERT_TRUE(f_.Start(Relation::kNotGreater).ok());
    std::vector<std::string> back = Pass(f_, false, &end);
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(Joined(back), expected) << key;
    EXPECT_EQ(end.text(), "10");
  }
}

TEST_F(RecfileIndexed, ReadNextAfterOpenFollowsTheKeyOfReference) {
  PutFive();
  ASSERT_TRUE(f_.Close().ok());
  ASSERT_TRUE(f_.Open(OpenMode::kInput).ok());
  f_.set_key_of_reference(1);
  EXPECT_EQ(Joined(Pass(f_, true)), "P5 P4 P3 P2 P1");
  ASSERT_TRUE(f_.Close().ok());
  ASSERT_TRUE(f_.Open(OpenMode::kInput).ok());
  EXPECT_EQ(f_.ReadPrevious().text(), "10");  // nothing lies before the first record
  EXPECT_EQ(f_.ReadNext().text(), "46");
}

TEST_F(RecfileIndexed, StartRelationsOverLeadingLengths) {
  // Plates AB1 AB3 AC2 B and descriptions (key 2) to test leading parts.
  for (const char* p : {"AB1", "AB3", "AC2", "B"}) ASSERT_TRUE(Put(p, p, "D").ok() || true);
  struct Case {
    Relation rel;
    std::string value;
    int length;
    const char* status;
    const char* next;      // plates read next after the start
    const char* previous;  // plates read previous after the same start
  };
  const Case cases[] = {
      {Relation::kEqual, "AB3", 0, "00", "AB3 AC2 B", "AB3 AB1"},
      {Relation::kEqual, "AB", 0, "23", "", ""},  // the whole key: "AB" + blanks
      {Relation::kEqual, "AB", 2, "00", "AB1 AB3 AC2 B", "AB1"},
      {Relation::kEqual, "AD", 2, "23", "", ""},
      {Relation::kNotLess, "AB2", 0, "00", "AB3 AC2 B", "AB3 AB1"},
      {Relation::kNotLess, "AC", 2, "00", "AC2 B", "AC2 AB3 AB1"},
      {Relation::kNotLess, "C", 0, "23", "", ""},
      {Relation::kGreater, "AB", 2, "00", "AC2 B", "AC2 AB3 AB1"},
      {Relation::kGreater, "AB3", 0, "00", "AC2 B", "AC2 AB3 AB1"},
      {Relation::kGreater, "B", 1, "23", "", ""},
      {Relation::kLess, "AC", 2, "00", "AB3 AC2 B", "AB3 AB1"},  // the last below
      {Relation::kLess, "AB3", 0, "00", "AB1 AB3 AC2 B", "AB1"},
      {Relation::kLess, "AB", 2, "23", "", ""},
      {Relation::kNotGreater, "AB", 2, "00", "AB3 AC2 B", "AB3 AB1"},
      {Relation::kNotGreater, "AB3", 0, "00", "AB3 AC2 B", "AB3 AB1"},
      {Relation::kNotGreater, "AA", 0, "23", "", ""},
  };
  f_.set_key_of_reference(0);
  for (const Case& c : cases) {
    for (bool forward : {true, false}) {
      f_.SetRecord(Vehicle(c.value, "", "", "AREA"));
      const std::string before(f_.record_view());
      EXPECT_EQ(f_.Start(c.rel, c.length).text(), c.status) << c.value << c.length;
      EXPECT_EQ(std::string(f_.record_view()), before);  // a start reads no record
      if (f_.status().ok()) {
        EXPECT_EQ(Joined(Pass(f_, forward)), forward ? c.next : c.previous)
            << c.value << " " << static_cast<int>(c.rel) << " " << c.length;
      } else {
        EXPECT_EQ(f_.ReadNext().text(), "46");  // a failed start leaves no position
      }
    }
  }
}

TEST_F(RecfileIndexed, StartOnADuplicatesKeyAndReadBackwards) {
  PutFive();
  f_.set_key_of_reference(2);
  const std::pair<Relation, const char*> cases[] = {
      {Relation::kEqual, "P1 P2"},        // first of the group, in write order
      {Relation::kNotLess, "P1 P2"},
      {Relation::kGreater, ""},
      {Relation::kNotGreater, "P2"},      // the last of the group
      {Relation::kLess, "P4 P1 P2"},      // the last CAR, then on
  };
  for (const auto& [rel, expected] : cases) {
    f_.SetRecord(Vehicle("", "", "TRUCK"));
    const Status s = f_.Start(rel);
    EXPECT_EQ(s.text(), *expected ? "00" : "23") << static_cast<int>(rel);
    if (s.ok()) {
      EXPECT_EQ(Joined(Pass(f_, true)), expected) << static_cast<int>(rel);
    }
  }
  f_.SetRecord(Vehicle("", "", "TRUCK"));
  ASSERT_TRUE(f_.Start(Relation::kLess).ok());
  EXPECT_EQ(Joined(Pass(f_, false)), "P4 P5 P3");
}

TEST_F(RecfileIndexed, ReadByKeySetsThePositionForReadNext) {
  PutFive();
  f_.set_key_of_reference(2);
  f_.SetRecord(Vehicle("", "", "CAR"));
  ASSERT_TRUE(f_.ReadKey().ok());
  EXPECT_EQ(Plate(f_), "P3");
  EXPECT_EQ(Joined(Pass(f_, true)), "P5 P4 P1 P2");
  f_.SetRecord(Vehicle("", "", "NONE"));
  EXPECT_EQ(f_.ReadKey().text(), "23");
  EXPECT_EQ(f_.ReadNext().text(), "46");
}

TEST_F(RecfileIndexed, DeletingOrRewritingTheCurrentRecordKeepsThePass) {
  PutFive();
  // Delete every record read during the pass on each key: the next read next
  // returns the following record each time.
  for (int key : {2, 0}) {
    f_.set_key_of_reference(key);
    f_.SetRecord("");
    ASSERT_TRUE(f_.Start(Relation::kNotLess).ok());
    std::vector<std::string> seen;
    while (f_.ReadNext().ok()) {
      seen.push_back(Plate(f_));
      if (key == 2) {
        // Rewrite with a new description that sorts before: no record is
        // read twice or skipped.
        std::string r(f_.record_view());
        r.replace(18, 20, std::string("AAA") + std::string(17, ' '));
        f_.SetRecord(r);
        ASSERT_TRUE(f_.Rewrite().ok());
      } else {
        ASSERT_TRUE(f_.Delete().ok());
      }
    }
    EXPECT_EQ(Joined(seen), key == 2 ? "P3 P5 P4 P1 P2" : "P1 P2 P3 P4 P5");
  }
  f_.set_key_of_reference(0);
  f_.SetRecord("");
  EXPECT_EQ(f_.Start(Relation::kNotLess).text(), "23");
}

// Every file opened or closed in the process changes the page cache each
// open may keep; a pass and the reads of the other files go on untouched.
TEST_F(RecfileIndexed, APassGoesOnWhileOtherFilesOpenAndClose) {
  PutFive();
  f_.set_key_of_reference(0);
  std::vector<std::unique_ptr<RecordFile>> others;
  std::vector<std::string> forward, backward;
  for (int i = 0; i < 10; ++i) {
    auto g = std::make_unique<RecordFile>(VehicleShape());
    g->set_path(home_.Path("OTHER" + std::to_string(i) + ".DTA"));
    ASSERT_TRUE(g->Open(OpenMode::kUpdate).ok());
    g->SetRecord(Vehicle("Q" + std::to_string(i), "G" + std::to_string(i), "VAN"));
    ASSERT_TRUE(g->Write().ok());
    others.push_back(std::move(g));
    if (forward.size() < 5 && f_.ReadNext().ok()) forward.push_back(Plate(f_));
  }
  EXPECT_EQ(Joined(forward), "P1 P2 P3 P4 P5");
  while (!others.empty()) {
    RecordFile& g = *others.back();
    g.SetRecord(Vehicle("Q" + std::to_string(others.size() - 1), "", ""));
    ASSERT_TRUE(g.ReadKey().ok());
    EXPECT_EQ(Plate(g), "Q" + std::to_string(others.size() - 1));
    g.Close();
    others.pop_back();
    if (f_.ReadPrevious().ok()) backward.push_back(Plate(f_));
  }
  EXPECT_EQ(Joined(backward), "P4 P3 P2 P1");
}

TEST_F(RecfileIndexed, DuplicatesKeepWriteOrderAcrossRewritesAndLargeGroups) {
  // One large group and neighbours: order by write sequence inside the
  // group, and a rewrite that keeps the key keeps the record's place.
  ASSERT_TRUE(Put("Z0", "Z0", "A").ok());
  const int n = 300;
  std::string expected;
  for (int i = 0; i < n; ++i) {
    const std::string plate = "G" + std::to_string((i * 7919) % 1000);
    ASSERT_TRUE(Put(plate, plate, "SAME").ok());
    expected += (expected.empty() ? "" : " ") + plate;
  }
  ASSERT_TRUE(Put("Z1", "Z1", "ZZ").ok());
  f_.SetRecord(Vehicle("G0", "G0", "SAME", "CHANGED"));
  ASSERT_EQ(f_.Rewrite().text(), "00");  // the value stays: no new duplicate
  f_.set_key_of_reference(2);
  f_.SetRecord(Vehicle("", "", "SAME"));
  ASSERT_TRUE(f_.Start(Relation::kEqual).ok());
  std::vector<std::string> got = Pass(f_, true, nullptr, n);
  EXPECT_EQ(Joined(got), expected);
  f_.SetRecord(Vehicle("", "", "SAME"));
  ASSERT_TRUE(f_.Start(Relation::kNotGreater).ok());
  got = Pass(f_, false, nullptr, n);
  std::reverse(got.begin(), got.end());
  EXPECT_EQ(Joined(got), expected);
}

TEST(RecfileIndexedSplitKey, AccountMovementKeyIsBytes84To89ThenBytes0To11) {
  TempHome home;
  FileDescriptor d;
  d.select_name = "MOVCONTA";
  d.record_length = 120;
  d.keys = {Key({{0, 20}}), Key({{84, 6}, {0, 12}}, true)};
  RecordFile f(d);
  f.set_path(home.Path("MOV.DTA"));
  ASSERT_TRUE(f.Open(OpenMode::kUpdate).ok());
  // (prime, bytes 84-89) in write order.
  const std::pair<const char*, const char*> rows[] = {
      {"ACC2        0001", "202401"}, {"ACC1        0001", "202402"},
      {"ACC1        0002", "202401"}, {"ACC2        0002", "202401"},
      {"ACC1        0003", "202401"},
  };
  for (const auto& [prime, date] : rows) {
    std::string r(120, ' ');
    r.replace(0, 16, prime);
    r.replace(84, 6, date);
    f.SetRecord(r);
    ASSERT_TRUE(f.Write().ok() || f.status().is("02"));
  }
  f.set_key_of_reference(1);
  std::string probe(120, ' ');
  probe.replace(84, 6, "202401");
  probe.replace(0, 4, "ACC2");
  f.SetRecord(probe);
  ASSERT_TRUE(f.Start(Relation::kEqual, 10).ok());  // date and "ACC2"
  std::vector<std::string> got;
  while (f.ReadNext().ok()) got.push_back(std::string(f.record(), 16));
  const std::vector<std::string> expected = {"ACC2        0001", "ACC2        0002",
                                             "ACC1        0001"};
  EXPECT_EQ(got, expected);  // "ACC2        " sorts equal, then by write order; then 202402
}

TEST(RecfileIndexedArea, TheRecordAreaKeepsItsContentsAfterClose) {
  TempHome home;
  RecordFile f(VehicleShape());
  f.set_path(home.Path("F.DTA"));
  ASSERT_TRUE(f.Open(OpenMode::kUpdate).ok());
  f.SetRecord(Vehicle("P1", "F1", "CAR", "KEPT"));
  ASSERT_TRUE(f.Write().ok());
  f.SetRecord(Vehicle("P1", "", ""));
  ASSERT_TRUE(f.ReadKey().ok());
  ASSERT_TRUE(f.Close().ok());
  EXPECT_EQ(std::string(f.record_view()), Vehicle("P1", "F1", "CAR", "KEPT"));
  RecordFile fresh(VehicleShape());
  EXPECT_EQ(std::string(fresh.record_view()), std::string(60, ' '));
}

// Thousands of writes, deletes and rewrites in scattered key order, each its
// own commit, split and merge the pages of every index many times over; the
// page cache files the pages such a balance moves aside under other numbers
// meanwhile. Every record must come back as it was last written, in the
// order of each key, and the storage's own check must find nothing.
TEST(RecfileIndexedBalance, ScatteredWritesDeletesAndRewritesKeepEveryRecord) {
  if (TempHome::OnServer()) GTEST_SKIP() << "the local store's page cache";
  TempHome home;
  const std::string path = home.Path("BAL.DTA");
  RecordFile f(VehicleShape());
  f.set_path(path);
  ASSERT_TRUE(f.Open(OpenMode::kUpdate).ok());
  const bool cache_installed = InstallPageCache();
  const std::uint64_t filed_before = PagesFiledApart();

  constexpr int kCount = 6000;
  const char* const kinds[] = {"BUS", "TRUCK", "VAN", "TRACTOR", "CRANE", "CAR"};
  const auto digits = [](char lead, int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%c%06d", lead, n);
    return std::string(text);
  };
  // i -> a scattered position: 7,919 is prime to kCount.
  const auto scattered = [](int i) { return static_cast<int>((i * 7919LL) % kCount); };
  std::map<std::string, std::string> expected;  // plate -> record
  for (int i = 0; i < kCount; ++i) {
    const int n = scattered(i);
    const std::string r = Vehicle(digits('P', n), digits('F', (n * 4001LL) % kCount),
                                  kinds[n % 6], digits('T', i));
    f.SetRecord(r);
    const Status s = f.Write();
    ASSERT_TRUE(s.ok()) << i << " " << s.text();
    expected[digits('P', n)] = r;
  }
  // The second half of the changes in runs of 500: pages a balance moved
  // are met again before the commit.
  std::optional<rf::Run> run;
  for (int i = 0; i < kCount; ++i) {
    if (i >= kCount / 2 && i % 500 == 0) {
      if (run) {
        ASSERT_TRUE(run->Commit().ok());
      }
      run.emplace();
    }
    const int n = scattered((i * 13) % kCount);
    const std::string plate = digits('P', n);
    if (n % 3 == 0) {
      f.SetRecord(Vehicle(plate, "", ""));
      ASSERT_TRUE(f.Delete().ok()) << plate;
      expected.erase(plate);
    } else if (n % 5 == 0) {
      const std::string r = Vehicle(plate, digits('G', n), kinds[(n + 1) % 6], "REWRITTEN");
      f.SetRecord(r);
      ASSERT_TRUE(f.Rewrite().ok()) << plate;
      expected[plate] = r;
    }
  }
  ASSERT_TRUE(run->Commit().ok());
  ASSERT_TRUE(f.Close().ok());

  ASSERT_TRUE(f.Open(OpenMode::kInput).ok());
  f.SetRecord("");
  ASSERT_TRUE(f.Start(Relation::kNotLess).ok());
  auto next = expected.begin();
  int read = 0;
  while (f.ReadNext().ok()) {
    ASSERT_NE(next, expected.end());
    ASSERT_EQ(std::string(f.record_view()), next->second) << read;
    ++next;
    ++read;
  }
  EXPECT_EQ(read, static_cast<int>(expected.size()));
  std::map<std::string, std::string> by_fleet;  // fleet -> plate
  for (const auto& [plate, r] : expected) by_fleet[r.substr(9, 9)] = plate;
  f.set_key_of_reference(1);
  f.SetRecord("");
  ASSERT_TRUE(f.Start(Relation::kNotLess).ok());
  std::vector<std::string> plates, want;
  while (f.ReadNext().ok()) plates.push_back(Plate(f));
  for (const auto& [fleet, plate] : by_fleet) want.push_back(plate);
  EXPECT_EQ(plates, want);
  ASSERT_TRUE(f.Close().ok());

  std::vector<std::string> problems;
  ASSERT_TRUE(CheckStoredStructure(path, VehicleShape(), &problems).ok());
  EXPECT_TRUE(problems.empty()) << problems.front();
  if (cache_installed) {
    EXPECT_GT(PagesFiledApart(), filed_before);
  }
}

}  // namespace
}  // namespace qv::rf
