// The rules of the vehicle posting history, over records and plain values:
// which postings the selection takes, the fuel mode's readings, the line and
// total amounts, and the listing's lines as the spool gets them (132
// Windows-1252 bytes each). No form call and no data-block offset here.
#pragma once

#include <string>
#include <string_view>

#include "platform/sys/digits.h"

namespace qvman12 {

using qv::sys::Wide;

// The three choices of the screen, in its order.
struct Choices {
  bool fuels = false;
  bool parts = false;
  bool services = false;
};
Choices ReadChoices(const char* three);
// The fuel mode: fuels chosen alone.
bool FuelMode(const Choices& c);

// What the selection does with the next posting read in the vehicle's key
// range: stop at another vehicle; skip one dated after the end (a zero end
// is no limit), one dated before the start outside the fuel mode (in the
// fuel mode it is kept for the previous reading), a type "1" when fuels and
// parts are both off, a type "2" when services is off; else take it.
enum class Selection { kStop, kSkip, kTake };
struct Period {
  std::string start;  // YYYYMMDD, "00000000" none
  std::string end;
};
Selection SelectPosting(const char* posting252, std::string_view plate9, const Period& period,
                        const Choices& choices);

// The work record of a posting taken: the text is the third party's name
// (182) when the garage is "0", else the free text (212).
void MakeWorkRecord(const char* posting252, char* work121);

// Whether an item's line is listed: its description is blanked for a fuel
// (fuel kind above "0") when fuels is off, and for any other item when
// parts and supplies is off.
bool ItemListed(char fuel_kind, const Choices& choices);

// The fuel mode's run of readings (7 digits and 1 decimal, quantities 6 and 4).
struct FuelRun {
  Wide previous;       // reading of the last fuel posting counted
  Wide distance;       // 9(7)V9, kept to its 8 digits
  Wide fuel_quantity;  // 9(6)V9(4), kept to its 10 digits
};
// One listed fuel line. A zero previous reading is only set; a reading not
// below the previous adds its distance and quantity; a falling reading adds
// nothing and returns false (the line then says "ERRO LANCAMENTO ANTERIOR").
bool AddFuelLine(FuelRun& run, const Wide& reading, const Wide& quantity);
// Distance per unit of fuel, cut to 3 decimals and kept to 6 digits; zero
// when no fuel quantity was counted.
Wide Consumption(const FuelRun& run);

// A line's TOTAL and CORRIGIDO are common/listing's PostedAmount and
// RevaluedAmount.

// The listing's totals.
struct Totals {
  Wide value;      // 9(9)V99
  Wide revalued;   // 9(9)V99
  Wide quantity;   // 9(6)V9(4)
};
// Adds a line's amounts, each total kept to its digits.
void AddToTotals(Totals& t, const Wide& total, const Wide& revalued, const Wide& quantity);

inline constexpr int kLineWidth = 132;
inline constexpr int kPageLimit = 65;
inline constexpr char kReadingErrorText[] = "ERRO LANCAMENTO ANTERIOR";

// "PLACA: ", plate, " - DESCRICAO: ", description, " - PREFIXO: ", fleet number.
std::string VehicleLine(const char* vehicle542);
std::string DashLine();
std::string ColumnHeading();
// One detail line of a work record with its description (25 bytes shown)
// and its two amounts; `reading_error` puts the error text in the text column.
std::string DetailLine(const char* work121, std::string_view description, bool reading_error,
                       const Wide& total, const Wide& revalued);
// The totals line; in the fuel mode with the quantity, distance and
// consumption.
std::string TotalsLine(const Totals& t, bool fuel_mode, const FuelRun& run);

}  // namespace qvman12
