// The reversal steps on small files: the month slot's subtraction (floors,
// kinds, another year, the inactive days of a service), the movements taken
// back slot by slot (a slot whose account or line is gone passes, a zero
// slot ends, a line held elsewhere is named), the tank day's output, and the
// candidates' text and work file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/posting/delete_movements.h"
#include "common/posting/monthly_totals.h"
#include "common/posting/reversal_candidates.h"
#include "common/posting/reversal_loop.h"
#include "common/posting/tank.h"
#include "common/records/account_movement_record.h"
#include "common/records/operation_account_record.h"
#include "common/records/posting_record.h"
#include "common/records/reversal_candidate_record.h"
#include "common/records/tank_reading_record.h"
#include "common/records/vehicle_monthly_totals_record.h"
#include "tests/parts_posting/posting_home.h"

namespace {

namespace rec = qv::records;
namespace tt = qv::records::totals;
using qv::rf::OpenMode;
using qv::rf::RecordFile;
using qv::sys::Wide;
using qv::testing::Digits;
using namespace qvman08::testing;

// The root is passed as a blank-filled field, not as a bare "C:".
constexpr char kRoot[] = "C:                                                ";
constexpr char kWorkFile[] = "C:\\QV\\TMP\\QVMAN19.TMP";

// A month record of ABC1234 whose March slot holds 2024 with these figures.
std::string MonthRecord(long long fuel_cost, long long fuel_qty, long long preventive,
                        long long corrective, int inactive, const char* year = "2024") {
  // Filling with '0' makes each number not set below a valid zero, so whole records can be
  // compared byte for byte.
  std::string r(rec::kMonthlyTotalsRecordLength, '0');
  r.replace(0, 9, Pad("ABC1234", 9));
  const int s = rec::MonthSlotOffset(3);
  r.replace(s + tt::kYear.offset, 4, year);
  r.replace(s + tt::kLastDay.offset, 2, "15");
  r.replace(s + tt::kFuelQuantity.offset, 7, Digits(fuel_qty, 7));
  // The distance, like the last day above, is the same in every record built here. A subtraction
  // that touched either would therefore fail the comparison of whole records.
  r.replace(s + tt::kKmhRun.offset, 8, Digits(4560, 8));
  r.replace(s + tt::kInactiveDays.offset, 2, Digits(inactive, 2));
  r.replace(s + tt::kFuelCost.offset, 11, Digits(fuel_cost, 11));
  r.replace(s + tt::kPreventiveCost.offset, 11, Digits(preventive, 11));
  r.replace(s + tt::kCorrectiveCost.offset, 11, Digits(corrective, 11));
  return r;
}

// Costs are kept in hundredths, and a remainder below a hundredth takes one more. In the first
// case 1,0000 x 0,0050 is 0,005, which takes 1 and leaves 999 of 1000. In the fuel case 2,5005 x
// 5,5000 is 13,75275, which takes 1376 from 25000 and leaves 23624. The fuel quantity has three
// decimals, so 2,5005 takes 2501 from 40000 and leaves 37499.
TEST(MonthlySubtraction, KindsFloorsYearsAndInactiveDays) {
  const struct {
    const char* what;
    char fuel_kind;
    char kind;
    long long quantity;  // 4 decimals
    long long unit;      // 4 decimals
    bool services;
    int inactive;
    const char* slot_year;
    bool changed;
    std::string want;  // the record after
  } cases[] = {
      {"the extra hundredth", '0', '2', 10000, 50, false, 0, "2024", true,
       MonthRecord(0, 0, 5000, 999, 4)},
      {"kind 0 is corrective", '0', '0', 2500, 40000, false, 0, "2024", true,
       MonthRecord(0, 0, 5000, 900, 4)},
      {"kind 1 preventive", '0', '1', 2500, 40000, false, 0, "2024", true,
       MonthRecord(0, 0, 4900, 1000, 4)},
      {"preventive held at zero", '0', '1', 100000, 400000, false, 0, "2024", true,
       MonthRecord(0, 0, 0, 1000, 4)},
      {"another kind takes no cost", '0', 'X', 2500, 40000, true, 3, "2024", true,
       MonthRecord(0, 0, 5000, 1000, 1)},
      {"service days held at zero", '0', '2', 2500, 40000, true, 7, "2024", true,
       MonthRecord(0, 0, 5000, 900, 0)},
      {"fuel: cost and quantity", '1', '1', 25005, 55000, false, 0, "2024", true,
       MonthRecord(23624, 37499, 5000, 1000, 4)},
      {"slot of another year", '0', '2', 25000, 400000, false, 0, "2023", false,
       MonthRecord(0, 0, 5000, 1000, 4, "2023")},
  };
  for (const auto& c : cases) {
    // Each case starts from preventive 5000, corrective 1000 and 4 inactive days. Fuel figures are
    // there only for the fuel case, which must leave the preventive cost alone although its kind
    // is '1'.
    std::string r = MonthRecord(c.fuel_kind > '0' ? 25000 : 0, c.fuel_kind > '0' ? 40000 : 0,
                                5000, 1000, 4, c.slot_year);
    qv::posting::MonthlyPosting p;
    p.plate9 = "ABC1234  ";
    p.date8 = "20240310";
    p.kind = c.kind;
    p.fuel_kind = c.fuel_kind;
    p.quantity = Wide(c.quantity);
    p.unit_value = Wide(c.unit);
    p.services = c.services;
    p.inactive_days = c.inactive;
    // The return value tells whether the slot was altered. A slot of 2023 must give false for a
    // 2024 posting and keep its bytes, because the slot is found by month alone and may belong to
    // another year.
    EXPECT_EQ(qv::posting::SubtractFromMonthlyTotals(r.data(), p), c.changed) << c.what;
    EXPECT_EQ(r, c.want) << c.what;
  }
}

class ReversalSteps : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so no test sees the files of another.
  PostingHome home_;
};

