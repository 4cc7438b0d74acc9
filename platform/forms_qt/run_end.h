// How a run with the Qt front end ends, whichever way it ends.
//
// - The program returns: the run-time's EndForms drops every session (each
//   window goes with its session), forgets the front end, and calls the
//   library's qv_forms_end_front_end, which deletes the windows that are left
//   (print previews) and then the application this library started. Nothing
//   of Qt is left for the process's static destructors, which would otherwise
//   delete windows after parts of Qt they use are gone.
// - SIGINT, SIGTERM or SIGHUP while the front end is started: the signal is
//   taken as the user closing the screens. The waiting call (or message box)
//   ends as the front end failing (kFrontEndFailure), so does every later
//   call, and the program leaves its loops as on any forms failure and ends
//   with the exit code it sets. The first signal puts the default action
//   back, so a second one ends a program that does not come back to its
//   screens. A signal the process was started to ignore stays ignored.
#pragma once

namespace qv::forms_qt {

// Takes the three signals over (once per process). Needs the application.
void WatchEndSignals();

// True once a signal asked the run to end: no call waits for the user again.
bool RunEnding();

// Deletes every window that is left, then the application when this library
// started it. Qt is not used afterwards in the process.
void EndApplication();

// Records that this library started the process's application.
void OwnApplication();

}  // namespace qv::forms_qt
