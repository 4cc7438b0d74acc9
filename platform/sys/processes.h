// What the system asks about processes, answered from the host's process
// table through the Env (env.h): one reader of a process's status line for
// every caller (the sign-on channel, the run registry).
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "platform/sys/env.h"

namespace qv::sys {

// Reads a process's status line ("<pid> (<command>) <state> <parent> ...").
// The command may hold blanks and parentheses, so the fields are taken after
// its last ")". False when the line does not have that shape.
bool ParseProcessStatusLine(std::string_view line, ProcessStatus* out);

// The parent process id of `pid`; -1 when the process is gone or cannot be
// told.
pid_t ParentOf(pid_t pid);

// True when a child of this process that has not ended (a zombie counts as
// ended) runs the program file named `program` (the last part of its path;
// a program file replaced while it runs still counts).
bool ChildRunning(std::string_view program);

}  // namespace qv::sys
