// The process's stack of open sessions. "N" replaces the whole stack, "S"
// pushes a session over its caller's, and a session goes when its module is
// unloaded: the loader's unload hook drops the session whose definition
// declares the unloaded program, with any session above it. A program's
// control block carries its session's number, so that a caller's "C" call is
// served by the caller's own session even when a module it called was never
// unloaded: the sessions above it are then dropped as the module's screens
// are gone.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/forms/front_end.h"

namespace qv::forms {

// Pushes a session (after dropping every open one when `replace`), tells the
// started front end, and returns a copy of it.
Session PushSession(std::string definition_name, std::shared_ptr<const Definition> def,
                    bool replace);

// The session that serves a call: the one numbered `id`, or the innermost when
// `id` is 0. Sessions above it are dropped. False when there is none.
bool SelectSession(std::uint32_t id, Session* out);

// The open session numbered `id` (not 0), without dropping any. False when
// there is none.
bool FindSession(std::uint32_t id, Session* out);

// Drops one session and every session above it (a first call that failed).
void DropSession(std::uint32_t id);

// Drops the session of `program` (as the loader names a library: a path, with
// or without .DLL or .so) and every session above it.
void DropProgramSessions(std::string_view library_path);

// Registers the unload hook once per process.
void EnsureUnloadHook();

int SessionDepth();
void DropAllSessions();

}  // namespace qv::forms
