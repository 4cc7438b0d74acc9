// Where the sign-on channel's sockets live: a folder that only the user who
// runs the programs can open.
//
//   $QV_SIGNON_DIR                 when set (a host path)
//   $XDG_RUNTIME_DIR/qv-signon     else, when the session has a runtime folder
//   /tmp/qv-signon-<user id>       else
//
// The folder must be a real folder (not a link), owned by the effective user,
// with no rights for group or others. The main program creates it (mode 0700)
// when it is missing; a folder that fails the test is never used, by either
// side. Each main program's socket is named after its process id, so that a
// report launcher finds the main program that started it from its parent's
// process id alone.
#pragma once

#include <string>
#include <sys/types.h>

namespace qv::signon {

// The folder by the rule above.
std::string ChannelFolder();

// Checks the folder; with `create`, makes it first when it does not exist.
// False with `why` set when it is missing or not private.
bool CheckChannelFolder(const std::string& folder, bool create, std::string* why);

// The socket of the main program with process id `pid` in `folder`.
std::string ChannelSocketPath(const std::string& folder, pid_t pid);

}  // namespace qv::signon
