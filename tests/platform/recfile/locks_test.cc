// Record locks between two opens of one file in one process: each open is a
// holder of its own, as a module and the sub-module it calls are.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "platform/recfile/backend.h"
#include "platform/recfile/store_factory.h"
#include "tests/platform/recfile/recfile_fixture.h"

namespace qv::rf {
namespace {

using testing::Pass;
using testing::Plate;
using testing::TempHome;
using testing::Vehicle;
using testing::VehicleShape;

class RecfileLocks : public ::testing::Test {
 public:  // the release table's functions reach into the fixture
  void SetUp() override {
    const std::string path = home_.Path("QVMAN01.DTA");
    a_.set_path(path);
    b_.set_path(path);
    ASSERT_TRUE(a_.Open(OpenMode::kUpdate).ok());
    ASSERT_TRUE(b_.Open(OpenMode::kUpdate).ok());
    for (const char* p : {"P1", "P2", "P3"}) {
      a_.SetRecord(Vehicle(p, p, p));
      ASSERT_TRUE(a_.Write().ok());
    }
  }

  // Holder a locks plate p by a read by key with lock.
  void Hold(RecordFile& f, const std::string& p) {
    f.set_key_of_reference(0);
    f.SetRecord(Vehicle(p, "", ""));
    ASSERT_TRUE(f.ReadKey(true).ok()) << p;
  }

  // What b's operation on plate p answers; "!" marks a refused operation
  // that changed b's record area. A record b deleted is written back.
  std::string Try(const std::string& p, const std::string& op) {
    b_.set_key_of_reference(0);
    b_.SetRecord(Vehicle(p, p, p, "B"));
    const std::string before(b_.record_view());
    Status s;
    if (op == "read-lock") s = b_.ReadKey(true);
    if (op == "read") s = b_.ReadKey(false);
    if (op == "rewrite") s = b_.Rewrite();
    if (op == "delete") s = b_.Delete();
    std::string out = s.text();
    if (s.error() && std::string(b_.record_view()) != before) out += "!";
    if (op == "delete" && s.ok()) {
      b_.SetRecord(Vehicle(p, p, p));
      EXPECT_TRUE(b_.Write().ok());
    }
    return out;
  }

