// Action "A", ShowUserScreen, and any code no step knows: the screen again.
#include "launcher/user_registers/register.h"

namespace user_registers {

void UserRegister::General() { Show(block::kStateGeneral); }

}  // namespace user_registers
