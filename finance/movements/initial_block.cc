/*
 * Puts the screen data block into its starting state and empties the person list before a search,
 * both through one row reset.
 */
#include "finance/movements/initial_block.h"

#include <cstring>

#include "common/records/account_movement_record.h"
#include "finance/movements/entry.h"
#include "platform/sys/digits.h"

namespace qvmap02 {

namespace movement = qv::records::movement;

namespace {

void EmptyRow(char* row) {
  std::memcpy(row, "000000", 6);
  std::memset(row + 6, ' ', kPickRowWidth - 6);
}

}  // namespace

void SetStartingValues(char* data) {
  std::memset(data, ' ', kSize);
  std::memcpy(data + kCount, "000", 3);
  std::memcpy(data + kChosen, "000000", 6);
  std::memcpy(data + kAccountCode, "000000", 6);
  for (int r = 0; r < kPickRows; ++r) EmptyRow(data + kPickList + r * kPickRowWidth);
  char* l = data + kLine;
  // Date, entry and value lie side by side, so one fill of 8 + 4 + 11 bytes zeroes them and stops
  // short of the type, which stays blank.
  std::memset(l + movement::kDate, '0', movement::kKeyWidth + movement::kValueWidth);
  // The one byte past the person code is the mark, which so starts as "0".
  std::memset(l + movement::kPerson, '0', movement::kPersonWidth + 1);
}

// The list emptied; the count runs through the rows and ends at "101".
void MovementEntry::ClearPersonList() {
  for (int r = 0; r < kPickRows; ++r) EmptyRow(db() + kPickList + r * kPickRowWidth);
  qv::sys::StoreLast(db() + kCount, 3, kPickRows + 1);
}

}  // namespace qvmap02
