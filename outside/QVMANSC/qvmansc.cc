// QVMANSC stand-in: the set-up library the main program calls right after the
// run registry, with one item, the stop flag. Until the set-up and update
// download is built, the workstation counts as set up: the flag is "0" and the
// main program goes on with the QVMAN.INI and QVMAN.DTA it finds.
#include "common/frame.h"

namespace {

struct SetupState : qv::frame::ProgramState {};

void Setup(SetupState&, qv::frame::Params& p) { *p.item(1) = '0'; }

constexpr qv::frame::ItemDecl kItems[] = {{1}};

}  // namespace

QV_MODULE(QVMANSC, SetupState, Setup, kItems)
