// QVMAN00's main procedure: the start-up in its fixed order, the main loop,
// and the end with the run registry's consent.
//
//   1  QVTASK "INI"; "NAO" ends without a message
//   2  QVMANSC with the stop flag; "1" ends without a message
//   3  the local folders under C:\QV; a failure ends without a message
//   4  the data root and the shared paths
//   5  the value factor
//   6  the sign-on screen (a forms failure ends)
//   7  the data root's \QV must be reachable, else "Sistema Off-Line" and end
//   8  no main-menu user file: an administrator name creates both, any other
//      gets "Usuário não autorizado" and ends
//   9  the calls to outside programs that a killed program owed, made now;
//      each that may be missing said (common/owed/owed_calls.h)
//  10  the main loop, from the option the sign-on screen returned
//  11  on "Z": QVMANAS, QVMANPS, QVTASK "FIM"; a refusal goes back to 10
//
// Every end returns from MainProcedure with no file open; the process exit
// code is then the return code of the last program called.
#pragma once

#include "common/frame.h"
#include "launcher/QVMAN00/main_state.h"

namespace qvman00 {

void MainProcedure(MainState& s, qv::frame::Params& params);

}  // namespace qvman00