  TempHome home_;
  RecordFile a_{VehicleShape()};
  RecordFile b_{VehicleShape()};
};

TEST_F(RecfileLocks, ALockedRecordRefusesLockedReadsRewritesAndDeletesOnly) {
  Hold(a_, "P2");
  const std::pair<const char*, const char*> cases[] = {
      {"read-lock", "9/068"}, {"rewrite", "9/068"}, {"delete", "9/068"}, {"read", "00"},
  };
  for (const auto& [op, status] : cases) {
    EXPECT_EQ(Try("P2", op), status) << op;  // and no effect on the record area
    EXPECT_EQ(Try("P1", op), "00") << op;    // other records are free
    ASSERT_TRUE(b_.Unlock().ok());
  }
  // The refused rewrite and delete had no effect on the file.
  a_.SetRecord(Vehicle("P2", "", ""));
  ASSERT_TRUE(a_.ReadKey().ok());
  EXPECT_EQ(std::string(a_.record_view()), Vehicle("P2", "P2", "P2"));
  // The holder itself rewrites its record.
  a_.SetRecord(Vehicle("P2", "P2", "P2", "A"));
  EXPECT_TRUE(a_.Rewrite().ok());
  EXPECT_EQ(Try("P2", "rewrite"), "9/068");  // the rewrite kept the lock
}

TEST_F(RecfileLocks, WhatReleasesALock) {
  const std::pair<const char*, std::function<void(RecfileLocks*)>> releases[] = {
      {"unlock", [](RecfileLocks* t) { ASSERT_TRUE(t->a_.Unlock().ok()); }},
      {"close", [](RecfileLocks* t) { ASSERT_TRUE(t->a_.Close().ok()); }},
      {"new read with lock", [](RecfileLocks* t) { t->Hold(t->a_, "P3"); }},
      {"read next with lock", [](RecfileLocks* t) {
         t->a_.SetRecord(Vehicle("P2", "", ""));
         ASSERT_TRUE(t->a_.Start(Relation::kGreater).ok());
         ASSERT_TRUE(t->a_.ReadNext(true).ok());
         ASSERT_EQ(Plate(t->a_), "P3");
       }},
  };
  for (const auto& [name, release] : releases) {
    if (!a_.is_open()) {
      ASSERT_TRUE(a_.Open(OpenMode::kUpdate).ok());
    }
    Hold(a_, "P2");
    ASSERT_EQ(Try("P2", "read-lock"), "9/068") << name;
    release(this);
    EXPECT_EQ(Try("P2", "read-lock"), "00") << name;
    ASSERT_TRUE(b_.Unlock().ok());
    if (a_.is_open()) {
      ASSERT_TRUE(a_.Unlock().ok());
    }
  }
}

TEST_F(RecfileLocks, RewriteWithoutALockDoesNotDisturbTheOpensOwnLock) {
  Hold(a_, "P1");
  // a rewrites P3 without having locked it, then still holds P1.
  a_.SetRecord(Vehicle("P3", "P3", "P3", "A"));
  ASSERT_TRUE(a_.Rewrite().ok());
  EXPECT_EQ(Try("P1", "rewrite"), "9/068");
  EXPECT_EQ(Try("P3", "rewrite"), "00");
  // A failed read with lock keeps the lock held so far.
  Hold(b_, "P2");
  a_.SetRecord(Vehicle("P2", "", ""));
  EXPECT_EQ(a_.ReadKey(true).text(), "9/068");
  a_.SetRecord(Vehicle("P9", "", ""));
  EXPECT_EQ(a_.ReadKey(true).text(), "23");
  ASSERT_TRUE(b_.Unlock().ok());
  EXPECT_EQ(Try("P1", "read-lock"), "9/068");
}

TEST_F(RecfileLocks, ALockedReadNextMovesPastTheLockedRecord) {
  Hold(a_, "P2");
  b_.set_key_of_reference(0);
  b_.SetRecord("");
  ASSERT_TRUE(b_.Start(Relation::kNotLess).ok());
  ASSERT_TRUE(b_.ReadNext(true).ok());
  EXPECT_EQ(Plate(b_), "P1");
  EXPECT_EQ(b_.ReadNext(true).text(), "9/068");
  EXPECT_EQ(Plate(b_), "P1");  // the area holds the record read before
  ASSERT_TRUE(b_.ReadNext(true).ok());
  EXPECT_EQ(Plate(b_), "P3");
  // Reads without lock pass over it, and so does input mode.
  b_.SetRecord("");
  ASSERT_TRUE(b_.Start(Relation::kNotLess).ok());
  EXPECT_EQ(Pass(b_, true).size(), 3u);
}

TEST_F(RecfileLocks, NoLocksInInputModeOrAutomaticMode) {
  Hold(a_, "P2");
  RecordFile c(VehicleShape());
  c.set_path(home_.Path("QVMAN01.DTA"));
  for (auto [mode, lock] : {std::pair{OpenMode::kInput, LockMode::kManual},
                            std::pair{OpenMode::kUpdate, LockMode::kAutomatic}}) {
    ASSERT_TRUE(c.Open(mode, lock).ok());
    c.SetRecord(Vehicle("P2", "", ""));
    EXPECT_TRUE(c.ReadKey(true).ok());  // the lock flag asks for nothing here
    c.SetRecord(Vehicle("P3", "", ""));
    EXPECT_TRUE(c.ReadKey(true).ok());
    ASSERT_TRUE(c.Close().ok());
  }
  EXPECT_EQ(Try("P3", "read-lock"), "00");
}

}  // namespace
}  // namespace qv::rf

