// The report launcher's side of the sign-on channel: asks the main program
// that started this process whether `user10` (the ten bytes taken from the
// command line) is the user signed on there right now.
//
// The main program is found through the parent process id; its socket must
// lie in the private channel folder (channel_folder.h), and the process that
// answers must be that parent, run by the same user (SO_PEERCRED), so that no
// other program can answer in its place.
#pragma once

namespace qv::signon {

enum class Confirmation {
  kConfirmed,  // the main program confirms the user
  kRefused,    // it answers, and does not confirm
  kNoChannel,  // no main program answers: not started by one, or it has ended
};

Confirmation ConfirmSignedOnUser(const char* user10);

}  // namespace qv::signon
