/*
 * Hands out increasing numbers for opaque area pointers and maps them back through one
 * process-wide map that takes no lock.
 */
#include "platform/forms/host_areas.h"

#include <map>

namespace qv::forms {
namespace {

struct Registry {
  std::map<std::uint32_t, void*> areas;
  std::uint32_t next = 1;
};

Registry& The() {
  static Registry r;
  return r;
}

}  // namespace

std::uint32_t RegisterHostArea(void* area) {
  Registry& r = The();
  // Handles start at 1, so 0 can report a null area or a spent range.
  if (area == nullptr || r.next > kMaxHostHandle) return 0;
  const std::uint32_t handle = r.next++;
  r.areas[handle] = area;
  return handle;
}

void UnregisterHostArea(std::uint32_t handle) { The().areas.erase(handle); }

void* FindHostArea(std::uint32_t handle) {
  const auto it = The().areas.find(handle);
  return it == The().areas.end() ? nullptr : it->second;
}

}  // namespace qv::forms
