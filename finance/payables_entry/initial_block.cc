/*
 * Blanks the whole data block, then lays zeros and the starting title over it, so the fill must
 * come first.
 */
#include "finance/payables_entry/initial_block.h"

#include <cstring>

#include "common/records/payable_title_record.h"
#include "finance/payables_entry/layout.h"

namespace qvmap01 {

void SetStartingValues(char* data) {
  std::memset(data, ' ', kSize);
  data[kClearFormFlag] = '0';
  std::memcpy(data + kCount, "000", 3);
  std::memset(data + kChosenCode, '0', 10);
  // Only each row's code gets zeros; its text stays blank.
  for (int r = 0; r < kPickRows; ++r) std::memset(data + kPickList + r * kPickRowWidth, '0', 10);
  qv::records::StartingTitleImage(data + kTitle);
}

}  // namespace qvmap01
