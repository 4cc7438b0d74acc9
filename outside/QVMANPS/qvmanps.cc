// QVMANPS: called by the main program without items at every attempt to end,
// before the run registry is asked. It has no work of its own here.
#include "common/frame.h"

namespace {

struct EndState : qv::frame::ProgramState {};

void Run(EndState&, qv::frame::Params&) {}

}  // namespace

QV_MODULE(QVMANPS, EndState, Run, qv::frame::kNoItems)
