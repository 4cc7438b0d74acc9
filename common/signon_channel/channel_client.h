// The report launcher's side of the sign-on channel: asks the main program
// that started this process whether `user10` (the ten bytes taken from the
// command line) is the user signed on there right now.
//
// The main program is found through the parent process id; its socket must
// lie in the private channel folder (channel_folder.h), and the process that
// answers must be that parent, run by the same user (SO_PEERCRED), so that no
// other program can answer in its place. Any program of the same account
// can open a socket under its own process id and start a launcher, so the
// parent must also run the main program of this workstation tree: the
// operating system's word on the parent's executable (/proc) must name
// `main_program`, by default InstalledMainProgram(). A parent that runs
// anything else is no channel at all.
#pragma once

#include <string>

namespace qv::signon {

enum class Confirmation {
  kConfirmed,  // the main program confirms the user
  kRefused,    // it answers, and does not confirm
  kNoChannel,  // no main program answers: not started by one, or it has ended
};

// QVMAN00 in the folder of this process's own executable, as the operating
// system names it (no setting can move it): the installed main program
// beside the installed report launcher. "" when it cannot be told.
std::string InstalledMainProgram();

Confirmation ConfirmSignedOnUser(const char* user10,
                                 const std::string& main_program = InstalledMainProgram());

}  // namespace qv::signon
