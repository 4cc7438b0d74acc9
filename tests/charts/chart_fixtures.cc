/*
 * Builds the raw fixed-width records that the chart tests feed to the accumulation, as strings
 * whose fields are written at the offsets of the record layouts. A test takes a vehicle, a totals
 * record with the same plate and an open selection block, then changes single bytes for its case.
 * The last function serves the scripted window tests instead and picks the failures out of a
 * transcript.
 */
#include "tests/charts/chart_fixtures.h"

#include <cstring>

#include "charts/chart_selection/chart_selection.h"
#include "charts/chart_selection/layout.h"
#include "common/records/vehicle_monthly_totals_record.h"
#include "common/records/vehicle_record.h"
#include "platform/sys/digits.h"
#include "platform/sys/text.h"

namespace qvman20::testing {

namespace vf = qv::records::vehicle;
namespace tf = qv::records::totals;

std::string ChartVehicle(std::string_view plate, std::string_view year, std::string_view month) {
  std::string v(qv::records::kVehicleRecordLength, ' ');
  qv::records::InitNewVehicle(v.data());
  qv::sys::PutText(v.data() + vf::kPlate.offset, 9, plate);
  qv::sys::PutText(v.data() + vf::kFleetNumber.offset, 9, plate);  // unique, like the plate
  v[vf::kGarage.offset] = '1';
  v[vf::kVehicleType.offset] = '1';
  v[vf::kFuelDieselS10.offset] = '1';
  // Year and month are stored unchecked, so that a test can plant blanks or a short text such as
  // "24" for NormaliseManufacture.
  qv::sys::PutText(v.data() + vf::kManufactureYear.offset, 4, year);
  qv::sys::PutText(v.data() + vf::kManufactureMonth.offset, 2, month);
  return v;
}

std::string Totals(std::string_view plate, std::initializer_list<Slot> slots) {
  // Filled with zero digits, not blanks: a month not given then reads as year 0000 with zero
  // figures, which matches no year of a chart.
  std::string t(qv::records::kMonthlyTotalsRecordLength, '0');
  qv::sys::PutText(t.data(), 9, plate);
  for (const Slot& s : slots) {
    char* slot = t.data() + qv::records::MonthSlotOffset(s.month);
    auto put = [slot](tf::SlotField f, std::int64_t v) {
      qv::sys::StoreLast(slot + f.offset, f.width, v);
    };
    put(tf::kYear, s.year);
    put(tf::kLastDay, s.last_day);
    put(tf::kFuelQuantity, s.fuel_quantity);
    put(tf::kKmhRun, s.kmh_run);
    put(tf::kInactiveDays, s.downtime);
    put(tf::kFuelCost, s.fuel_cost);
    put(tf::kPreventiveCost, s.preventive);
    put(tf::kCorrectiveCost, s.corrective);
    put(tf::kRevenue, s.revenue);
  }
  return t;
}

std::string OpenChartBlock() {
  std::string b(kSize, ' ');
  SetStartingValues(b.data());
  // Set after the starting values, so that the ticks stand whatever those hold.
  std::memset(b.data() + kGarageFlags, '1', 6);
  std::memset(b.data() + kFuelSelectors, '1', 7);
  std::memset(b.data() + kTypeSelectors, '1', 5);
  return b;
}

std::vector<std::string> TranscriptFailures(const qv::testing::TempWorkstation& home) {
  std::vector<std::string> out;
  for (const std::string& line : home.Transcript()) {
    // "FAILED" counts at the start of a line, " error=" anywhere after the first character or at
    // it.
    if (line.rfind("FAILED", 0) == 0 || line.find(" error=") != std::string::npos) {
      out.push_back(line);
    }
  }
  return out;
}

}  // namespace qvman20::testing
