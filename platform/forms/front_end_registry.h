// Which front end serves the process's calls. A test may set one; otherwise
// the setting QV_FRONTEND chooses at the first call that needs one:
//   script              -> the scripted front end;
//   <name> (qt)         -> the front end registered under that name, loaded
//                          from its library when it is not registered yet
//                          (front_end_library.h);
//   auto, or unset      -> the scripted front end when QV_DIALOG_SCRIPT is
//                          set, else "qt" when a display is there
//                          (DisplayPresent), else none.
// When none can be started every call fails with kFrontEndFailure and one
// line on the standard error says why.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/forms/front_end.h"

namespace qv::forms {

using FrontEndFactory = std::function<std::unique_ptr<FrontEnd>(std::string* why)>;

void RegisterFrontEnd(const std::string& name, FrontEndFactory factory);

// Serves every later call with `front_end` (nullptr: back to the settings).
void SetFrontEnd(std::shared_ptr<FrontEnd> front_end);

// The front end, started on first need; nullptr (with `why`) when none can be.
FrontEnd* ActiveFrontEnd(std::string* why);

// The front end when one is started already, else nullptr.
FrontEnd* StartedFrontEnd();

// The name of the front end that serves the process: the started one's ("" for
// one a test set with SetFrontEnd), or, before any is started, the one the
// settings choose ("" when they choose none). Starts nothing. Lets a program
// outside the forms (the print program) work unattended exactly when the
// screens do.
std::string FrontEndName();

// Forgets the started front end (not the registrations).
void ResetFrontEnd();

// The end of the run: forgets the started front end, then lets the front-end
// libraries end their toolkits (EndFrontEndLibraries). A process that ends
// without it (exit from a deeper place) leaves the front end alone: it is
// never destroyed by a static destructor, when its toolkit may be half gone.
void EndFrontEnd();

}  // namespace qv::forms
