// The user registers' data block at the start of a run.
#pragma once

#include "launcher/user_registers/user_twins.h"

namespace user_registers {

// Action, kind, message, reserved and user blank, password "0000000000",
// every right (and QVMAN17's administrator flag) "0".
void SetStartingValues(const UserRegisterTwin& twin, char* data);

}  // namespace user_registers
