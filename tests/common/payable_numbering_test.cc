// The numbering of payable titles: the next number after the highest below
// 999999, the placeholder written at once, a number taken meanwhile passed
// over, 999999 as the last number, release and adoption; two processes
// reserving at once.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "common/records/payable_numbering.h"
#include "common/records/payable_title_record.h"
#include "tests/support/temp_workstation.h"
#include "tests/support/test_records.h"

namespace qv::records {
namespace {

constexpr char kFile[] = "C:\\QV\\DTA\\QVMAN15.DTA";

// The buffer is sized to the full record before either image function writes into it, as both take
// a bare pointer and no length.
std::string Title(const std::string& number, bool placeholder = false) {
  std::string rec(kPayableTitleLength, '0');
  if (placeholder) {
    PlaceholderTitle(rec.data(), number);
  } else {
    NewTitleImage(rec.data(), number);
  }
  return rec;
}

// Each test lays down a file with Put, reserves or releases through Open's handle, closes it and
// checks the result with Numbers, which reads the file afresh by its path.
class TitleNumberingTest : public ::testing::Test {
 protected:
  void Put(const std::vector<std::string>& numbers, const std::string& placeholder = "") {
    std::vector<std::string> recs;
    for (const std::string& n : numbers) recs.push_back(Title(n));
    if (!placeholder.empty()) recs.push_back(Title(placeholder, true));
    qv::testing::PutRecords(PayableTitleDescriptor(), kFile, recs);
  }
  rf::RecordFile& Open() {
    file_.set_path(kFile);
    file_.Open(rf::OpenMode::kUpdate, rf::LockMode::kManual);
    return file_;
  }
  // Each entry is the six-digit number, with "*" added for a placeholder: a reserved 8 reads
  // "000008*", a stored title 8 reads "000008". One comparison thus checks both the number and the
  // kind of record.
  std::vector<std::string> Numbers() {
    std::vector<std::string> out;
    for (const std::string& r : qv::testing::ReadRecords(PayableTitleDescriptor(), kFile)) {
      out.push_back(r.substr(0, 6) + (IsPlaceholderTitle(r.data()) ? "*" : ""));
    }
    return out;
  }

  qv::testing::TempWorkstation ws_{"numbering"};
  rf::RecordFile file_{PayableTitleDescriptor()};
};

// With 000010 and 999999 on file, the highest below 999999 is 10, so 11 is handed out. With only
// 999998 on file the next is 999999 itself, which is still free.
TEST_F(TitleNumberingTest, ReservesTheNumberAfterTheHighestBelow999999) {
  struct Case {
    std::vector<std::string> on_file;
    std::string placeholder;  // another workstation's reservation
    const char* expected;
    const char* why;
  } cases[] = {
      {{}, "", "000001", "an empty file"},
      {{"000001", "000002", "000003", "000005", "000006", "000007"}, "", "000008",
       "a gap is not reused"},
      {{"000001"}, "000002", "000003", "another workstation's placeholder is the highest"},
      {{"000010", "999999"}, "", "000011", "999999 is never the highest found"},
      {{"999998"}, "", "999999", "999999 is the last number handed out"},
  };
  for (const Case& c : cases) {
    // A workstation for each case, so that the titles and the placeholder of one case do not raise
    // the highest number of the next.
    qv::testing::TempWorkstation ws{"numbering"};
    Put(c.on_file, c.placeholder);
    TitleNumbering numbering;
    ASSERT_EQ(numbering.Reserve(Open()), ReserveOutcome::kReserved) << c.why;
    EXPECT_EQ(std::string(numbering.number(), 6), c.expected) << c.why;
    EXPECT_TRUE(numbering.reserved());
    file_.Close();
    const std::vector<std::string> numbers = Numbers();
    EXPECT_NE(std::find(numbers.begin(), numbers.end(), std::string(c.expected) + "*"),
              numbers.end())
        << c.why << ": the placeholder is on file";
  }
}

// With 999999 and every number below it up to 999999 taken, nothing is
// handed out again: the run gets kRefused and writes nothing.
TEST_F(TitleNumberingTest, RefusesWhenThe999999IsTaken) {
  // The highest below 999999 is 999998, so the only candidate is 999999, and that one is taken.
  Put({"999998", "999999"});
  TitleNumbering numbering;
  EXPECT_EQ(numbering.Reserve(Open()), ReserveOutcome::kRefused);
  EXPECT_FALSE(numbering.reserved());
  file_.Close();
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"999998", "999999"}));
}

