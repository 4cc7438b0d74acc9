// VehicleFilter on one table of cases, each run over both block layouts (the
// lists form's and the chart form's), so that the two programs keep one rule.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/records/vehicle_record.h"
#include "common/vehicle_filter/vehicle_filter.h"
#include "platform/sys/text.h"

namespace {

namespace vf = qv::records::vehicle;
namespace sel = qv::common::selection;
using qv::common::SelectionPlace;

// Offsets here are 0-based positions in the record or block. The string must already reach offset
// + width bytes, because the write goes straight into its storage and cannot lengthen it.
void Put(std::string& s, int offset, std::string_view utf8, int width) {
  qv::sys::PutText(s.data() + offset, width, utf8);
}

// A vehicle that the open selection below passes: garage 2, type 2, diesel
// S10, codes 005/006/007/008/009, small-letter texts.
std::string Vehicle() {
  // The fields are filled after InitNewVehicle, so its starting values cannot overwrite them. What
  // it leaves in the other fuel flags counts too: the S10 cases below need S10 to be the one flag
  // that is on.
  std::string v(qv::records::kVehicleRecordLength, ' ');
  qv::records::InitNewVehicle(v.data());
  Put(v, vf::kPlate.offset, "ABC1234", 9);
  v[vf::kGarage.offset] = '2';
  v[vf::kVehicleType.offset] = '2';
  v[vf::kFuelDieselS10.offset] = '1';
  // Five different codes, so that a match or a mismatch shows which field a table is compared
  // with: 007 passing in table 3 can come from the model alone.
  Put(v, vf::kMechanicsCode.offset, "005", 3);
  Put(v, vf::kMakeCode.offset, "006", 3);
  Put(v, vf::kModelCode.offset, "007", 3);
  Put(v, vf::kObservation1Code.offset, "008", 3);
  Put(v, vf::kObservation2Code.offset, "009", 3);
  // Small letters on purpose: the city, paint, company and traffic office match a selection in
  // capitals only after the filter has upper-cased the record.
  Put(v, vf::kPaint.offset, "branco", 15);
  Put(v, vf::kCity.offset, "são paulo", 40);
  Put(v, vf::kCompany.offset, "frota sul", 30);
  Put(v, vf::kTrafficOffice.offset, "sp capital", 30);
  Put(v, vf::kSelectionAttribute.offset, "AB", 2);
  return v;
}

// The block as a module clears it at start, then every garage, fuel and type
// ticked: the selection that lets every vehicle through.
std::string OpenBlock(SelectionPlace place, int size) {
  // The block starts blank, so the text selections are empty and restrict nothing. The zeros at
  // the start of the tail make the five table codes "000", which also restrict nothing: the
  // vehicle with codes 005 to 009 still passes.
  std::string b(size, ' ');
  std::memset(b.data() + place.garage_flags, '1', 6);
  std::memset(b.data() + place.tail, '0', 30);
  std::memset(b.data() + place.tail + sel::kFuel, '1', 7);
  std::memset(b.data() + place.tail + sel::kTypes, '1', 5);
  return b;
}

// One row of the table. The two functions alter a passing vehicle and an open block, and rejected
// is the value VehicleFilter must return, true meaning the vehicle is left out. Block offsets are
// passed in because the two layouts place the tail and the garage flags differently; a row that
// used a fixed position would hold for one form only.
struct Case {
  const char* name;
  void (*change_vehicle)(std::string&);
  void (*change_block)(std::string& block, int tail, int garages);
  bool rejected;
};

// Fillers for rows that change just one side, so the loop can call both functions without testing
// for null.
void None(std::string&) {}
void NoBlock(std::string&, int, int) {}

// Each row starts from the passing pair, so a rejection comes from the row's own change. Table
// codes sit three bytes apart from the start of the tail: table 1 at t, table 2 at t + 3, table 3
// at t + 6, table 5 at t + 12.
const Case kCases[] = {
    {"open selection passes", None, NoBlock, false},
    {"initial selection rejects a garage vehicle", None,
     [](std::string& b, int t, int g) {
       // Garage 2 meets a '0' flag here. The 12 bytes cleared next are the 7 fuel and 5 type
       // selectors, taken as lying side by side.
       std::memset(b.data() + g, '0', 6);
       std::memset(b.data() + t + sel::kFuel, '0', 12);
     },
     true},
    {"initial selection rejects a vehicle of no garage at the fuel step",
     [](std::string& v) { v[vf::kGarage.offset] = ' '; },
     [](std::string& b, int t, int g) {
       // The same cleared block as above, but a blank garage is not held against the flags, so the
       // rejection has to come from the later selectors.
       std::memset(b.data() + g, '0', 6);
       std::memset(b.data() + t + sel::kFuel, '0', 12);
     },
     true},
    {"garage 2 excluded", None, [](std::string& b, int, int g) { b[g + 1] = '0'; }, true},
    {"garage 1 excluded leaves garage 2", None, [](std::string& b, int, int g) { b[g] = '0'; },
     false},
    {"garage blank passes whatever the flags", [](std::string& v) { v[vf::kGarage.offset] = ' '; },
     [](std::string& b, int, int g) { std::memset(b.data() + g, '0', 6); }, false},
    {"garage 0 passes", [](std::string& v) { v[vf::kGarage.offset] = '0'; },
     [](std::string& b, int, int g) { std::memset(b.data() + g, '0', 6); }, false},
    {"garage 7 passes", [](std::string& v) { v[vf::kGarage.offset] = '7'; },
     [](std::string& b, int, int g) { std::memset(b.data() + g, '0', 6); }, false},
    {"code 001 puts no restriction", None,
     [](std::string& b, int t, int) { std::memcpy(b.data() + t, "001", 3); }, false},
    {"blank code puts no restriction", None,
     [](std::string& b, int t, int) { std::memcpy(b.data() + t + 6, "   ", 3); }, false},
    {"code 002 of table 1 selects only 002", None,
     [](std::string& b, int t, int) { std::memcpy(b.data() + t, "002", 3); }, true},
    {"code of table 2 matches", None,
     [](std::string& b, int t, int) { std::memcpy(b.data() + t + 3, "006", 3); }, false},
    {"code of table 5 differs", None,
     [](std::string& b, int t, int) { std::memcpy(b.data() + t + 12, "010", 3); }, true},
    {"code of table 3 is the model's", None,
     [](std::string& b, int t, int) { std::memcpy(b.data() + t + 6, "007", 3); }, false},
    {"no fuel flag never passes", [](std::string& v) { v[vf::kFuelDieselS10.offset] = '0'; },
     NoBlock, true},
    {"blank fuel flags become 0 and reject",
     [](std::string& v) { std::memset(v.data() + vf::kFuelDieselS500.offset, ' ', 7); }, NoBlock,
     true},
    {"S10 flag pairs with the first selector", None,
     [](std::string& b, int t, int) {
       // All seven selectors are cleared before one is set, so the vehicle can pass through that
       // one alone.
       std::memset(b.data() + t + sel::kFuel, '0', 7);
       b[t + sel::kFuel + 0] = '1';
     },
     false},
    {"S10 flag does not pass on the S500 selector", None,
     [](std::string& b, int t, int) {
       // Selector 0 is S10 and selector 1 is S500, whereas the record's run of seven flags begins
       // at S500, as the blank-flags row shows. Pairing flags and selectors by plain position
       // would let this vehicle through.
       std::memset(b.data() + t + sel::kFuel, '0', 7);
       b[t + sel::kFuel + 1] = '1';
     },
     true},
    {"electric flag pairs with the seventh selector",
     [](std::string& v) {
       // S10 is switched off first; otherwise the vehicle would carry two fuels and the row would
       // not single out the electric flag.
       v[vf::kFuelDieselS10.offset] = '0';
       v[vf::kFuelElectric.offset] = '1';
     },
     [](std::string& b, int t, int) {
       std::memset(b.data() + t + sel::kFuel, '0', 7);
       b[t + sel::kFuel + 6] = '1';
     },
     false},
    {"LPG flag pairs with the fifth selector",
     [](std::string& v) {
       v[vf::kFuelDieselS10.offset] = '0';
       v[vf::kFuelLpg.offset] = '1';
     },
     [](std::string& b, int t, int) {
       // The fifth selector is index 4, counted from kFuel.
       std::memset(b.data() + t + sel::kFuel, '0', 7);
       b[t + sel::kFuel + 4] = '1';
     },
     false},
    {"type blank rejected", [](std::string& v) { v[vf::kVehicleType.offset] = ' '; }, NoBlock,
     true},
    {"type 6 rejected", [](std::string& v) { v[vf::kVehicleType.offset] = '6'; }, NoBlock, true},
    {"type not selected", None, [](std::string& b, int t, int) { b[t + sel::kTypes + 1] = '0'; },
     true},
    {"city in capitals matches small letters stored", None,
     [](std::string& b, int t, int) { Put(b, t + sel::kCity, "SÃO PAULO", 40); }, false},
    {"city in small letters matches nothing", None,
     [](std::string& b, int t, int) { Put(b, t + sel::kCity, "são paulo", 40); }, true},
    {"one paint word does not match a longer colour",
     [](std::string& v) { Put(v, vf::kPaint.offset, "branco gelo", 15); },
     [](std::string& b, int t, int) { Put(b, t + sel::kPaint, "BRANCO", 15); }, true},
    {"paint word matches the word alone", None,
     [](std::string& b, int t, int) { Put(b, t + sel::kPaint, "BRANCO", 15); }, false},
    {"company differs", None,
     [](std::string& b, int t, int) { Put(b, t + sel::kCompany, "FROTA NORTE", 30); }, true},
    {"registration office matches", None,
     [](std::string& b, int t, int) { Put(b, t + sel::kTrafficOffice, "SP CAPITAL", 30); },
     false},
    {"group in small letters does not match capitals", None,
     [](std::string& b, int t, int) { Put(b, t + sel::kGroup, "ab", 2); }, true},
    {"group as stored matches", None,
     [](std::string& b, int t, int) { Put(b, t + sel::kGroup, "AB", 2); }, false},
};

// Runs every row over both layouts. A failed row is reported with its form and name and the loop
// goes on, so one run shows all the rows that differ.
TEST(VehicleFilter, TableOfCasesOnBothForms) {
  const struct {
    const char* form;
    SelectionPlace place;
    int size;
  } forms[] = {{"lists", qv::common::kListSelection, 65855},
               {"charts", qv::common::kChartSelection, 65826}};
  for (const auto& form : forms) {
    // The selection tail must end exactly at the block's end. This ties the literal sizes to the
    // layout before anything is written: with 65855 and 65826 bytes, the lists tail begins 29
    // bytes after the charts one.
    ASSERT_EQ(form.place.tail + qv::common::kSelectionTailLength, form.size);
    for (const Case& c : kCases) {
      // Vehicle and block are rebuilt for each row because the filter rewrites the record it is
      // given, and a changed record would spoil the next row.
      std::string v = Vehicle();
      std::string b = OpenBlock(form.place, form.size);
      c.change_vehicle(v);
      c.change_block(b, form.place.tail, form.place.garage_flags);
      // Copied after the row's own change, so the later comparison sees only what the filter
      // itself writes.
      const std::string before = b;
      EXPECT_EQ(qv::common::VehicleFilter(v.data(), b.data(), form.place), c.rejected)
          << form.form << ": " << c.name;
      EXPECT_EQ(b, before) << "the block is never changed: " << c.name;
    }
  }
}

// The filter leaves its changes in the record: the lists' export prints the
// upper-cased texts, and blank fuel flags are digits afterwards.
TEST(VehicleFilter, ChangesTheRecordInMemory) {
  std::string v = Vehicle();
  // S10 stays '1', so the blank hydrogen flag does not get the vehicle rejected; it only shows
  // that a blank becomes '0'.
  v[vf::kFuelHydrogen.offset] = ' ';
  std::string b = OpenBlock(qv::common::kChartSelection, 65826);
  // The result is not needed: the open selection lets this vehicle through, so no rejection cuts
  // the call short before the fields are changed.
  qv::common::VehicleFilter(v.data(), b.data(), qv::common::kChartSelection);
  // Nine bytes hold "SÃO PAULO" because the record keeps one byte per character; the expected text
  // is converted from UTF-8 to match.
  EXPECT_EQ(v.substr(vf::kCity.offset, 9), qv::sys::FromUtf8("SÃO PAULO"));
  EXPECT_EQ(v.substr(vf::kPaint.offset, 6), "BRANCO");
  EXPECT_EQ(v.substr(vf::kCompany.offset, 9), "FROTA SUL");
  EXPECT_EQ(v.substr(vf::kTrafficOffice.offset, 10), "SP CAPITAL");
  EXPECT_EQ(v[vf::kFuelHydrogen.offset], '0');
  EXPECT_EQ(v.substr(vf::kSelectionAttribute.offset, 2), "AB");
}

}  // namespace
