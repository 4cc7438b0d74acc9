// QVTASK, the run registry. The main program calls it with one 3-character
// item: "INI" at its start, "FIM" before it ends, signs off or changes the
// password. The answer "NAO" in the same item refuses; anything else lets the
// main program go on.
//
// It refuses "FIM" while a report launcher that this main program started is
// still running, since that launcher works for the user signed on now. The
// registry runs inside the main program's process, so such a launcher is a
// child of this process whose program is QVMAP00 and which has not ended (a
// launcher that has ended but is not reaped yet is a zombie and counts as
// gone). "INI" is always let through: one workstation may run the main
// program more than once.
#include <cstring>

#include "common/frame.h"
#include "platform/sys/processes.h"

namespace {

constexpr char kLauncherProgram[] = "QVMAP00";

struct RegistryState : qv::frame::ProgramState {};

void Registry(RegistryState&, qv::frame::Params& p) {
  char* request = p.item(1);
  if (std::memcmp(request, "FIM", 3) == 0 && qv::sys::ChildRunning(kLauncherProgram)) std::memcpy(request, "NAO", 3);
}

constexpr qv::frame::ItemDecl kItems[] = {{3}};

}  // namespace

QV_MODULE(QVTASK, RegistryState, Registry, kItems)
