// Interactive front ends live in libraries of their own, so that neither the
// platform library nor any program links a widget toolkit: a workstation
// without a display, and every scripted run, never loads one. The library of
// front end NAME is QVFORMS<NAME>.so (upper-cased) in the folder that holds
// the platform library, which on a workstation is C:\QV\PRG. It exports
//
//   extern "C" int qv_forms_register_front_end(void);
//
// which registers its factory (RegisterFrontEnd) under NAME and returns 0,
// and may export
//
//   extern "C" void qv_forms_end_front_end(void);
//
// which ends its toolkit at the end of the run (EndFrontEndLibraries).
// A loaded front-end library stays loaded for the life of the process: a
// toolkit keeps state that cannot be unmapped safely.
#pragma once

#include <string>
#include <string_view>

namespace qv::forms {

// Loads and registers the library of `name` (lower-case letters and digits
// only, since the name becomes a file name). False with `why` when the file
// is missing, does not load, or has no registration entry.
bool LoadFrontEndLibrary(std::string_view name, std::string* why);

// Calls qv_forms_end_front_end of every loaded front-end library that has
// one, once: the end of the run, after the front end itself is gone. The Qt
// library counts when another library loaded it (the print preview's) too.
void EndFrontEndLibraries();

// The host path LoadFrontEndLibrary would load for `name`.
std::string FrontEndLibraryPath(std::string_view name);

// True when the process has somewhere to show windows: DISPLAY or
// WAYLAND_DISPLAY is set, or QT_QPA_PLATFORM names a platform explicitly
// (offscreen test runs, a VNC platform).
bool DisplayPresent();

}  // namespace qv::forms
