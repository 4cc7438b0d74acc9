// The forecast's rules: functions over records and plain values, no form
// call and no file inside. The screen part (wizard.cc, vehicle_forecast.cc,
// fleet_forecast.cc, fuel_export.cc) reads the records and hands them here.
//
// Units: km|h readings and their sums in tenths; quantities and unit values
// in ten-thousandths; amounts in hundredths; dates YYYYMMDD unless named
// DDMMYYYY. Values are exact integers (qv::sys::Wide), never floating point.
//
// Day counts (one rule everywhere here): the absolute difference of two day
// numbers, and 0 when either date is zero or not a calendar date, so that a
// missing date never turns into a count of four centuries.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/sys/digits.h"

namespace qvman13 {

using qv::sys::Wide;

// ---- the vehicle --------------------------------------------------------

bool AllDigits(const char* field, int width);

// Sets to zeros, in the record given, each of the fields the forecast reads
// as numbers that holds anything but digits: 522/5, 527/6, the seven fuel
// flags 533-539 and the km|h amount 333/6.
void CleanVehicle(char* vehicle542);

// DDMMYYYY as YYYYMMDD (the characters as they stand).
std::string AmdOf(const char* ddmmyyyy);

// |day(a) - day(b)|, 0 when either is not a calendar date.
long long DaysBetween(std::string_view amd_a, std::string_view amd_b);

// The km|h reading the vehicle reaches on `limit_amd` if it keeps the average
// use per active day of its usage record: (T - R0) / A x H + T, exact, then
// truncated to tenths and without sign. T is the current reading plus the
// amount at 333; A the days of the usage record (the last date, or today when
// it is zero) less the inactive days when they are fewer; H the days from
// today to the limit. With A zero there is no rate and the projection is T.
// The caller keeps the last 8 digits.
Wide ProjectVehicleReading(const char* vehicle542, std::string_view today_amd,
                           std::string_view limit_amd);

// The two checks before a single-vehicle forecast whose reading is to be
// projected: 1 "no km|h" (T equals the reading at the first usage date),
// 2 "no period" (the two usage dates are the same 8 characters), 0 none.
int MissingUsage(const char* vehicle542);

// ---- the routine walk ---------------------------------------------------

// By the routine's kind: "1" to "3" the vehicle's code of that table equals
// one of the six codes (empty "000" slots included); above "3" every
// vehicle; anything else none.
bool RoutineApplies(const char* routine113, const char* vehicle542);

// M: the forecast reading with its percentage, in tenths, truncated, last 8
// digits.
Wide MarginReading(const Wide& forecast_tenths, const Wide& percent);

// What the routine's due test needs besides the routine.
struct RoutineBase {
  std::string posting_date;  // YYYYMMDD of the last service posting, "00000000" none
  Wide posting_kmh;          // its reading in tenths (0: none, or not read)
};

struct DueRoutine {
  bool due = false;
  Wide days;  // PREV-DIAS, last three digits
  Wide kmh;   // PREV-KMH, tenths
};

// Steps 8 to 14 of the walk and the two overdue columns. The routine's
// reading interval holds whole km|h as its register stores them, so it is
// compared times 10 with the km|h in tenths. A routine with both intervals
// whose base date is no date stays due, with 0 days.
DueRoutine EvaluateRoutine(const char* routine113, const char* vehicle542,
                           const RoutineBase& base, const Wide& margin,
                           std::string_view limit_amd);

// The latest of two service postings (date, then day sequence).
bool LaterPosting(std::string_view date, std::string_view sequence, std::string_view best_date,
                  std::string_view best_sequence);

// A service line: standard hours into 6+4, the hour rate into 6+4 (its three
// highest integer digits lost), the overdue columns. `hour_type` null: rate 0.
void ServiceLine(char* line92, const char* service117, const char* hour_type64,
                 const DueRoutine& due);
// A part line: the relation's quantity, the item's average cost.
void PartLine(char* line92, const char* relation50, const char* item655);

// PREV-QTDE x PREV-VALOR / 10^6 truncated: hundredths, 11 digits kept.
Wide LineValue(const char* line92);

// ---- the listings (132 columns, Windows-1252, blank-padded) -------------

std::string VehicleHeadLine(const char* vehicle542);      // single vehicle: " - PREFIXO: " at 48
std::string FleetVehicleHeadLine(const char* vehicle542); // fleet: "PREFIXO: " at 48
std::string DashLine();
std::string ColumnHeading();
std::string DetailLine(const char* line92);
std::string TotalLine(const Wide& total_hundredths);
std::string SectionTitle(std::string_view title);
std::string SectionHeading(bool purchases);
std::string SectionLine(const char* total80, const char* item655);
// Section 3: Q, its value at the last purchase price and the corrected value.
struct PurchaseValues {
  Wide quantity;   // ten-thousandths, last 10 digits
  Wide last;       // hundredths
  Wide corrected;  // hundredths
};
PurchaseValues Purchase(const char* total80, const char* item655, const Wide& factor);
std::string PurchaseLine(const char* total80, const char* item655, const PurchaseValues& v);
std::string PurchaseTotals(const Wide& last, const Wide& corrected);

// Section 2: each garage's forecast less its stock on hand (signed reading),
// 0 where the stock covers it; the record rewritten in place.
void Replenish(char* total80, const char* item655);

// Adds a part line's quantity into garage `garage` ("1"-"6"; any other adds
// nothing).
void AddToGarage(char* total80, char garage, const char* line92);

// ---- the fuel projection ------------------------------------------------

inline constexpr int kFuels = 6;

// The fuel group of a vehicle, 1-6, from the first flag set in the order
// 534, 533, 535, 536, 539, 538; 0 for none (electric vehicles too).
int FuelOfVehicle(const char* vehicle542);

struct DayFigures {
  Wide per_day;    // hundredths of km|h per day
  Wide per_litre;  // thousandths of km|h per litre
};

// From the stored figures (`stored`) or from the readings. A period of zero
// days gives 0 km|h per day; the km|h per litre still counts.
DayFigures VehicleDayFigures(const char* vehicle542, bool stored, std::string_view period_start);

// Adds the vehicle into the day record's group k.
void AccumulateVehicle(char* day182, int k, const DayFigures& f);

// An operation covers the day when its start is not after it and its end,
// when it has one, not before it.
bool OperationCovers(const char* operation68, std::string_view day_amd);

struct FuelTotals {
  std::array<Wide, kFuels> kmh{};     // tenths, last 8 digits
  std::array<Wide, kFuels> litres{};  // ten-thousandths, last 10 digits
};

std::string FuelHeaderLine();
// The day line of one record; the stock balances lose the day's litres and
// `percent` per cent of them, the totals gain the day.
std::string FuelDayLine(const char* day182, std::array<Wide, kFuels>& stock, const Wide& percent,
                        FuelTotals& totals);
std::string FuelTotalsLine(const FuelTotals& totals);

// (100 x S - (100 + P) x L) / 100 truncated toward zero, low 10 digits and
// the sign.
Wide NextStock(const Wide& stock, const Wide& litres, const Wide& percent);

// Removes the trailing blanks of a line.
std::string Trimmed(std::string line);

}  // namespace qvman13
