/*
 * Keeps a list of routines per thread, each held once, and runs them in the order they were added
 * when BeforeWait is called.
 */
#include "platform/sys/waits.h"

#include <algorithm>
#include <vector>

namespace qv::sys {
namespace {

std::vector<LetGoFn>& Routines() {
  thread_local std::vector<LetGoFn> routines;
  return routines;
}

}  // namespace

void AddBeforeWait(LetGoFn fn) {
  std::vector<LetGoFn>& r = Routines();
  if (std::find(r.begin(), r.end(), fn) == r.end()) r.push_back(fn);
}

void BeforeWait() {
  for (LetGoFn fn : Routines()) fn();
}

}  // namespace qv::sys
