// One line of the fleet export FROTA.CSV: 33 fixed-width fields, each but the
// last followed by ";", 463 characters in all; nothing is quoted or escaped,
// so a ";" inside a text field is written as it stands. Numbers use "," for
// decimals and "." between groups of three: masked fields lay the value out
// right-aligned (a mask keeps the rightmost digits of a longer value);
// copied fields keep the stored characters, insert the decimal comma and
// blank a limited number of leading zeros. Text is Windows-1252.
#pragma once

#include <string>

#include "registers/vehicles/figures.h"

namespace qvman01 {

inline constexpr int kFleetLineLength = 463;

// The header line (313 characters in Windows-1252).
std::string FleetHeader();

// The last reported km|h of the vehicle, whole: its current reading (one
// decimal) and its km|h offset, divided by ten, in 8 digits.
void LastReportedKmh(const char* vehicle, char* digits8);

// The line of the vehicle whose record lies at `vehicle` (542 bytes), with its
// figures on the recorded cost and its last reported km|h (8 digits).
std::string FleetLine(const char* vehicle, const VehicleFigures& figures, const char* reported8);

}  // namespace qvman01
