// The rules of the batch recalculation, over records and plain values: the
// fuel period of one vehicle, what it does to the vehicle, and what the run
// says at the end about the vehicles it passed over.
#pragma once

#include <string>
#include <vector>

#include "platform/sys/digits.h"

namespace qvman01 {

// The fuel period of one vehicle, from its fuel postings in date order. The
// first posting with a reading opens the period (its litres were taken
// before it): its reading and date are the first. Every later one closes it:
// its reading and date are the last, and its litres count. A posting whose
// reading is zeros while no first reading is held opens it again.
struct FuelPeriod {
  FuelPeriod();
  bool any = false;        // at least one fuel posting
  char first_reading[8];   // 1 decimal
  char last_reading[8];
  char first_date[8];      // YYYYMMDD
  char last_date[8];
  qv::sys::Wide quantity;  // 10 digits, 4 decimals; a carry beyond is lost
};

// Adds one fuel posting: its date (YYYYMMDD), reading (8 digits) and
// quantity (10 digits) as stored.
void AddFuelPosting(FuelPeriod& period, const char* date8, const char* reading8,
                    const char* quantity10);

// What the period does to the 542-byte vehicle record. With fuel postings:
// the readings, their dates (DDMMYYYY), the fuel quantity (whole hundredths
// of the litres, the last 8 digits) and, when that quantity is not zero, the
// consumption rate (distance with the km|h offset per litre, 2 decimals, the
// last 4 digits); a km|h offset that is not all digits becomes zeros first.
// Without any, they stay. Field 331, the consumption-check tolerance, gets
// `tolerance2` in every case.
void ApplyFuelPeriod(char* vehicle, const FuelPeriod& period, const char* tolerance2);

// "Registro bloqueado: " and the plates passed over (Windows-1252, as stored),
// each without its trailing blanks, separated by ", ", as many whole plates as
// a message field of `width` characters holds; an empty text when there are
// none. The result is UTF-8, ready for the message call.
std::string PassedOverText(const std::vector<std::string>& plates, int width);

}  // namespace qvman01