// One file object goes through four states in turn: no file, record locked by another handle,
// record free, and vehicle unknown. The order matters, because the locked attempt must leave the
// record whole for the subtraction that follows it.
TEST_F(ReversalSteps, MonthRecordMissingOrHeldElsewhere) {
  qv::posting::MonthlyPosting p;
  p.plate9 = "ABC1234  ";
  p.date8 = "20240310";
  p.kind = '2';
  p.quantity = Wide(10000);
  p.unit_value = Wide(1000000);
  RecordFile f(rec::MonthlyTotalsDescriptor());
  f.set_path(kTotalsFile);
  EXPECT_EQ(qv::posting::SubtractPostingFromMonthlyTotals(f, p).result,
            qv::posting::MonthlyResult::kUnchanged);  // no file at all
  home_.Put(rec::MonthlyTotalsDescriptor(), kTotalsFile, {MonthRecord(0, 0, 0, 50000, 0)});
  // A second handle plays the other workstation: it opens the file for update and keeps the record
  // locked through a keyed read.
  RecordFile other(rec::MonthlyTotalsDescriptor());
  other.set_path(kTotalsFile);
  ASSERT_TRUE(other.Open(OpenMode::kUpdate).ok());
  other.record()[0] = 0;
  std::memcpy(other.record(), "ABC1234  ", 9);
  ASSERT_TRUE(other.ReadKey(/*lock=*/true).ok());
  EXPECT_EQ(qv::posting::SubtractPostingFromMonthlyTotals(f, p, {3, 1}).result,
            qv::posting::MonthlyResult::kLocked);
  other.Close();
  // The same call succeeds once the holder has closed. A completed subtraction is also reported as
  // kAdded.
  EXPECT_EQ(qv::posting::SubtractPostingFromMonthlyTotals(f, p).result,
            qv::posting::MonthlyResult::kAdded);
  // 1,0000 x 100,0000 is 100,00, so 10000 hundredths leave 40000 of the 50000.
  EXPECT_EQ(home_.Records(rec::MonthlyTotalsDescriptor(), kTotalsFile)[0],
            MonthRecord(0, 0, 0, 40000, 0));
  p.plate9 = "XYZ9999  ";  // no record of that vehicle
  EXPECT_EQ(qv::posting::SubtractPostingFromMonthlyTotals(f, p).result,
            qv::posting::MonthlyResult::kUnchanged);
}

