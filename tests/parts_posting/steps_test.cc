// The posting steps on small files: the day sequence, the entry numbers with
// a gap, a duplicate key taken meanwhile and a full date, the movements of
// the filled slots and where they stop, the month record on file (and kept
// open from its check to its step), the tank output, the link through a
// similar item and the latest other posting.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/dialog/dialog.h"
#include "common/posting/day_sequence.h"
#include "common/posting/monthly_totals.h"
#include "common/posting/movements.h"
#include "common/posting/posting_item.h"
#include "common/posting/posting_vehicle.h"
#include "common/posting/previous_posting.h"
#include "common/posting/tank.h"
#include "common/records/account_movement_record.h"
#include "common/records/item_record.h"
#include "common/records/posting_record.h"
#include "common/records/tank_reading_record.h"
#include "common/records/vehicle_record.h"
#include "common/records/vehicle_monthly_totals_record.h"
#include "tests/parts_posting/posting_home.h"

namespace {

namespace rec = qv::records;
using qv::rf::OpenMode;
using qv::rf::RecordFile;
using qv::sys::Wide;
using qv::testing::Digits;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace qvman08::testing;

// The last six digits of the name are the account code a slot carries, so slot code 000100 writes
// to this file and 000300 to the next one.
constexpr char kMn100[] = "C:\\QV\\DTA\\MN000100.DTA";
constexpr char kMn300[] = "C:\\QV\\DTA\\MN000300.DTA";
// The drive is padded with blanks, as a fixed-width field would hold it. The movement step must
// drop the blanks when it builds a path, since the lines are later read back from kMn100.
constexpr char kRoot[] = "C:                                                ";

// Builds a whole posting record by laying a new key over the PreviousFuelling record, so postings
// made here differ in their first 39 bytes alone. Tests can therefore compare complete records to
// see whether one was touched.
std::string PostingOf(std::string_view item, std::string_view date, int seq,
                      std::string_view plate = "ABC1234") {
  std::string p = PreviousFuelling();
  // The key is plate 9, item 20, date 8 and sequence 2, which makes 39. The date must come as
  // exactly eight characters: a shorter or longer one would change the record's length and shift
  // every field after it.
  p.replace(0, 39, Pad(plate, 9) + Pad(item, 20) + std::string(date) + Digits(seq, 2));
  return p;
}

// The test framework builds a new fixture object for each test, so every test gets its own
// PostingHome and must put the files it needs.
class PostingSteps : public ::testing::Test {
 protected:
  PostingHome home_;
};

// The next sequence is one above the highest for the same vehicle, item and date, not a count:
// FILTRO-1 has a single posting, numbered 7, and gets 8. The DIESEL-S10 posting numbered 9 belongs
// to another plate, so that item gets 3 and not 10.
TEST_F(PostingSteps, DaySequence) {
  std::vector<std::string> postings = {PostingOf("DIESEL-S10", "20240314", 5),
                                       PostingOf("DIESEL-S10", "20240315", 1),
                                       PostingOf("DIESEL-S10", "20240315", 2),
                                       PostingOf("FILTRO-1", "20240315", 7),
                                       PostingOf("DIESEL-S10", "20240315", 9, "XYZ9999")};
  // Fills one key's day from 1 to 98, so that the next number is 99, the largest the two-digit
  // sequence can hold.
  for (int s = 1; s <= 98; ++s) postings.push_back(PostingOf("FULL", "20240315", s));
  home_.Put(rec::PostingFileDescriptor(), kPostingFile, postings);
  RecordFile f(rec::PostingFileDescriptor());
  f.set_path(kPostingFile);
  // NextDaySequence works on a file its caller has already opened. All cases share this one
  // handle, so a search must not depend on where the previous one left the file.
  ASSERT_TRUE(f.Open(OpenMode::kInput).ok());
  const struct {
    const char* item;
    const char* date;
    int next;
  } cases[] = {{"DIESEL-S10", "20240315", 3},  // other days, items, vehicles do not count
               {"DIESEL-S10", "20240316", 1},
               {"FILTRO-1", "20240315", 8},
               {"FULL", "20240315", 99}};      // the run refuses above 98
  for (const auto& c : cases) {
    const qv::posting::DaySequence seq =
        qv::posting::NextDaySequence(f, Pad("ABC1234", 9), Pad(c.item, 20), c.date);
    EXPECT_FALSE(seq.failed);
    EXPECT_EQ(seq.next, c.next) << c.item << " " << c.date;
  }
}

TEST_F(PostingSteps, EntryNumbersWithAGapADuplicateAndAFullDate) {
  // The third argument of Movement tells lines with the same date and entry apart: 1 for those on
  // file at the start, 2 for the other workstation's and 3 for the ones this test appends.
  home_.Put(rec::AccountMovementDescriptor(), kMn100,
            {Movement("20240314", 9, 1), Movement("20240315", 1, 1), Movement("20240315", 2, 1),
             Movement("20240315", 7, 1), Movement("20240316", 9999, 1)});
  RecordFile f(rec::AccountMovementDescriptor());
  f.set_path(kMn100);
  ASSERT_TRUE(f.Open(OpenMode::kUpdate).ok());
  // Entries 1, 2 and 7 give 8: the gap at 3 to 6 is not filled. Asking for a number reserves
  // nothing, which is why AppendMovement has to cope with a key taken in the meantime.
  EXPECT_EQ(qv::posting::NextEntryNumber(f, "20240315").number, 8);  // after the highest
  EXPECT_EQ(qv::posting::NextEntryNumber(f, "20240317").number, 1);
  // The highest entry of this date is 9999, the last that four digits can hold, so the answer is
  // the full flag and not a number.
  EXPECT_TRUE(qv::posting::NextEntryNumber(f, "20240316").full);

  // Another workstation writes 0008 between the numbering and the write: the
  // line goes in as 0009.
  auto take = [](int entry) {
    // The hook receives the entry number about to be used. It acts on 8 alone: when the line is
    // tried again as 9, a second write of 0008 would be a duplicate and fail the assertion below.
    if (entry != 8) return;
    RecordFile other(rec::AccountMovementDescriptor());
    other.set_path(kMn100);
    other.Open(OpenMode::kUpdate);
    other.SetRecord(Movement("20240315", 8, 2));
    ASSERT_TRUE(other.Write().ok());
    other.Close();
  };
  // The entry is left at 0 because AppendMovement puts the number into the record itself. The line
  // read back at the end carries 0009 where this one has 0000.
  f.SetRecord(Movement("20240315", 0, 3));
  qv::posting::AppendOutcome out = qv::posting::AppendMovement(f, 20, take);
  EXPECT_TRUE(out.written);
  EXPECT_EQ(out.entry, 9);

  // A full date is never written, nor wrapped to 0000.
  f.SetRecord(Movement("20240316", 0, 3));
  out = qv::posting::AppendMovement(f);
  EXPECT_FALSE(out.written);
  EXPECT_TRUE(out.full);
  f.Close();
  const auto lines = home_.Records(rec::AccountMovementDescriptor(), kMn100);
  // Five lines put at the start, one from the other workstation and one appended here; the refused
  // line for the full date adds none. Records come back in key order, so entries 8 and 9 stand
  // after 1, 2 and 7 and before the next date.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[4], Movement("20240315", 8, 2));
  EXPECT_EQ(lines[5], Movement("20240315", 9, 3));
}

// Builds a posting whose three slots take their six-digit codes from one 18-character string. The
// shares are in tenths of a percent, 50.0, 30.0 and 20.0, and add up to 1000.
qv::posting::PostingMovements Slots(const char* codes) {
  qv::posting::PostingMovements m;
  m.slot_codes = codes;
  m.shares[0] = 500;
  m.shares[1] = 300;
  m.shares[2] = 200;
  // Both factors carry four decimals: 2.5000 and 10.0000, a full value of 25.00 before the shares.
  m.factor1 = Wide(25000);
  m.factor2 = Wide(100000);
  m.plate9 = "ABC1234  ";
  m.code20 = "FILTRO-1            ";
  m.date8 = "20240315";
  m.history = "LANCAMENTO PECAS/INSUMOS";
  return m;
}

TEST_F(PostingSteps, MovementsOfTheFilledSlotsAndWhereTheyStop) {
  // This date is already full in MN000300, so a slot that reaches that file must stop there.
  // MN000100 is not put, and the first case starts it at entry 0001.
  home_.Put(rec::AccountMovementDescriptor(), kMn300, {Movement("20240315", 9999, 1)});
  const struct {
    // A zero code ends the run without an error, even with filled slots behind it. In 000100,
    // 000000, 000300 the third slot would hit the full date, yet stopped is 0; in 000000, 000100,
    // 000100 nothing is written.
    const char* codes;
    int written;
    int stopped;
    // What the posting keeps of its movements: three codes of 6, then a date of 8 and an entry of
    // 4 for each slot, 18 + 3 x 12 = 54. Slots that were not written stay zero, including the code
    // of the slot that stopped.
    const char* fields;
  } cases[] = {
      {"000100000000000300", 1, 0,
       "000100000000000000202403150001000000000000000000000000"},
      {"000000000100000100", 0, 0,
       "000000000000000000000000000000000000000000000000000000"},
      // Slot 2's date is full: slot 1 stays recorded, slot 3 is not tried.
      {"000100000300000100", 1, 2,
       "000100000000000000202403150002000000000000000000000000"},
      // A code that is not six digits names no file.
      {"0001A0000100000100", 0, 1,
       "000000000000000000000000000000000000000000000000000000"},
  };
  // No path is set here: the step moves this one handle from file to file as the slot codes
  // require. The cases run in order on the same files, so the third case gets entry 0002 after the
  // first took 0001.
  RecordFile f(rec::AccountMovementDescriptor());
  for (const auto& c : cases) {
    const qv::posting::MovementsOutcome out =
        qv::posting::WritePostingMovements(f, kRoot, Slots(c.codes));
    EXPECT_EQ(out.written, c.written) << c.codes;
    EXPECT_EQ(out.stopped_slot, c.stopped) << c.codes;
    EXPECT_EQ(std::string(out.fields, 54), c.fields) << c.codes;
    if (c.stopped != 0) {
      // A search from the right limited to position 0 can match at the start alone, so this checks
      // the prefix and leaves the rest of the message free.
      EXPECT_EQ(out.message.rfind("Movimento da operação ", 0), 0u);
    }
  }
  // One line from the first case and one from the third. The line written before slot 2 stopped is
  // not taken back.
  EXPECT_THAT(home_.Records(rec::AccountMovementDescriptor(), kMn100), testing::SizeIs(2));
  // The malformed code must be refused before a file is created under its name.
  EXPECT_FALSE(home_.Exists("C/QV/DTA/MN0001A0.DTA"));
  // 2.5 x 10 x 50.0 %.
  EXPECT_EQ(home_.Records(rec::AccountMovementDescriptor(), kMn100)[0].substr(12, 11),
            Digits(1250, 11));
}

TEST_F(PostingSteps, TankOutputInWholeUnits) {
  // One tank and one day. The loop adds to this same record, so each expected total includes the
  // outputs before it and the order of the steps matters.
  home_.Put(rec::TankReadingDescriptor(), kTankFile, {TankDay()});
  RecordFile f(rec::TankReadingDescriptor());
  f.set_path(kTankFile);
  const std::string code = Pad("DIESEL-S10", 20);
  // Quantities have four decimals and each is cut to whole units before it is added: 40.5 adds 40,
  // 0.75 adds nothing, 160 makes 200 and 1.5 makes 201. Adding first and cutting afterwards would
  // already give 41 at the second step.
  const struct {
    long long quantity;
    long long total;
    bool over;
  } steps[] = {{405000, 40, false}, {7500, 40, false}, {1600000, 200, false},
               {15000, 201, true}};
  for (const auto& s : steps) {
    const qv::posting::TankOutputOutcome out =
        qv::posting::AddTankOutput(f, code, '2', "20240315", Wide(s.quantity));
    // Going over the meter is a warning and not a refusal: the last step reports over_meter and
    // still returns kAdded with the total raised to 201.
    ASSERT_EQ(out.result, qv::posting::TankOutputResult::kAdded);
    EXPECT_EQ(out.over_meter, s.over) << s.quantity;
    EXPECT_EQ(home_.Records(rec::TankReadingDescriptor(), kTankFile)[0].substr(53, 8),
              Digits(s.total, 8));
  }
  // The same item and date with tank '3' finds no record. The step reports this as its own result
  // and does not start a reading for that tank.
  EXPECT_EQ(qv::posting::AddTankOutput(f, code, '3', "20240315", Wide(10000)).result,
            qv::posting::TankOutputResult::kNoReading);
}

TEST_F(PostingSteps, MonthRecordOnFile) {
  // 50 units at 5.50 cost 275.00, and the reading of 10500.0 stands 500.0 above the vehicle's
  // 10000.0. The same posting is added twice below to show which of the two figures grows again.
  qv::posting::MonthlyPosting p;
  p.plate9 = "ABC1234  ";
  p.date8 = "20240315";
  p.fuel_kind = '1';
  p.reading = Wide(105000);
  p.quantity = Wide(500000);
  p.unit_value = Wide(55000);
  p.vehicle_reading = Wide(100000);
  RecordFile f(rec::MonthlyTotalsDescriptor());
  f.set_path(kTotalsFile);
  // Here kAdded means that the posting could be added. The check runs the rules without storing
  // anything, so it can come before the other steps of a posting.
  EXPECT_EQ(qv::posting::CheckMonthlyTotals(f, p).result, qv::posting::MonthlyResult::kAdded);
  EXPECT_FALSE(home_.Exists("C/QV/DTA/QVMAN23.DTA"));  // the check creates nothing
  const auto keep = qv::posting::TotalsAfterCheck::kKeepOpen;
  EXPECT_EQ(qv::posting::CheckMonthlyTotals(f, p, keep).result,
            qv::posting::MonthlyResult::kAdded);
  EXPECT_FALSE(home_.Exists("C/QV/DTA/QVMAN23.DTA"));  // nor when it would keep the file
  // With no file to keep, the handle stays closed even under kKeepOpen. The next step must
  // therefore accept a closed handle as well as an open one.
  EXPECT_FALSE(f.is_open());
  EXPECT_EQ(qv::posting::AddPostingToMonthlyTotals(f, p).result,
            qv::posting::MonthlyResult::kAdded);
  // A file on hand stays open for the step, which takes it up and closes it.
  EXPECT_EQ(qv::posting::CheckMonthlyTotals(f, p, keep).result,
            qv::posting::MonthlyResult::kAdded);
  // The check leaves the file in update mode, so that the step after it can write through the same
  // handle without opening it again.
  EXPECT_EQ(f.mode(), OpenMode::kUpdate);
  EXPECT_EQ(qv::posting::AddPostingToMonthlyTotals(f, p).result,
            qv::posting::MonthlyResult::kAdded);
  EXPECT_FALSE(f.is_open());
  const auto totals = home_.Records(rec::MonthlyTotalsDescriptor(), kTotalsFile);
  ASSERT_EQ(totals.size(), 1u);
  const int slot = rec::MonthSlotOffset(3);
  EXPECT_EQ(totals[0].substr(slot + 23, 11), Digits(55000, 11));  // twice 275.00
  // The first add stores the reading in the record, so the second finds a distance of zero: 5000
  // stays 5000 while the cost goes from 27500 to 55000.
  EXPECT_EQ(totals[0].substr(slot + 13, 8), Digits(5000, 8));     // the reading once
  // The March slot now holds 2024, and a date in 2023 must not overwrite it. The result is
  // kUnchanged, not an error, and the comparison below covers the complete file.
  p.date8 = "20230301";
  EXPECT_EQ(qv::posting::AddPostingToMonthlyTotals(f, p).result,
            qv::posting::MonthlyResult::kUnchanged);
  EXPECT_EQ(home_.Records(rec::MonthlyTotalsDescriptor(), kTotalsFile), totals);
}

// A part links to the latest posting of its similar group, here another
// item's; a fuel never looks at its group, only at its own postings.
TEST_F(PostingSteps, LinkThroughASimilarItem) {
  // A copy of the filter under another code keeps its group field, which makes the two items
  // similar. The two fuels are put in one group in the same way, through the ten bytes at 20.
  std::string other = Filter();
  other.replace(0, 20, Pad("FILTRO-2", 20));
  std::string fuel2 = Diesel();
  fuel2.replace(0, 20, Pad("DIESEL-S500", 20));
  fuel2.replace(20, 10, Pad("COMBUST", 10));
  std::string fuel1 = Diesel();
  fuel1.replace(20, 10, Pad("COMBUST", 10));
  home_.Put(rec::ItemFileDescriptor(), kItemFile, {fuel1, Filter(), other, fuel2});
  const std::string own = PostingOf("FILTRO-1", "20240301", 1);
  const std::string group = PostingOf("FILTRO-2", "20240310", 2);
  // Later than the group's posting of 10 March but on another vehicle, so it would be linked if
  // the search through the group lost sight of the plate.
  const std::string elsewhere = PostingOf("FILTRO-2", "20240312", 1, "XYZ9999");
  const std::string fuel = PostingOf("DIESEL-S500", "20240314", 1);
  const std::string fuel_group = PostingOf("DIESEL-S10", "20240314", 2);
  const std::string fresh = PostingOf("FILTRO-1", "20240315", 1);
  home_.Put(rec::PostingFileDescriptor(), kPostingFile,
            {own, group, elsewhere, fuel, fuel_group, fresh});

  RecordFile postings(rec::PostingFileDescriptor());
  postings.set_path(kPostingFile);
  RecordFile items(rec::ItemFileDescriptor());
  items.set_path(kItemFile);
  // Linking gets the postings open for update, whereas the search alone, tested further down, runs
  // on a file opened for input.
  ASSERT_TRUE(postings.Open(OpenMode::kUpdate).ok());
  ASSERT_TRUE(items.Open(OpenMode::kInput).ok());
  std::string vehicle = Vehicle();
  qv::posting::NewPosting p;
  // This substr is a view into fresh and not a copy, so fresh has to live for as long as the view
  // is used.
  p.key39 = std::string_view(fresh).substr(0, 39);
  p.similar10 = "FILTROS   ";
  p.reading = Wide(110000);
  p.quantity = Wide(10000);
  qv::posting::LinkOutcome out = qv::posting::LinkPreviousPosting(postings, items, p, vehicle.data());
  EXPECT_EQ(out.result, qv::posting::LinkResult::kLinked);
  EXPECT_EQ(std::string(out.previous_key, 39), group.substr(0, 39));
  EXPECT_EQ(vehicle, Vehicle());  // a part changes no vehicle figure

  // The fuel DIESEL-S500: its own posting, not DIESEL-S10's later one of
  // the same group.
  const std::string fuel_fresh = PostingOf("DIESEL-S500", "20240315", 1);
  // The same NewPosting is used again with a new key, the fuel flag and the other group; its
  // reading and quantity carry over from the part.
  p.key39 = std::string_view(fuel_fresh).substr(0, 39);
  p.fuel = true;
  p.similar10 = "COMBUST   ";
  out = qv::posting::LinkPreviousPosting(postings, items, p, vehicle.data());
  // Both fuel postings are dated 14 March, and DIESEL-S10 has sequence 2 against 1. A search that
  // looked at the group would pick that one.
  EXPECT_EQ(std::string(out.previous_key, 39), fuel.substr(0, 39));
  postings.Close();
  items.Close();
  const auto after = home_.Records(rec::PostingFileDescriptor(), kPostingFile);
  // FILTRO-1's own earlier posting is not the latest, and stays as it was.
  EXPECT_THAT(after, testing::Contains(own));
  EXPECT_THAT(after, testing::Contains(fuel_group));
}

// The latest other posting by date, then sequence, whatever the new
// posting's own date; neighbouring codes and vehicles never count, and on a
// tie the item's own posting wins over its group's.
TEST_F(PostingSteps, LatestOtherPostingWhateverTheNewDate) {
  std::string other = Filter();
  other.replace(0, 20, Pad("FILTRO-2", 20));
  home_.Put(rec::ItemFileDescriptor(), kItemFile, {Filter(), other});
  // All dated 20 March, later than any posting in the cases, so a search that ran past its key
  // range would return one of them. FILTRO-1A shares the item's beginning, and the two plates
  // stand directly before and after ABC1234.
  const std::vector<std::string> neighbours = {
      PostingOf("DIESEL-S10", "20240320", 1), PostingOf("FILTRO-1A", "20240320", 1),
      PostingOf("FILTRO-1", "20240320", 1, "ABC1233"),
      PostingOf("FILTRO-1", "20240320", 1, "ABC1235")};
  // Postings as item code (1 own, 2 the group's) + date + sequence; the new
  // one is the first.
  const struct {
    std::vector<std::string> postings;
    const char* latest;  // the same form, or "" for none
  } cases[] = {
      {{"12024031501", "12024030101", "12024031001", "12024031002"}, "12024031002"},
      {{"12024030501", "12024030101", "12024031002"}, "12024031002"},  // back-dated
      {{"12024031501"}, ""},
      {{"12024031501", "12024030101", "22024031201"}, "22024031201"},
      {{"12024031501", "12024031201", "22024031201"}, "12024031201"},  // a tie
      {{"12024031501", "22024031401", "22024031601"}, "22024031601"},
  };
  const auto posting = [](const std::string& k) {
    // For example 22024031201 is FILTRO-2 on 20240312 with sequence 1: one character for the item,
    // eight for the date and the rest for the sequence.
    return PostingOf(k[0] == '1' ? "FILTRO-1" : "FILTRO-2", k.substr(1, 8), std::stoi(k.substr(9)));
  };
  for (const auto& c : cases) {
    std::vector<std::string> postings = neighbours;
    for (const std::string& k : c.postings) postings.push_back(posting(k));
    // Each case needs the file replaced and not extended: the third expects no other posting at
    // all and would otherwise find those of the cases before it.
    home_.Put(rec::PostingFileDescriptor(), kPostingFile, postings);
    RecordFile f(rec::PostingFileDescriptor());
    f.set_path(kPostingFile);
    RecordFile items(rec::ItemFileDescriptor());
    items.set_path(kItemFile);
    ASSERT_TRUE(f.Open(OpenMode::kInput).ok());
    ASSERT_TRUE(items.Open(OpenMode::kInput).ok());
    // Left unset, and so read further down only when the result is kLinked.
    char found[39];
    qv::rf::Status failure;
    const qv::posting::LinkResult r = qv::posting::FindLatestOtherPosting(
        f, items, posting(c.postings[0]).substr(0, 39), "FILTROS   ", found, &failure);
    f.Close();
    items.Close();
    // Tests the first character, because comparing the pointer with "" would compare addresses and
    // not text.
    if (*c.latest == '\0') {
      EXPECT_EQ(r, qv::posting::LinkResult::kNone) << c.postings[0];
    } else {
      ASSERT_EQ(r, qv::posting::LinkResult::kLinked) << c.latest;
      EXPECT_EQ(std::string(found, 39), posting(c.latest).substr(0, 39));
    }
  }
}


// The vehicle and item steps with the screens' dialogue: the empty-list
// ending as each caller asks, and the repairs made on the copy only.
class PostingScreenSteps : public PostingSteps {
 protected:
  // The script has to be in place before the dialogue starts. A failed assertion here leaves this
  // function only, and the test that called it goes on.
  void Start(const std::string& script) {
    home_.UseScript(script);
    ASSERT_TRUE(dialog_.StartDialog());
  }
  // The screen's data area, shared between the test and the dialogue: tests write the typed fields
  // into it and read back what the steps put there. They fill it after Start. It is declared
  // before dialog_, which holds a pointer to it and is destroyed first.
  char data_[10464];
  qv::dialog::Dialog dialog_{{"C:\\QV\\PRG\\QVMAN08", 108, 'S', 'Z', 0, 2, 100}, data_, 10464};
};

TEST_F(PostingScreenSteps, EmptyListEndsAsTheCallerAsks) {
  home_.Put(rec::VehicleFileDescriptor(), kVehicleFile, {Vehicle()});
  Start("expect DESABILITAR\n  check QTDE_LISTA 000\n  action 0\n");
  RecordFile vehicles(rec::VehicleFileDescriptor());
  vehicles.set_path(kVehicleFile);
  // No plate on file matches this text, so both look-ups below end with an empty list.
  std::memcpy(data_ + qv::posting::kVehicleSearchText, "XYZ                 ", 20);
  qv::posting::VehicleStepPlaces places;
  EXPECT_EQ(qv::posting::LookUpVehicleList(vehicles, dialog_, places), 0);
  EXPECT_EQ(dialog_.action(), '0');
  // With this ending the step sets action 'D' itself, without showing the screen. The script has
  // one exchange, already used by the first look-up.
  places.empty_ending = qv::posting::EmptyListEnding::kActionBack;
  EXPECT_EQ(qv::posting::LookUpVehicleList(vehicles, dialog_, places), 0);
  EXPECT_EQ(dialog_.action(), 'D');
  // The first call ("-"), then the one "DESABILITAR": none for the second.
  EXPECT_THAT(home_.Procedures("QVMAN08"), ElementsAre("-", "DESABILITAR"));
}

TEST_F(PostingScreenSteps, ReadsRepairTheCopyOnly) {
  // Three kinds of bad content: blanks in a number, a letter in a flag, and letters in a field the
  // repair leaves alone. The last shows that the repair covers chosen fields and not the whole
  // record.
  std::string v = Vehicle();
  v.replace(333, 6, "      ");
  v.replace(537, 1, "X");
  v.replace(416, 8, "ABCDEFGH");  // not among the repaired fields
  std::string item = Diesel();
  item.replace(635, 1, " ");
  home_.Put(rec::VehicleFileDescriptor(), kVehicleFile, {v});
  home_.Put(rec::ItemFileDescriptor(), kItemFile, {item});
  Start("");
  RecordFile vehicles(rec::VehicleFileDescriptor());
  vehicles.set_path(kVehicleFile);
  RecordFile items(rec::ItemFileDescriptor());
  items.set_path(kItemFile);
  char vehicle[542], copy[655];
  qv::posting::VehicleStepPlaces places;
  // Typed in lower case with a hyphen. The read turns it into the stored form, closes the gap,
  // pads it to nine and writes it back to the screen's field.
  std::memcpy(data_ + places.plate_offset, "abc-1234 ", 9);
  ASSERT_TRUE(qv::posting::ReadPostingVehicle(vehicles, dialog_, places, vehicle, true));
  EXPECT_EQ(std::string(data_ + places.plate_offset, 9), "ABC1234  ");
  EXPECT_EQ(std::string(vehicle + 333, 6), "000000");
  EXPECT_EQ(vehicle[537], '0');
  EXPECT_EQ(std::string(vehicle + 416, 8), "ABCDEFGH");
  // The last argument chooses the repair. Without it the copy equals the record byte for byte, bad
  // fields included, which also shows that the repaired read before it stored nothing.
  ASSERT_TRUE(qv::posting::ReadPostingVehicle(vehicles, dialog_, places, vehicle, false));
  EXPECT_EQ(std::string(vehicle, 542), v);
  EXPECT_THAT(home_.Records(rec::VehicleFileDescriptor(), kVehicleFile), ElementsAre(v));

  std::memcpy(data_ + qv::posting::kItemCodeOffset, "DIESEL-S10          ", 20);
  ASSERT_TRUE(qv::posting::ReadPostingItem(items, dialog_, copy, true));
  EXPECT_EQ(copy[635], '0');
  ASSERT_TRUE(qv::posting::ReadPostingItem(items, dialog_, copy, false));
  EXPECT_EQ(copy[635], ' ');
}

TEST_F(PostingScreenSteps, NotOnFileLeavesTheCopyCleared) {
  home_.Put(rec::VehicleFileDescriptor(), kVehicleFile, {Vehicle()});
  home_.Put(rec::ItemFileDescriptor(), kItemFile, {Diesel()});
  Start("expect MENSAGEM\n  message \"Veículo não cadastrado\"\n"
        "expect MENSAGEM\n  message \"Peça/Insumo não cadastrada\"\n");
  RecordFile vehicles(rec::VehicleFileDescriptor());
  vehicles.set_path(kVehicleFile);
  RecordFile items(rec::ItemFileDescriptor());
  items.set_path(kItemFile);
  char vehicle[542], copy[655];
  // Filled with a character that a cleared record does not contain, so any byte the step failed to
  // clear would show in the comparison.
  std::memset(vehicle, 'x', sizeof vehicle);
  std::memset(copy, 'x', sizeof copy);
  // 10115 must be the plate position of a default VehicleStepPlaces, because the read below is
  // given {}. If that default moves, this number has to move with it.
  std::memcpy(data_ + 10115, "XYZ9     ", 9);
  std::memcpy(data_ + qv::posting::kItemCodeOffset, "NADA                ", 20);
  EXPECT_FALSE(qv::posting::ReadPostingVehicle(vehicles, dialog_, {}, vehicle, true));
  EXPECT_FALSE(qv::posting::ReadPostingItem(items, dialog_, copy, true));
  // A cleared record is not all blanks: numbers become zeros and certain text fields blanks. For
  // the vehicle the blanks are at 0 to 8 and 18 to 37.
  std::string empty_vehicle(542, '0');
  empty_vehicle.replace(0, 9, Pad("", 9));
  empty_vehicle.replace(18, 20, Pad("", 20));
  EXPECT_EQ(std::string(vehicle, 542), empty_vehicle);
  // For the item the blanks are at 0 to 19 and 30 to 79. The group field between them, at 20 to
  // 29, is cleared to zeros.
  std::string empty_item(655, '0');
  empty_item.replace(0, 20, Pad("", 20));
  empty_item.replace(30, 50, Pad("", 50));
  EXPECT_EQ(std::string(copy, 655), empty_item);
  EXPECT_THAT(home_.Failures(), IsEmpty());
}

}  // namespace
