// A test library in the place of the set-up library QVMANSC: the workstation
// counts as set up, the stop flag is "0" and nothing is touched, so that the
// main program's tests lay out QVMAN.INI and QVMAN.DTA as each case needs.
// The tests of a new workstation install the real library instead.
#include "common/frame.h"

namespace {

struct SetupState : qv::frame::ProgramState {};

void Setup(SetupState&, qv::frame::Params& p) { *p.item(1) = '0'; }

constexpr qv::frame::ItemDecl kItems[] = {{1}};

}  // namespace

QV_MODULE(QVMANSC, SetupState, Setup, kItems)
