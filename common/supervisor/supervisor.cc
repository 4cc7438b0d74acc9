/*
 * Compares all ten bytes with fixed blank-padded names, so the item needs no terminator.
 */
#include "common/supervisor/supervisor.h"

#include <cstring>

namespace qv::common {

bool SupervisorCheck(const char* user) {
  return std::memcmp(user, "ADMIN     ", kUserWidth) == 0 ||
         std::memcmp(user, "SUPERVISOR", kUserWidth) == 0;
}

}  // namespace qv::common
