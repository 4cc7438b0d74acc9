// For a child process that must die at a chosen form call, as a workstation
// whose terminal was closed there: the calls before it are answered from the
// dialog script of the settings (TempWorkstation::UseScript), and the `nth`
// call (1 the first) kills the process with SIGKILL before it is served.
// Call after UseScript, in the child.
#pragma once

namespace qv::testing {

void DieAtFormCall(int nth);

}  // namespace qv::testing
