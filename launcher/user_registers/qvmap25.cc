// QVMAP25, the register of the report menu's users (\QV\DTA\QVMAP00.DTA),
// which the report launcher calls from option "U" without items.
#include "common/frame.h"
#include "launcher/user_registers/register.h"

namespace {

struct ReportUserRegisterState : user_registers::RegisterState {
  ReportUserRegisterState() : RegisterState(user_registers::kReportUsers) {}
};

void ReportUserRegisterMain(ReportUserRegisterState& s, qv::frame::Params&) {
  user_registers::UserRegister(s).Run();
}

}  // namespace

QV_MODULE(QVMAP25, ReportUserRegisterState, ReportUserRegisterMain, qv::frame::kNoItems)