// A posting whose slots name these codes, each with line 0001 (slot 1),
// 0002 (slot 2), 0003 (slot 3) of 10 March.
std::string PostingWithSlots(const char* c1, const char* c2, const char* c3) {
  std::string p(rec::kPostingRecordLength, '0');
  p.replace(120, 18, std::string(c1) + c2 + c3);
  const char* codes[] = {c1, c2, c3};
  for (int n = 0; n < 3; ++n) {
    const std::string key =
        std::strcmp(codes[n], "000000") == 0 ? std::string(12, '0') : "20240310" + Digits(n + 1, 4);
    p.replace(138 + 12 * n, 12, key);
  }
  return p;
}

TEST_F(ReversalSteps, MovementsTakenBackSlotBySlot) {
  const char kMn100[] = "C:\\QV\\DTA\\MN000100.DTA";
  const char kMn200[] = "C:\\QV\\DTA\\MN000200.DTA";
  const char kMn300[] = "C:\\QV\\DTA\\MN000300.DTA";
  const struct {
    const char* what;
    std::string posting;
    bool line1_gone;  // MN000100's line 0001 missing beforehand
    int deleted;
    std::vector<std::string> left100, left200, left300;  // entries left, per file
  } cases[] = {
      {"three slots", PostingWithSlots("000100", "000200", "000300"), false, 2,
       {"0002", "0003"}, {"0001", "0003"}, {"0001", "0002", "0003"}},  // 000300: no account
      {"slot 1's account gone, slot 2 still taken", PostingWithSlots("000300", "000200", "000000"),
       false, 1, {"0001", "0002", "0003"}, {"0001", "0003"}, {"0001", "0002", "0003"}},
      {"a zero slot ends the list", PostingWithSlots("000000", "000200", "000100"), false, 0,
       {"0001", "0002", "0003"}, {"0001", "0002", "0003"}, {"0001", "0002", "0003"}},
      {"slot 1's line gone", PostingWithSlots("000100", "000200", "000000"), true, 1,
       {"0002", "0003"}, {"0001", "0003"}, {"0001", "0002", "0003"}},
      {"a code not of digits names no file", PostingWithSlots("0001A0", "000200", "000000"),
       false, 1, {"0001", "0002", "0003"}, {"0001", "0003"}, {"0001", "0002", "0003"}},
  };
  for (const auto& c : cases) {
    // Accounts and movement files are written again for each case, since the case before has
    // deleted lines from them.
    home_.Put(rec::OperationAccountDescriptor(), kAccountFile,
              {Account("000100", "FROTA URBANA"), Account("000200", "OFICINA")});
    for (const char* mn : {kMn100, kMn200, kMn300}) {
      std::vector<std::string> lines;
      for (int e = 1; e <= 3; ++e) {
        // Leaves out the line that slot 1 names, so that its account is found but its movement is
        // not.
        if (c.line1_gone && mn == kMn100 && e == 1) continue;
        lines.push_back(Movement("20240310", e, 100));
      }
      home_.Put(rec::AccountMovementDescriptor(), mn, lines);
    }
    RecordFile accounts(rec::OperationAccountDescriptor());
    accounts.set_path(kAccountFile);
    // No path is set here, because the movement file differs from slot to slot; the call gets the
    // root and the posting's codes instead.
    RecordFile movements(rec::AccountMovementDescriptor());
    const qv::posting::DeletedMovements out =
        qv::posting::DeletePostingMovements(accounts, movements, kRoot, c.posting.data());
    EXPECT_EQ(out.deleted, c.deleted) << c.what;
    // Missing accounts, missing lines and codes that are not digits are passed over silently. This
    // list is for movements that exist but could not be taken, as the next test shows.
    EXPECT_TRUE(out.not_deleted.empty()) << c.what;
    auto entries = [&](const char* mn) {
      std::vector<std::string> e;
      for (const std::string& r : home_.Records(rec::AccountMovementDescriptor(), mn)) {
        // Characters 8 to 11 follow the date in the key and hold the line number.
        e.push_back(r.substr(8, 4));
      }
      return e;
    };
    EXPECT_EQ(entries(kMn100), c.left100) << c.what;
    EXPECT_EQ(entries(kMn200), c.left200) << c.what;
    EXPECT_EQ(entries(kMn300), c.left300) << c.what;
  }
}

