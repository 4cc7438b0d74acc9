// The forms settings (docs/forms.md lists them). A setting NAME can be given
// for one executable as NAME_<EXE>, where EXE is the process's executable file
// name upper-cased with every byte other than A-Z and 0-9 written as "_"
// (QV_DIALOG_SCRIPT_QVMAP00 for the report launcher): a program started as a
// run unit inherits its starter's environment, and would otherwise read the
// starter's script. The per-executable value wins; both are read through
// Setting (platform/sys/env.h).
#pragma once

#include <string>
#include <string_view>

namespace qv::forms {

std::string FormsSetting(std::string_view name);

// EXE as above, for the running process.
std::string ExecutableKey();

}  // namespace qv::forms
