// Which front end serves the process's calls. A test may set one; otherwise
// the settings choose at the first call that needs one:
//   QV_FRONTEND=script, or QV_DIALOG_SCRIPT set  -> the scripted front end;
//   QV_FRONTEND=<name>                            -> the front end registered
//                                                    under that name;
//   neither                                       -> "qt" when registered.
// An interactive front end registers itself (RegisterFrontEnd) before the
// program's first screen. When none can be started every call fails with
// kFrontEndFailure and one line on the standard error says why.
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

// Forgets the started front end (not the registrations).
void ResetFrontEnd();

}  // namespace qv::forms
