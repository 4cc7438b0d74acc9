// The rules of the vehicle operation register, over operation records
// (68 bytes each, one vehicle's, in key order) and plain values; no form call
// and no data-block offset inside.
//
// "Open at D": the end date is "00000000" or, as characters, not earlier
// than D (YYYYMMDD); the start date plays no part, so an operation that
// starts after D counts at D (records/vehicle_operation_record.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qvman41 {

using Operations = std::vector<std::string>;  // 68-byte records

// DDMMYYYY <-> YYYYMMDD, byte for byte (no calendar test).
std::string ToKeyDate(std::string_view ddmmyyyy);
std::string ToScreenDate(std::string_view yyyymmdd);

// The checks of an addition at `reference` (its start date), in order: an
// open record of the same operation, "Existe cadastro no mesmo dia" at once;
// then more than two others open, "Número operações excede limite"; then
// their hours with the new `hours` (tenths) above 240, "Número horas excede
// limite". Empty when the addition passes.
std::string CheckNewOperation(const Operations& vehicle, std::string_view code6,
                              std::string_view reference, int hours);

// The check of a change at `reference`: every record of the same operation
// is passed over; the others' hours open at the date with `hours` above 240
// give "Número horas excede limite". The count plays no part.
std::string CheckChangedOperation(const Operations& vehicle, std::string_view code6,
                                  std::string_view reference, int hours);

// "Datas inválidas" when the end date (YYYYMMDD) is not zeros and is
// earlier than the start; empty otherwise.
std::string CheckPeriod(std::string_view start8, std::string_view end8);

// The shares of the records open at `reference`, in place: hours x 1000 /
// the open hours' sum, the remainder dropped. A zero sum leaves every share
// as stored. Returns the indexes whose share was computed (those to rewrite).
std::vector<int> RecomputeShares(Operations& vehicle, std::string_view reference);

// One line of the open operations (60): the code, 2 blanks, the start date
// as DD/MM/YYYY, 2 blanks, the account's description (30, blanks when the
// account is not on file).
std::string OpenOperationLine(std::string_view code6, std::string_view start8,
                              std::string_view description30);

// The listing's column heading and a detail line (132 each, Windows-1252);
// PutListingDetail writes the detail line's values into a blank line area of
// that width.
inline constexpr int kListingWidth = 132;
std::string ListingHeading();
std::string ListingDetail(const char* operation, std::string_view description30);
void PutListingDetail(char* line, const char* operation, std::string_view description30);

}  // namespace qvman41
