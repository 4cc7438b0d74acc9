// Internal: runs the registered unload hooks for one library (library.cc calls
// it between the close-all and the removal).
#pragma once

#include <string>

namespace qv::loader {

void RunUnloadHooks(const std::string& win_path);

}  // namespace qv::loader