TEST_F(ReversalSteps, MovementHeldElsewhereIsNamedAndTheNextSlotTaken) {
  const char kMn100[] = "C:\\QV\\DTA\\MN000100.DTA";
  const char kMn200[] = "C:\\QV\\DTA\\MN000200.DTA";
  home_.Put(rec::OperationAccountDescriptor(), kAccountFile,
            {Account("000100", "FROTA URBANA"), Account("000200", "OFICINA")});
  home_.Put(rec::AccountMovementDescriptor(), kMn100, {Movement("20240310", 1, 100)});
  home_.Put(rec::AccountMovementDescriptor(), kMn200,
            {Movement("20240310", 1, 100), Movement("20240310", 2, 100)});
  RecordFile holder(rec::AccountMovementDescriptor());
  holder.set_path(kMn100);
  ASSERT_TRUE(holder.Open(OpenMode::kUpdate).ok());
  // The key is the date and the line number, twelve characters without a separator; it must be in
  // the record buffer before the keyed read.
  std::memcpy(holder.record(), "202403100001", 12);
  ASSERT_TRUE(holder.ReadKey(/*lock=*/true).ok());
  RecordFile accounts(rec::OperationAccountDescriptor());
  accounts.set_path(kAccountFile);
  RecordFile movements(rec::AccountMovementDescriptor());
  const std::string posting = PostingWithSlots("000100", "000200", "000000");
  const qv::posting::DeletedMovements out =
      qv::posting::DeletePostingMovements(accounts, movements, kRoot, posting.data(), {3, 1});
  // The lock is given up before the files are read back for the checks.
  holder.Close();
  EXPECT_EQ(out.deleted, 1);
  EXPECT_EQ(out.not_deleted, std::vector<std::string>{"000100"});
  EXPECT_EQ(home_.Records(rec::AccountMovementDescriptor(), kMn100).size(), 1u);
  EXPECT_EQ(home_.Records(rec::AccountMovementDescriptor(), kMn200),
            std::vector<std::string>{Movement("20240310", 1, 100)});
}

