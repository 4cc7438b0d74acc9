/*
 * Blanks the whole block first, because the rights lie inside it.
 */
#include "launcher/QVMAP00/screen_block.h"

#include <cstring>

namespace qvmap00::screen {

void SetStartingValues(char* block) {
  std::memset(block, ' ', kSize);
  std::memset(block + kRights, '0', kRightCount);
}

}  // namespace qvmap00::screen
