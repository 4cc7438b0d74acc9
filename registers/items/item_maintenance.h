// The checks and texts of item maintenance that the operations share.
#pragma once

namespace qv::items {

// VALIDA-EAN: the EAN-13 check digit (GS1) of the 13 digits as stored:
// 10 - (3 x the even positions + the odd positions of the first 12) mod 10,
// 0 when that is 10. A right-aligned shorter code (EAN-8, UPC-A) with leading
// zeros passes when its own check digit is right, and so do 13 zeros.
int EanCheckDigit(const char* ean13);

// True when the stored 13th digit equals the computed one.
bool EanIsValid(const char* ean13);

}  // namespace qv::items