// The day's output is a whole number while the quantity has four decimals, and the fraction of the
// difference is dropped: 140 less 40,5 is 99,5 and leaves 99, and 12 less 2,5 leaves 9. An exact
// 12 less 12 may reach zero, but 30 less 50 would fall below it, so that day is left as it was.
TEST_F(ReversalSteps, TankOutputTakenBackInWholeUnits) {
  const struct {
    int output;
    long long quantity;  // 4 decimals
    qv::posting::TankUndoResult result;
    int after;
  } cases[] = {{140, 405000, qv::posting::TankUndoResult::kUndone, 99},
               {12, 25000, qv::posting::TankUndoResult::kUndone, 9},
               {12, 120000, qv::posting::TankUndoResult::kUndone, 0},
               {30, 500000, qv::posting::TankUndoResult::kUnchanged, 30}};
  for (const auto& c : cases) {
    std::string day = TankDay();
    day.replace(rec::tank::kOutputTotal, 8, Digits(c.output, 8));
    home_.Put(rec::TankReadingDescriptor(), kTankFile, {day});
    RecordFile f(rec::TankReadingDescriptor());
    f.set_path(kTankFile);
    EXPECT_EQ(qv::posting::UndoTankOutput(f, Pad("DIESEL-S10", 20), '2', "20240315",
                                          Wide(c.quantity))
                  .result,
              c.result)
        << c.output << " " << c.quantity;
    // Only the output field is altered in the expected day, so a change to another field of the
    // reading fails too.
    day.replace(rec::tank::kOutputTotal, 8, Digits(c.after, 8));
    EXPECT_EQ(home_.Records(rec::TankReadingDescriptor(), kTankFile)[0], day);
  }
  // The file still holds the day of the last case. With '3' in place of '2' no reading matches,
  // which is told apart from a reading left unchanged.
  RecordFile f(rec::TankReadingDescriptor());
  f.set_path(kTankFile);
  EXPECT_EQ(qv::posting::UndoTankOutput(f, Pad("DIESEL-S10", 20), '3', "20240315", Wide(1))
                .result,
            qv::posting::TankUndoResult::kNoReading);
}

// The first 39 characters are the key: plate 9, code 20, date 8, sequence 2. Type and garage stand
// at 40 and 41, and the quantity takes ten digits from 70 with four decimals, so 15000 means
// 1,5000.
std::string Posting(std::string_view plate, std::string_view code, std::string_view date, int seq,
                    char type, long long quantity, char garage = '2') {
  std::string p(rec::kPostingRecordLength, '0');
  p.replace(0, 39, Pad(plate, 9) + Pad(code, 20) + std::string(date) + Digits(seq, 2));
  p[40] = type;
  p[41] = garage;
  p.replace(70, 10, Digits(quantity, 10));
  return p;
}

// The description ends at its first run of three blanks: "A  B   C" keeps the double blank and
// loses the C, and an empty one leaves just the blank before the date. The quantity is set
// right-aligned in twelve columns with a point for thousands, which 999.999,9999 fills exactly.
TEST(CandidateText, DescriptionCutDateSequenceQuantityGarage) {
  const struct {
    std::string description;
    long long quantity;
    char garage;
    std::string want;
  } cases[] = {
      {Pad("TROCA DE OLEO", 50), 15000, '2', "TROCA DE OLEO 10/03/2024 S01       1,5000 G2"},
      {Pad("A  B   C", 50), 12345000, '0', "A  B 10/03/2024 S01   1.234,5000 G0"},
      {std::string(50, 'X'), 0, '6', std::string(50, 'X') + " 10/03/2024 S01       0,0000 G6"},
      {Pad("", 50), 9999999999LL, '1', " 10/03/2024 S01 999.999,9999 G1"},
      // three blanks starting at position 49 are past the cut's reach
      {std::string(48, 'Y') + "  ", 10000, '2', std::string(48, 'Y') + "   10/03/2024 S01       1,0000 G2"},
  };
  for (const auto& c : cases) {
    const std::string p = Posting("ABC1234", "S", "20240310", 1, '2', c.quantity, c.garage);
    // The text comes back blank-filled to 90, the width it has in the work file. The longest case,
    // with 50 letters of description, needs 81.
    EXPECT_EQ(qv::posting::CandidateText(c.description, p.data()), Pad(c.want, 90));
  }
}

