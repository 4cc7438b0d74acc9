// Records for the chart tests: vehicles, monthly totals with their slots, and
// the chart form's block with an open selection.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/temp_workstation.h"

namespace qvman20::testing {

// A 542-byte vehicle of garage 1, type 1, diesel S10, made in year/month
// (texts as given, "" for blanks).
std::string ChartVehicle(std::string_view plate, std::string_view year, std::string_view month);

struct Slot {
  int month;
  int year;
  int last_day = 0;
  std::int64_t fuel_quantity = 0, kmh_run = 0, downtime = 0, fuel_cost = 0, preventive = 0,
               corrective = 0, revenue = 0;
};
// An 821-byte totals record, every slot zeros but those given.
std::string Totals(std::string_view plate, std::initializer_list<Slot> slots);

// The chart form's 65,826 bytes as QVMAN20 clears them, with every garage,
// fuel and type ticked.
std::string OpenChartBlock();

// The transcript lines of a run that show a failure: a failed expectation of
// the script, or a forms call that failed.
std::vector<std::string> TranscriptFailures(const qv::testing::TempWorkstation& home);

}  // namespace qvman20::testing