TEST_F(TitleNumberingTest, ReleaseDeletesOnlyAPlaceholderAndAlwaysEndsTheReservation) {
  Put({"000001"});
  TitleNumbering numbering;
  rf::RecordFile& f = Open();
  ASSERT_EQ(numbering.Reserve(f), ReserveOutcome::kReserved);
  numbering.Release(f);
  EXPECT_FALSE(numbering.reserved());
  EXPECT_EQ(std::string(numbering.number(), 6), "000000");
  // Reserved again, then a title stored over the placeholder: the release
  // leaves it alone.
  ASSERT_EQ(numbering.Reserve(f), ReserveOutcome::kReserved);
  // The same number comes back: the first release deleted its placeholder, which left 000001 as
  // the highest again.
  EXPECT_EQ(std::string(numbering.number(), 6), "000002");
  f.SetRecord(Title("000002"));
  ASSERT_TRUE(f.Rewrite().ok());
  numbering.Release(f);
  EXPECT_FALSE(numbering.reserved());
  // Adopted: a placeholder of another workstation is released by this one.
  f.SetRecord(Title("000003", true));
  ASSERT_TRUE(f.Write().ok());
  // Adopting makes the number this object's own without a reservation by it, so the release below
  // deletes a record that Reserve never wrote.
  numbering.Adopt("000003");
  EXPECT_TRUE(numbering.Holds("000003"));
  EXPECT_FALSE(numbering.Holds("000002"));
  numbering.Release(f);
  f.Close();
  // No "*" on 000002 shows that the stored title outlived its release, while the adopted 000003 is
  // gone.
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"000001", "000002"}));
}

// Two processes reserving at the same moment, many times each: every number
// is handed out once.
TEST_F(TitleNumberingTest, TwoProcessesReservingAtOnceGetDifferentNumbers) {
  constexpr int kEach = 40;
  // The pipe is the starting gate: each child blocks on a one-byte read until the parent writes
  // two bytes, one for each, so that their reservations overlap.
  int go[2];
  ASSERT_EQ(::pipe(go), 0);
  std::vector<pid_t> children;
  for (int c = 0; c < 2; ++c) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      char g;
      (void)!::read(go[0], &g, 1);
      // Opened after the fork, so each process has a file handle of its own, as two workstations
      // would.
      rf::RecordFile f(PayableTitleDescriptor());
      f.set_path(kFile);
      f.Open(rf::OpenMode::kUpdate, rf::LockMode::kManual);
      // The count becomes the exit status. It is at most 40, so it fits the eight bits that a
      // parent can see.
      int failures = 0;
      for (int i = 0; i < kEach; ++i) {
        // A new object each time and no release: the placeholders stay on file and push the next
        // number up.
        TitleNumbering n;
        if (n.Reserve(f) != ReserveOutcome::kReserved) ++failures;
      }
      f.Close();
      ::_exit(failures);
    }
    children.push_back(pid);
  }
  (void)!::write(go[1], "xx", 2);
  for (pid_t pid : children) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const std::vector<std::string> numbers = Numbers();
  ASSERT_EQ(numbers.size(), 2u * kEach);
  // The file began empty, so 80 reservations must give 000001* to 000080* in order. A number lost
  // or skipped would shift an entry and fail here.
  for (int i = 0; i < 2 * kEach; ++i) {
    char n[8];
    std::snprintf(n, sizeof n, "%06d*", i + 1);
    EXPECT_EQ(numbers[i], n);
  }
}

TEST(PayableTitleRecordTest, PlaceholderNewImageAndDates) {
  // Filled with "?" so that a byte the placeholder image leaves unwritten shows in the comparison
  // of the whole record.
  std::string rec(kPayableTitleLength, '?');
  PlaceholderTitle(rec.data(), "000042");
  EXPECT_EQ(rec, "000042" + std::string(67, '0') + "9999999999" + std::string(71, '0'));
  EXPECT_TRUE(IsPlaceholderTitle(rec.data()));
  NewTitleImage(rec.data(), "000042");
  EXPECT_FALSE(IsPlaceholderTitle(rec.data()));
  EXPECT_EQ(rec.substr(0, 26), "000042000000" + std::string(14, ' '));
  EXPECT_EQ(rec.substr(72, 1), "A");
  EXPECT_EQ(rec.substr(145, 1), "D");
  StartingTitleImage(rec.data());
  EXPECT_EQ(rec.substr(72, 1), " ");
  EXPECT_EQ(rec.substr(145, 1), " ");
  EXPECT_EQ(rec.substr(0, 12), std::string(12, '0'));
  // Three dates of eight digits side by side, at offsets 26, 34 and 42. The form order turns
  // 20240315 into 15032024, a date of zeros stays zeros, and the way back to file order restores
  // all three.
  rec.replace(26, 24, "20240315" "20240401" "00000000");
  TitleDatesToForm(rec.data());
  EXPECT_EQ(rec.substr(26, 24), "15032024" "01042024" "00000000");
  TitleDatesToFile(rec.data());
  EXPECT_EQ(rec.substr(26, 24), "20240315" "20240401" "00000000");
}

}  // namespace
}  // namespace qv::records