// Selection goes by the full nine-character plate, the type and, unless it is blank, the code.
// ABC12345 is there to show that a plate which merely begins like the wanted one does not match.
TEST_F(ReversalSteps, CandidatesOfOneCodeOrAllAndTheCap) {
  std::vector<std::string> postings = {
      Posting("ABC1234", "FREIO", "20240301", 1, '2', 20000),
      Posting("ABC1234", "FREIO", "20240301", 2, '2', 15000),
      Posting("ABC1234", "FREIO", "20240302", 1, '1', 10000),  // a part: not a service
      Posting("ABC1234", "MOTOR", "20240305", 1, '2', 30000),
      Posting("ABC12345", "FREIO", "20240301", 1, '2', 10000),  // another vehicle
      Posting("XYZ9999", "FREIO", "20240301", 1, '2', 10000),
  };
  home_.Put(rec::PostingFileDescriptor(), kPostingFile, postings);
  RecordFile p(rec::PostingFileDescriptor());
  p.set_path(kPostingFile);
  RecordFile work(rec::ReversalCandidateDescriptor());
  work.set_path(kWorkFile);
  // Reads the work file back as "key|text" with the text's trailing blanks removed. It also checks
  // the mark at offset 120, which must be '0' so that a new list starts with nothing chosen.
  auto keys = [&] {
    std::vector<std::string> k;
    for (const std::string& r : home_.Records(rec::ReversalCandidateDescriptor(), kWorkFile)) {
      EXPECT_EQ(r[120], '0');
      k.push_back(r.substr(0, 30) + "|" + r.substr(30, 90).substr(0, r.substr(30, 90).find_last_not_of(' ') + 1));
    }
    return k;
  };
  const std::string plate = Pad("ABC1234", 9), blank20 = Pad("", 20), blank50 = Pad("", 50);
  const std::string freio = Pad("FREIO", 20), pads = Pad("TROCA DE PASTILHAS", 50);
  qv::posting::CandidateSelection one{plate, freio, pads, '2'};
  EXPECT_EQ(qv::posting::BuildReversalCandidates(p, work, one).written, 2);
  EXPECT_THAT(keys(), ::testing::ElementsAre(
                          Pad("FREIO", 20) + "2024030101|TROCA DE PASTILHAS 01/03/2024 S01       2,0000 G2",
                          Pad("FREIO", 20) + "2024030102|TROCA DE PASTILHAS 01/03/2024 S02       1,5000 G2"));
  // A blank code takes in every code of the vehicle, here two FREIO and one MOTOR. The blank
  // description is used as given, so these texts begin with the blank before the date.
  qv::posting::CandidateSelection all{plate, blank20, blank50, '2'};
  // The same work file is built again, and the exact list below shows that nothing of the earlier
  // selection stays in it.
  EXPECT_EQ(qv::posting::BuildReversalCandidates(p, work, all).written, 3);
  EXPECT_THAT(keys(), ::testing::ElementsAre(
                          Pad("FREIO", 20) + "2024030101| 01/03/2024 S01       2,0000 G2",
                          Pad("FREIO", 20) + "2024030102| 01/03/2024 S02       1,5000 G2",
                          Pad("MOTOR", 20) + "2024030501| 05/03/2024 S01       3,0000 G2"));
  qv::posting::CandidateSelection parts{plate, blank20, blank50, '1'};
  EXPECT_EQ(qv::posting::BuildReversalCandidates(p, work, parts).written, 1);

  // 501 postings of one part: the first 500 in key order.
  postings.clear();
  // The sequence has two digits, so the postings are spread over days: five days of 98 make 490,
  // and the sixth adds 11 to reach 501. They are generated in key order, which lets an index stand
  // for a position in the file.
  for (int d = 1; d <= 6; ++d) {
    for (int s = 1; s <= 98 && postings.size() < 501; ++s) {
      postings.push_back(Posting("ABC1234", "FILTRO-1", "2024030" + std::to_string(d), s, '1', 10000));
    }
  }
  home_.Put(rec::PostingFileDescriptor(), kPostingFile, postings);
  const std::string filtro = Pad("FILTRO-1", 20), filtro_name = Pad("FILTRO DE OLEO", 50);
  qv::posting::CandidateSelection filter{plate, filtro, filtro_name, '1'};
  EXPECT_EQ(qv::posting::BuildReversalCandidates(p, work, filter).written, 500);
  const auto listed = home_.Records(rec::ReversalCandidateDescriptor(), kWorkFile);
  ASSERT_EQ(listed.size(), 500u);
  // Index 499 is sequence 10 of 6 March. Sequence 11, the last in key order, is the one the cap
  // leaves out.
  EXPECT_EQ(listed.back().substr(0, 30), postings[499].substr(9, 30));
}

