// The one line a loader failure writes on the standard output. Flushed at once,
// so that the line stands before anything a later crash or exit would hide.
#pragma once

#include <string_view>

namespace qv::loader {

void SayLine(std::string_view text);

}  // namespace qv::loader
