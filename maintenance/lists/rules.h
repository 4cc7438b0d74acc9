// The lists module's rules: the item selection, the garage sums, the header
// and detail lines of each list and export, the fuel figures of one vehicle.
// Functions over records and plain values; no form call, no file. Lines come
// back as Windows-1252 bytes, blank-padded to their full width; the spool and
// the line files drop the trailing blanks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/digits.h"

namespace qvman15 {

using qv::sys::Wide;

// The item selection of options "1" to "3", from the form's two kind flags
// and its code (20, blank = every item).
struct ItemSelection {
  char kind_above_zero = '0';
  char kind_zero = '0';
  std::string_view code;
};
bool ItemSelected(const char* item, const ItemSelection& selection);

// The sum of one garage figure (ItemRecord garage field `field`) over the
// garages whose flag is "1", keeping its last ten digits.
Wide GarageSum(const char* item, const char* garage_flags, int field);

// The value of a quantity (4 decimals) at a unit value (4 decimals),
// truncated to four decimals, kept to its last 13 digits.
Wide PostingValue(const Wide& quantity, const Wide& unit_value);

// Options "1" and "2".
std::string ProductHeader();
std::string ProductLine(const char* item, const Wide& stock);
std::string TurnoverHeader();
struct TurnoverFigures {
  Wide stock, entries, exits, daily_average;
  std::int64_t days = 0;  // the four-digit day figure
};
// DIAS: stock / daily average, truncated, its last four digits; 0 when the
// average is zero.
std::int64_t StockCoverDays(const Wide& stock, const Wide& daily_average);
std::string TurnoverLine(const char* item, const TurnoverFigures& f);

// Option "4". `hour_type` is the 64-byte record, nullptr when not on file
// ("SEM CADASTRO " and a value of 0).
std::string ServiceHeader();
std::string ServiceLine(const char* service, const char* hour_type);

// Options "3" and "5": `master` is the item (655) or the service (117).
std::string MovementHeader(bool services);
std::string MovementLine(bool services, const char* master, const char* posting,
                         const char* vehicle, const Wide& value);
std::string MovementTotals(bool services, const Wide& quantity, const Wide& value);

// Options "7" and "8".
std::string DatedHeader();
std::string DatedLine(std::string_view description, std::string_view ddmmyyyy,
                      const char* vehicle, std::string_view observation);
// The last digit of the plate (9), searched from its end; 0 when none.
char PlateFinalDigit(std::string_view plate);
// The entry's date (DDMMYYYY) in the period (YYYYMMDD bounds, "00000000"
// end = none).
bool InDatedPeriod(std::string_view ddmmyyyy, std::string_view start, std::string_view end);

// Option "6".
std::string ScheduleHeader();
struct ScheduleParts {
  std::string code = "000000";   // 6
  std::string account;           // 30, Windows-1252
  std::string note;              // 20
  std::string start = "00000000", end = "00000000";  // YYYYMMDD
  std::string hours = "000";     // 3 digits, one decimal
  std::string name, address, city, telephone;
};
std::string ScheduleLine(const char* vehicle, const ScheduleParts& p);
// "abc" as a (blank when "0"), b, ",", c.
std::string EditHours(std::string_view abc);

// Option "K".
struct FuelWork {
  std::string date;   // YYYYMMDD
  Wide reading;       // tenths
  Wide quantity;      // ten-thousandths
};
struct FuelFigures {
  Wide previous, distance, litres, per_litre, per_day;
  std::string first = "00000000", last = "00000000";
  std::int64_t days = 0;
};
// The fuel postings of a vehicle in the order date, day sequence, item code;
// `from` is YYYYMMDD ("00000000": no lower bound).
FuelFigures ComputeFuelFigures(const std::vector<FuelWork>& postings, std::string_view from);
std::string FleetFuelHeader();
std::string FleetFuelLine(const char* vehicle, const FuelFigures& f);
std::string FuelName(const char* vehicle);
std::string TypeName(char type);

}  // namespace qvman15
