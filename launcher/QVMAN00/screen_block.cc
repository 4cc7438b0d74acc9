/*
 * Blanks the whole block first; the zeros for password and rights must come after, or be wiped.
 */
#include "launcher/QVMAN00/screen_block.h"

#include <cstring>

namespace qvman00::screen {

void SetStartingValues(char* block) {
  std::memset(block, ' ', kSize);
  std::memcpy(block + kPassword, "0000000000", kPasswordWidth);
  std::memset(block + kRights, '0', kRightCount);
  block[kAdmin] = '0';
}

}  // namespace qvman00::screen
