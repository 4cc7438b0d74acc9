// The pick dialog's rules: the caption and a list row.
#pragma once

#include <string>

namespace qvmanx2 {

// "EAN NF-e: " and the 13 EAN digits, leading zeros blank down to (not
// including) the last digit, then 7 blanks: 30 characters.
std::string Caption(const char* ean13);

// A list row of 70: the code (20), then the code, a blank and the first 29
// characters of the description (50).
void ListRow(char* row70, const char* item655);

}  // namespace qvmanx2
