// QVMAN01's rules called directly, on tables: the figures on both cost bases,
// the fuel period and what it does to a vehicle, the fleet line, the batch's
// closing message. No form, no file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "common/records/vehicle_record.h"
#include "registers/vehicles/batch_rules.h"
#include "registers/vehicles/figures.h"
#include "registers/vehicles/fleet_line.h"

namespace qvman01 {
namespace {

namespace vf = qv::records::vehicle;
using Field = qv::records::VehicleField;

// Exercises the vehicle register's calculation rules directly and compares their fixed-width
// output with literals. A record is a character string of the full record length, set up as a new
// vehicle and then patched at each field's offset. The worked example starts from the same builder
// and takes further patches, so a case states just what differs. Rules that update a vehicle write
// into the string itself, so tests work on a copy and reset it between calls. A literal must be
// exactly as wide as its field, because a replacement of another length would shift every later
// field.
std::string Vehicle(std::initializer_list<std::pair<Field, std::string_view>> fields) {
  std::string v(qv::records::kVehicleRecordLength, ' ');
  qv::records::InitNewVehicle(v.data());
  for (const auto& [f, chars] : fields) v.replace(f.offset, f.width, chars);
  return v;
}

// The worked example: 10.000,0 km|h on 01/01/2024, 12.000,0 on 31/01/2024, 5
// inactive days, 250,00 litres, 1.500,00 booked and 500,000000 indexed, 3
// preventive and 1 corrective services.
std::string Example(std::initializer_list<std::pair<Field, std::string_view>> changes = {}) {
  std::string v = Vehicle({{vf::kInitialReadingDate, "01012024"},
                           {vf::kInitialReading, "00100000"},
                           {vf::kCurrentReadingDate, "31012024"},
                           {vf::kCurrentReading, "00120000"},
                           {vf::kInactiveDays, "0005"},
                           {vf::kFuelQuantity, "00025000"},
                           {vf::kAccumulatedCost, "00000150000"},
                           {vf::kPreventiveCount, "000003"},
                           {vf::kCorrectiveCount, "000001"},
                           {vf::kIndexedCost, "000000500000000"}});
  // The changes go in last, so they win over the example's own values when both name the same
  // field.
  for (const auto& [f, chars] : changes) v.replace(f.offset, f.width, chars);
  return v;
}

// The eight figures in the order of the struct, as one string.
std::string All(const VehicleFigures& f) {
  // The figures are read by explicit length, so no terminating null is needed; these widths must
  // match the struct's.
  return std::string(f.kmh_per_litre, 4) + " " + std::string(f.kmh_per_day, 6) + " " +
         std::string(f.cost_per_kmh, 6) + " " + std::string(f.estimated_kmh, 8) + " " +
         std::string(f.cost_per_day, 8) + " " + std::string(f.inactive_share, 6) + " " +
         std::string(f.preventive_share, 6) + " " + std::string(f.corrective_share, 6);
}

TEST(Qvman01Figures, OnBothCostBasesAndAtTheEdges) {
  // Recorded cost, traced: 2.000,0 km|h over 250,00 litres is 8,00. The 30 days less 5 inactive
  // leave 25, so 80,00 km|h and 60,00 of cost per day; 1.500,00 over 2.000,0 km|h is 0,75. The
  // estimate adds the 10 days since the last reading: 12.000 + 10 x 80 = 12.800. The shares carry
  // three decimals: 5 of 30 days is 16,666 and 3 of 4 services is 75,000. Results are cut, not
  // rounded: 1.500,00 over 35 days gives 42,85.
  const struct {
    const char* what;
    std::string vehicle;
    char basis;
    // Four decimals: 0000020000 is 2,0000. The recorded basis ignores the factor, as the first
    // case shows by passing 2,0000 and still expecting 0,75 per km|h.
    const char* factor;
    const char* figures;
  } cases[] = {
      {"recorded cost", Example(), kRecordedCost, "0000020000",
       "0800 008000 000075 00012800 00006000 016666 075000 025000"},
      // 500,000000 x 2,0000 = 1.000,00.
      {"restated cost", Example(), kRestatedCost, "0000020000",
       "0800 008000 000050 00012800 00004000 016666 075000 025000"},
      {"factor zero restates as zero", Example(), kRestatedCost, "0000000000",
       "0800 008000 000000 00012800 00000000 016666 075000 025000"},
      // No current date: the period ends today, 40 days, 35 active.
      {"current date zeros", Example({{vf::kCurrentReadingDate, "00000000"}}), kRecordedCost,
       "0000010000", "0800 005714 000075 00012000 00004285 012500 075000 025000"},
      // A blank before the first digit is not above zero: no km|h per litre.
      {"fuel led by a blank", Example({{vf::kFuelQuantity, " 0025000"}}), kRecordedCost,
       "0000010000", "0000 008000 000075 00012800 00006000 016666 075000 025000"},
      {"offset not all digits counts as zero", Example({{vf::kKmhOffset, "AB CD "}}),
       kRecordedCost, "0000010000", "0800 008000 000075 00012800 00006000 016666 075000 025000"},
      // No km|h data: no day count, every figure zero.
      {"new vehicle", Vehicle({}), kRecordedCost, "0000010000",
       "0000 000000 000000 00000000 00000000 000000 000000 000000"},
  };
  for (const auto& c : cases) {
    const std::string before = c.vehicle;
    // Today's date is an argument, so the expected figures do not depend on the clock.
    EXPECT_EQ(All(ComputeFigures(c.vehicle.data(), c.basis, c.factor, "20240210")), c.figures)
        << c.what;
    EXPECT_EQ(c.vehicle, before) << c.what << ": the record is not changed";
  }
}

// Postings use other formats than the vehicle record: the date is year, month, day and the
// quantity has four decimals, where the record has day, month, year and two decimals.
struct Posting {
  const char* date;
  const char* reading;
  const char* quantity;
};

TEST(Qvman01FuelPeriod, OpensOnTheFirstReadingAndCountsTheRest) {
  const struct {
    std::vector<Posting> postings;
    // Both expected strings hold the reading first, then the date. Zeros in the last one mean that
    // nothing has closed the period.
    const char* first;  // reading date
    const char* last;
    // The opening posting's fuel is left out, since it was filled before the measured distance
    // began: in the three-posting case 350000 + 450000 = 800000, without the first 400000.
    long long quantity;
  } cases[] = {
      {{}, "00000000 00000000", "00000000 00000000", 0},
      {{{"20240215", "00033000", "0000100000"}}, "00033000 20240215", "00000000 00000000", 0},
      {{{"20240302", "00501000", "0000400000"},
        {"20240310", "00505000", "0000350000"},
        {"20240320", "00510000", "0000450000"}},
       "00501000 20240302", "00510000 20240320", 800000},
      // A zero reading first opens nothing: the next posting opens the period.
      {{{"20240101", "00000000", "0000050000"},
        {"20240105", "00001000", "0000100000"},
        {"20240105", "00002000", "0000200000"}},
       "00001000 20240105", "00002000 20240105", 200000},
      // The quantity keeps its last ten digits.
      {{{"20240101", "00000010", "0000000000"},
        {"20240102", "00000020", "9999999999"},
        {"20240103", "00000030", "0000000002"}},
       "00000010 20240101", "00000030 20240103", 1},
  };
  for (const auto& c : cases) {
    FuelPeriod period;
    // Postings are fed in list order, and that order decides which one opens the period and which
    // reading ends up last.
    for (const Posting& p : c.postings) AddFuelPosting(period, p.date, p.reading, p.quantity);
    // This flag says that a posting was seen, not that the period is complete: a single posting
    // sets it and still leaves the last reading at zero.
    EXPECT_EQ(period.any, !c.postings.empty());
    EXPECT_EQ(std::string(period.first_reading, 8) + " " + std::string(period.first_date, 8),
              c.first);
    EXPECT_EQ(std::string(period.last_reading, 8) + " " + std::string(period.last_date, 8),
              c.last);
    EXPECT_EQ(period.quantity, qv::sys::Wide(c.quantity));
  }
}

TEST(Qvman01FuelPeriod, WhatItDoesToTheVehicle) {
  const std::string stored = Vehicle({{vf::kInitialReadingDate, "01012023"},
                                      {vf::kInitialReading, "00001000"},
                                      {vf::kCurrentReadingDate, "31122023"},
                                      {vf::kCurrentReading, "00009000"},
                                      {vf::kFuelQuantity, "00050000"},
                                      {vf::kConsumptionRate, "0077"},
                                      {vf::kConsumptionTolerance, "05"},
                                      {vf::kKmhOffset, "AB CD "}});
  // Builds the expected record from a fresh copy of the stored one. Comparing whole records also
  // proves that fields not listed stay as they were.
  auto with = [&](std::initializer_list<std::pair<Field, std::string_view>> fields) {
    std::string v = stored;
    for (const auto& [f, chars] : fields) v.replace(f.offset, f.width, chars);
    return v;
  };
  // No fuel postings: only the tolerance.
  std::string v = stored;
  // Without postings even the malformed offset is left alone; the repair to zeros comes with a
  // fuel period.
  ApplyFuelPeriod(v.data(), FuelPeriod(), "15");
  EXPECT_EQ(v, with({{vf::kConsumptionTolerance, "15"}}));

  // 50,00 litres over 500,0 km|h: 10,0 km|h per litre; the offset is repaired.
  FuelPeriod period;
  // These 50,0000 litres open the period and do not count. The next two add up to 50,0000, stored
  // as 00005000, and 500,0 km|h over 50,00 litres gives the rate 0100, which has one decimal.
  AddFuelPosting(period, "20240105", "00010000", "0000500000");
  AddFuelPosting(period, "20240115", "00012000", "0000300000");
  AddFuelPosting(period, "20240125", "00015000", "0000200000");
  v = stored;
  ApplyFuelPeriod(v.data(), period, "15");
  EXPECT_EQ(v, with({{vf::kInitialReadingDate, "05012024"}, {vf::kInitialReading, "00010000"},
                     {vf::kCurrentReadingDate, "25012024"}, {vf::kCurrentReading, "00015000"},
                     {vf::kFuelQuantity, "00005000"}, {vf::kConsumptionRate, "0100"},
                     {vf::kConsumptionTolerance, "15"}, {vf::kKmhOffset, "000000"}}));

  // One posting opens the period and nothing closes it: no fuel, the rate stays.
  FuelPeriod opened;
  AddFuelPosting(opened, "20240215", "00033000", "0000100000");
  v = stored;
  ApplyFuelPeriod(v.data(), opened, "07");
  // The consumption rate is missing from this list on purpose of the check: the stored 0077 must
  // survive, while the old current reading and fuel are cleared.
  EXPECT_EQ(v, with({{vf::kInitialReadingDate, "15022024"},
                     {vf::kInitialReading, "00033000"},
                     {vf::kCurrentReadingDate, "00000000"},
                     {vf::kCurrentReading, "00000000"},
                     {vf::kFuelQuantity, "00000000"},
                     {vf::kConsumptionTolerance, "07"},
                     {vf::kKmhOffset, "000000"}}));
}

TEST(Qvman01FleetLine, FiguresAndTheLastReportedKmhGoInTheirColumns) {
  // The offset is in tenths, so 000100 is 10,0. The last reported reading adds it: 12.000,5 + 10,0
  // = 12.010,5, kept in whole km|h as 00012010.
  const std::string v = Example({{vf::kCurrentReading, "00120005"}, {vf::kKmhOffset, "000100"}});
  char reported[8];
  // Exactly eight digits with no room for a terminator, so the length must be given when the
  // buffer is read.
  LastReportedKmh(v.data(), reported);
  EXPECT_EQ(std::string(reported, 8), "00012010");

  const VehicleFigures figures = ComputeFigures(v.data(), kRecordedCost, "0000010000", "20240210");
  const std::string line = FleetLine(v.data(), figures, reported);
  EXPECT_EQ(line.size(), static_cast<std::size_t>(kFleetLineLength));
  std::vector<std::string> columns;
  std::size_t from = 0;
  // Splits on semicolons and keeps empty columns. The text after the last separator is added after
  // the loop, so 32 separators make 33 columns.
  for (std::size_t at; (at = line.find(';', from)) != std::string::npos; from = at + 1) {
    columns.push_back(line.substr(from, at - from));
  }
  columns.push_back(line.substr(from));
  // Stops the test here on a wrong count, because the checks below index into the columns.
  ASSERT_EQ(columns.size(), 33u);
  // (12.000,5 - 10 - 10.000,0) km|h over 250,00 litres: 7,96.
  EXPECT_EQ(columns[22], " 7,96");
  EXPECT_EQ(columns[29], "   12.010,0");
}

TEST(Qvman01PassedOver, NamesThePlatesThatFitTheMessage) {
  std::vector<std::string> many;
  // Plates are padded to the nine characters they have in the record; the message drops the
  // trailing blanks.
  for (int i = 0; i < 20; ++i) many.push_back("PLC" + std::to_string(1000 + i) + "  ");
  const struct {
    std::vector<std::string> plates;
    std::string text;
  } cases[] = {
      {{}, ""},
      {{"ABC1234  "}, "Registro bloqueado: ABC1234"},
      {{"ABC1234  ", "XY12     "}, "Registro bloqueado: ABC1234, XY12"},
      // 20 characters of prefix, then 7 for the first plate and 9 for each
      // further one: nine plates make 99, a tenth would make 108.
      {many,
       "Registro bloqueado: PLC1000, PLC1001, PLC1002, PLC1003, PLC1004, PLC1005, PLC1006, "
       "PLC1007, PLC1008"},
  };
  // The limit of 100 covers the whole text, prefix included. A plate that does not fit is left out
  // entirely rather than cut, and an empty list gives no text at all, not a bare prefix.
  for (const auto& c : cases) EXPECT_EQ(PassedOverText(c.plates, 100), c.text);
}

}  // namespace
}  // namespace qvman01
