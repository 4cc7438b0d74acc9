// QVMAN17, the register of the main menu's users (\QV\DTA\QVMAN00.DTA), which
// the main menu calls from option "R" without items.
#include "common/frame.h"
#include "launcher/user_registers/register.h"

namespace {

struct MenuUserRegisterState : user_registers::RegisterState {
  MenuUserRegisterState() : RegisterState(user_registers::kMenuUsers) {}
};

void MenuUserRegisterMain(MenuUserRegisterState& s, qv::frame::Params&) {
  user_registers::UserRegister(s).Run();
}

}  // namespace

QV_MODULE(QVMAN17, MenuUserRegisterState, MenuUserRegisterMain, qv::frame::kNoItems)