namespace qv::rf {
namespace {

// A pass of one open sees every change another open made ahead of its
// position, whichever way it reads, however far it has read.
TEST(RecfilePassesAndOtherOpens, APassSeesChangesMadeAheadOfIt) {
  TempHome home;
  RecordFile a(VehicleShape()), b(VehicleShape());
  a.set_path(home.Path("F.DTA"));
  b.set_path(home.Path("F.DTA"));
  ASSERT_TRUE(a.Open(OpenMode::kUpdate).ok());
  ASSERT_TRUE(b.Open(OpenMode::kUpdate).ok());
  auto plate = [](int i) {
    char p[16];
    std::snprintf(p, sizeof p, "P%04d", i);
    return std::string(p);
  };
  for (int i = 0; i < 400; i += 2) {
    b.SetRecord(Vehicle(plate(i), plate(i), i % 3 ? "ODD" : "EVEN"));
    ASSERT_TRUE(b.Write().ok());
  }
  int round = 0;
  for (int key : {0, 2}) {
    for (bool forward : {true, false}) {
      auto pass = [&](RecordFile& f, int limit) {
        f.set_key_of_reference(key);
        f.SetRecord(forward ? std::string() : std::string(60, '\xff'));
        EXPECT_TRUE(f.Start(forward ? Relation::kNotLess : Relation::kNotGreater).ok());
        std::vector<std::string> out;
        while (static_cast<int>(out.size()) < limit && (forward ? f.ReadNext() : f.ReadPrevious()).ok()) {
          out.push_back(std::string(f.record_view()));
        }
        return out;
      };
      RecordFile c(VehicleShape());
      c.set_path(home.Path("F.DTA"));
      ASSERT_TRUE(c.Open(OpenMode::kInput).ok());
      const std::vector<std::string> before = pass(c, 1000);
      std::vector<std::string> seen = pass(a, 120);
      ASSERT_EQ(seen.size(), 120u);
      // b changes the records ahead of a's position: a new record (sorting
      // last in this pass's direction), a delete and a rewrite a few on.
      const std::string& ahead3 = before[123];
      const std::string& ahead5 = before[125];
      const std::string fresh_plate = (forward ? "Q" : "A") + std::to_string(round++);
      b.SetRecord(Vehicle(fresh_plate, fresh_plate, forward ? "ZZZZ" : "AAAA"));
      ASSERT_TRUE(b.Write().ok());
      b.SetRecord(ahead3);
      ASSERT_TRUE(b.Delete().ok());
      std::string changed = ahead5;
      changed.replace(50, 7, "CHANGED");
      b.SetRecord(changed);
      ASSERT_TRUE(b.Rewrite().ok());
      while ((forward ? a.ReadNext() : a.ReadPrevious()).ok()) {
        seen.push_back(std::string(a.record_view()));
      }
      const std::vector<std::string> after = pass(c, 1000);
      ASSERT_EQ(seen.size(), after.size()) << key << forward;
      EXPECT_EQ(seen, after) << key << forward;
      EXPECT_NE(after, before);
    }
  }
}

}  // namespace
}  // namespace qv::rf

namespace qv::rf {
namespace {

// The locks the handler picks for a data file: the companion file's, or on
// the server run the server's.
std::unique_ptr<RecordLocks> LocksFor(const std::string& data) {
  FileStorage storage = StorageFor(data);
  EXPECT_EQ(storage.on_server, TempHome::OnServer());
  return std::move(storage.locks);
}

// The lock interface on its own, as every backend provides it.
TEST(RecfileLockBackend, TakeTestAndReleaseBetweenTwoHolders) {
  TempHome home;
  const std::string data = home.Path("F.DTA");
  auto a = LocksFor(data);
  auto b = LocksFor(data);
  ASSERT_TRUE(a->Open(data, OpenMode::kUpdate).ok());
  ASSERT_TRUE(b->Open(data, OpenMode::kUpdate).ok());
  EXPECT_EQ(a->TryLock("KEY1").text(), "00");
  EXPECT_EQ(a->TryLock("KEY1").text(), "00");  // its own lock again
  EXPECT_FALSE(a->HeldByOther("KEY1"));
  EXPECT_TRUE(b->HeldByOther("KEY1"));
  EXPECT_EQ(b->TryLock("KEY1").text(), "9/068");
  EXPECT_EQ(b->TryLock("KEY2").text(), "00");
  a->Release("KEY1");
  EXPECT_FALSE(b->HeldByOther("KEY1"));
  EXPECT_EQ(b->TryLock("KEY1").text(), "00");
  b->Close();
  EXPECT_EQ(a->TryLock("KEY2").text(), "00");
  // An open for output excludes every other holder, and the other way round.
  auto out = LocksFor(data);
  EXPECT_EQ(out->Open(data, OpenMode::kOutput).text(), "9/065");
  a->Close();
  EXPECT_TRUE(out->Open(data, OpenMode::kOutput).ok());
  EXPECT_EQ(b->Open(data, OpenMode::kInput).text(), "9/065");
}

}  // namespace
}  // namespace qv::rf
