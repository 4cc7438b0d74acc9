/*
 * Blanks the whole screen block first and then overwrites the fields that start otherwise, so the
 * full memset must stay ahead of the rest.
 */
#include "registers/documents/initial_block.h"

#include <cstring>

#include "registers/documents/layout.h"

namespace qvmap17 {

void SetStartingValues(char* data) {
  std::memset(data, ' ', kSize);
  std::memcpy(data + kCount, "0000", 4);
  std::memcpy(data + kSelected, "0000", 4);
  for (int r = 0; r < kListRows; ++r) std::memcpy(data + kList + r * kListRowWidth, "0000", 4);
  std::memset(data + kCreated, '0', 8);
  std::memset(data + kValidUntil, '0', 8);
  data[kOwnDigit] = '0';
  // Binary zero bytes here, not the digit '0'.
  std::memset(data + kOwnZeros1, 0, 8);
  std::memset(data + kOwnZeros2, 0, 2);
}

}  // namespace qvmap17
