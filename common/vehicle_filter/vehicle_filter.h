// VehicleFilter: whether one vehicle passes the vehicle selection that the
// user set on the lists form (QVMAN15) or on the chart form (QVMAN20).
//
// Both data blocks hold the same selection fields: six garage flags near the
// start of the block, and a tail of 159 bytes at its end, in this order:
//
//   +0    5 x 3 digits  selected codes, tables TAB01 to TAB05
//   +15   5 x 3 digits  row counts of the lists (not read here)
//   +30   30            registration-office filter
//   +60   30            company filter
//   +90   15            paint filter
//   +105  40            city filter
//   +145  2             group-code filter
//   +147  7 x 1         fuel selectors, "1" selects: DIESEL S10, DIESEL S500,
//                       GASOLINA, ÁLCOOL, GAS GLP, HIDROGÊNIO, ELÉTRICO
//   +154  5 x 1         vehicle-type selectors for types "1" to "5"
//
// Only where those two places lie differs between the blocks (SelectionPlace).
//
// The filter works on the vehicle record in memory and changes it there, as
// the programs rely on: paint colour, registration office, company and city
// are upper-cased (the lists export prints them so), and fuel flags that are
// not digits become "0". It never writes the vehicle file. The steps, the
// first that rejects ending the test:
//   1. garage: a vehicle of garage "1" to "6" whose garage flag is "0" is
//      rejected; any other garage character passes;
//   2. code tables k = 1 to 5: a selected code above "001" (compared as three
//      characters, so "000", "001" and blanks put no restriction) must equal
//      the vehicle's code of table k;
//   3. fuel: at least one fuel whose flag is "1" and whose selector is "1";
//   4. type: the vehicle's type is "1" to "5" and its selector is "1";
//   5. texts, each only when the filter is not all blanks, over the field's
//      full width (trailing blanks included): paint, registration office,
//      company, city. Only the vehicle's side is upper-cased, so a filter
//      typed in small letters matches nothing;
//   6. group code, when its filter is not all blanks, compared as stored.
#pragma once

namespace qv::common {

struct SelectionPlace {
  int garage_flags;  // offset of the six garage flags in the data block
  int tail;          // offset of the selected codes, where the tail starts
};

// The lists form (QVMAN15, 65,855 bytes) and the chart form (QVMAN20, 65,826).
inline constexpr SelectionPlace kListSelection{122, 65696};
inline constexpr SelectionPlace kChartSelection{102, 65667};
inline constexpr int kSelectionTailLength = 159;

namespace selection {
inline constexpr int kSelectedCodes = 0;
inline constexpr int kRowCounts = 15;
inline constexpr int kTrafficOffice = 30;
inline constexpr int kCompany = 60;
inline constexpr int kPaint = 90;
inline constexpr int kCity = 105;
inline constexpr int kGroup = 145;
inline constexpr int kFuel = 147;
inline constexpr int kTypes = 154;
}  // namespace selection

// Sets each of the vehicle's seven fuel flags that is not a digit to "0".
void ZeroNonDigitFuelFlags(char* vehicle);

// True when the vehicle (542 bytes, changed in memory as above) is rejected
// by the selection of `block` at `place`.
bool VehicleFilter(char* vehicle, const char* block, SelectionPlace place);

}  // namespace qv::common
