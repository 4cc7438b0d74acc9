// Host areas: the areas of a front end's windows in which a program's own
// libraries draw (the chart window's chart library). A front end registers
// each area it shows and writes its handle into the definition's host field
// at every return; a library finds the area again by that handle.
//
// A handle is a number from 1 to 99,999,999, so that it fits the 8 digits
// the data blocks keep it in; it is never a native window id. Handles are
// not reused while the process lives. The registry knows nothing of the
// areas themselves (the Qt front end registers QWidget addresses and
// unregisters each one as it is destroyed); everything here runs in the
// thread of the windows.
#pragma once

#include <cstdint>

namespace qv::forms {

inline constexpr std::uint32_t kMaxHostHandle = 99999999;

// Registers an area; returns its handle, 0 when the handles are used up.
std::uint32_t RegisterHostArea(void* area);

// Forgets an area; its handle then names no area.
void UnregisterHostArea(std::uint32_t handle);

// The area a handle names, nullptr when it names none.
void* FindHostArea(std::uint32_t handle);

}  // namespace qv::forms
