// The parts posting's rules, as functions over records and plain values: no
// file and no screen here. The posting run (posting_run.cc) reads the
// records, calls these, and writes what they give.
//
// Numbers are whole numbers of their field's implied decimals: quantities
// and unit values 4, readings and rates 1, money 2 (cents), the value factor
// 4 ("0000010000" is 1.0000).
#pragma once

#include "platform/sys/digits.h"

namespace qvman08 {

using qv::sys::Wide;

// The item suits the vehicle by its applicability kind and six codes: kind
// "1", "2", "3" need the vehicle's code of TAB01 (38), TAB02 (71) or TAB03
// (104) among the six; a kind above "3" suits every vehicle; any other kind
// (blank, "0") none.
bool ItemSuitsVehicle(const char* item655, const char* vehicle542);

// Fuel kind "0" (no fuel) passes; "1" to "7" need the vehicle's flag for
// that fuel (534, 533, 535, 536, 539, 538, 537) to be "1"; any other kind
// never passes.
bool VehicleTakesFuel(const char* vehicle542, char fuel_kind);

enum class ConsumptionCheck { kPass, kIncompatible, kReadingBelow };

// For a fuel posting on a vehicle whose reading is typed: with a rate, the
// distance driven (typed - current reading) must lie within quantity x rate
// x (100 -/+ tolerance) / 100, each bound cut to whole units, computed
// exactly (lower bound tested first); then the typed reading may not be
// below the current one. A rate of zero tests only the latter.
ConsumptionCheck CheckConsumption(const Wide& quantity, const Wide& rate, const Wide& tolerance,
                                  const Wide& typed, const Wide& current);

// The reading of a vehicle whose reading is estimated: its current reading
// plus quantity x rate, truncated to 1 decimal.
Wide EstimatedReading(const Wide& current, const Wide& quantity, const Wide& rate);

// A value divided by the value factor, to 4 decimals, truncated; zero for a
// zero factor.
Wide CorrectedValue(const Wide& value, const Wide& factor);

// The growth of the corrected maintenance cost (507, 6 decimals): quantity x
// (average cost / factor), the quotient carried to 39 significant digits,
// the product truncated to 6 decimals; zero for a zero factor.
Wide CorrectedCostGrowth(const Wide& quantity, const Wide& cost, const Wide& factor);

// Cents of quantity x unit value, truncated.
Wide PostingValue(const Wide& quantity, const Wide& unit_value);

struct VehicleFigures {
  const char* posting_date;  // DDMMYYYY
  bool fuel = false;
  Wide reading;              // typed or estimated, 1 decimal
  Wide quantity;             // 4 decimals
  Wide average_cost;         // 4 decimals
  Wide factor;               // 4 decimals
};

// The vehicle's figures after a posting, in place, in this order: the last
// posting date when the posting is later; for fuel with a typed reading
// ("0") a higher reading; for fuel with an estimated reading ("1") the
// distance field 333 grows by quantity x rate (low digits kept); for fuel
// the litres (416); the maintenance cost (424) and its corrected form (507).
// False, with the record unchanged, when 416, 424 or 507 would not fit.
bool ApplyVehicleFigures(char* vehicle542, const VehicleFigures& f);

}  // namespace qvman08
