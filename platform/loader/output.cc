/*
 * Writes text by its length, so a view without a terminator works.
 */
#include "platform/loader/output.h"

#include <cstdio>

namespace qv::loader {

void SayLine(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace qv::loader
