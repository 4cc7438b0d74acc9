// One line of the fleet export FROTA.CSV: 33 fixed-width fields, each but the
// last followed by ";", 463 characters in all; nothing is quoted or escaped,
// so a ";" inside a text field is written as it stands. Numbers use "," for
// decimals and "." between groups of three: masked fields lay the value out
// right-aligned (a mask keeps the rightmost digits of a longer value);
// copied fields keep the stored characters, insert the decimal comma and
// blank a limited number of leading zeros. Text is Windows-1252.
#pragma once

#include <string>

namespace qvman01 {

inline constexpr int kFleetRecordLength = 500;
inline constexpr int kFleetLineLength = 463;

// The header line (313 characters in Windows-1252).
std::string FleetHeader();

// The line of the vehicle whose record lies at `vehicle` (542 bytes), with the
// statistics and the last reported km|h the export has put into the data
// block `data` (layout.h).
std::string FleetLine(const char* vehicle, const char* data);

}  // namespace qvman01
