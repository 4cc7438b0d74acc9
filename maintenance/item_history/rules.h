// The rules of the item history, over records and plain values: the item
// card's figures and lines, which postings a collection takes, the work
// record, the readings run, and the listing's lines as the spool gets them
// (132 Windows-1252 bytes each). No form call and no data-block offset here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/digits.h"

namespace qvman14 {

using qv::sys::Wide;

inline constexpr int kLineWidth = 132;
inline constexpr int kPageLimit = 65;

// The card's figures.
// Days the stock lasts: the total stock over the summed daily issue rates of
// the six garages (S, kept to 10 digits), whole days kept to 6 digits; 0 when
// S or the stock is zero.
Wide ExpectedDuration(const char* item655);
// A reference value (4 decimals) times today's factor, kept to 10 digits
// with 4 decimals; a zero factor gives zero.
Wide CorrectedValue(const Wide& reference, const Wide& factor);

// The seven card lines with their advances.
struct CardLine {
  std::string bytes;
  int advance;
};
std::vector<CardLine> ItemCard(const char* item655, const Wide& factor);

// What a collection does with the next posting read. Without a vehicle it
// reads item C on the item key: stop at another item; skip one dated after
// the end (a zero end is no limit) or before the start. With a vehicle it
// reads from P + C + start on the prime key: stop at another vehicle or item
// or, with an end, past the end. Either way only type "1" is taken.
enum class Selection { kStop, kSkip, kTake };
struct Period {
  std::string start;  // YYYYMMDD, "00000000" none
  std::string end;
};
Selection SelectPosting(const char* posting252, std::string_view code20, std::string_view plate9,
                        const Period& period);

void MakeWorkRecord(const char* posting252, char similar_flag, char* work150);

// The readings run: the signed sum of final minus initial reading over the
// postings that carry both, and their number. Its average is cut toward
// zero; an average below zero prints as 0.
struct ReadingsRun {
  Wide sum;
  Wide count;
};
void AddReadings(ReadingsRun& run, const Wide& reading, const Wide& final_reading);
Wide AverageRun(const ReadingsRun& run);

struct Totals {
  Wide quantity;   // 9(6)V9(4)
  Wide value;      // 9(9)V99
  Wide corrected;  // 9(9)V99
};
// A line's TOTAL and CORRIGIDO are common/listing's PostedAmount and
// RevaluedAmount.
void AddToTotals(Totals& t, const Wide& quantity, const Wide& value, const Wide& corrected);

std::string ColumnHeading();
// A detail line: the work record, the vehicle's description column (20), its
// two amounts.
std::string DetailLine(const char* work150, std::string_view vehicle_description,
                       const Wide& value, const Wide& corrected);
std::string TotalsLine(const Totals& t, const ReadingsRun& run);

}  // namespace qvman14
