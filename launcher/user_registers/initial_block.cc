/*
 * Blanks the block up to the twin's own size, then overlays the fields that do not start blank; a
 * negative admin_flag_at means no flag byte.
 */
#include "launcher/user_registers/initial_block.h"

#include <cstring>

#include "common/passwords/passwords.h"
#include "launcher/user_registers/layout.h"

namespace user_registers {

void SetStartingValues(const UserRegisterTwin& twin, char* data) {
  std::memset(data, ' ', twin.block_size);
  std::memcpy(data + block::kPassword, qv::passwords::kUnset, qv::passwords::kWidth);
  std::memset(data + block::kRights, '0', twin.right_count);
  if (twin.admin_flag_at >= 0) data[twin.admin_flag_at] = '0';
}

}  // namespace user_registers