// The loop over the work file: an unmarked candidate is kept, a marked one
// whose posting is gone is passed over without a word, one whose posting is
// held elsewhere is named, the others are undone in key order.
TEST_F(ReversalSteps, MarkedCandidatesInKeyOrder) {
  const std::string a = Posting("ABC1234", "FREIO", "20240301", 1, '2', 10000);
  const std::string b = Posting("ABC1234", "FREIO", "20240301", 2, '2', 10000);
  const std::string c = Posting("ABC1234", "MOTOR", "20240305", 1, '2', 10000);
  home_.Put(rec::PostingFileDescriptor(), kPostingFile, {a, b, c});
  auto candidate = [](const std::string& p, char mark) {
    // A candidate is the posting's key without the plate (30), the text (90) and the mark. As the
    // plate is not in it, the loop below is given the plate separately to find the posting.
    return p.substr(9, 30) + Pad("TEXTO", 90) + mark;
  };
  const std::string gone = Posting("ABC1234", "FREIO", "20240228", 1, '2', 10000);
  home_.Put(rec::ReversalCandidateDescriptor(), kWorkFile,
            {candidate(gone, '1'), candidate(a, '0'), candidate(b, ' '), candidate(c, 'X')});
  RecordFile holder(rec::PostingFileDescriptor());
  holder.set_path(kPostingFile);
  ASSERT_TRUE(holder.Open(OpenMode::kUpdate).ok());
  // The whole posting is loaded, but it serves only to supply the key for the locking read.
  holder.SetRecord(c);
  ASSERT_TRUE(holder.ReadKey(/*lock=*/true).ok());

  RecordFile postings(rec::PostingFileDescriptor());
  postings.set_path(kPostingFile);
  // The caller opens both files before the loop: the postings for update, because the callback
  // deletes from them, and the work file for input only.
  ASSERT_TRUE(postings.Open(OpenMode::kUpdate).ok());
  RecordFile work(rec::ReversalCandidateDescriptor());
  work.set_path(kWorkFile);
  ASSERT_TRUE(work.Open(OpenMode::kInput).ok());
  qv::posting::ReversalNotes notes;
  std::vector<std::string> undone;
  qv::posting::ForEachMarkedPosting(work, postings, Pad("ABC1234", 9), notes,
                                    [&](const char*, const char* posting) {
                                      undone.push_back(std::string(posting, 39));
                                      // The deletion goes through the same handle with which the
                                      // loop reads the postings, so the loop must go on correctly
                                      // after its current record has gone.
                                      EXPECT_TRUE(qv::posting::DeleteReversedPosting(
                                          postings, posting, notes));
                                      return true;
                                    });
  work.Close();
  postings.Close();
  holder.Close();
  EXPECT_EQ(undone, std::vector<std::string>{b.substr(0, 39)});
  // The held posting is named by code, date and sequence. The one from 28 February that no longer
  // exists must not appear here.
  EXPECT_EQ(notes.Messages(),
            std::vector<std::string>{"Lançamentos não estornados: MOTOR 05/03/2024 S01"});
  // Of the three postings only b is gone: a was not marked, and c was locked.
  EXPECT_EQ(home_.Records(rec::PostingFileDescriptor(), kPostingFile),
            (std::vector<std::string>{a, c}));
}

}  // namespace
