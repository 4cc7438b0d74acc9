#include "platform/loader/unload_hooks.h"

#include <map>
#include <mutex>
#include <vector>

#include "platform/loader/loader.h"

namespace qv::loader {
namespace {

struct Hooks {
  std::mutex mu;
  int next_id = 1;
  std::map<int, UnloadHook> by_id;  // ordered by id: hooks run in the order they were added
};

Hooks& TheHooks() {
  static Hooks hooks;
  return hooks;
}

}  // namespace

int AddUnloadHook(UnloadHook hook) {
  Hooks& h = TheHooks();
  std::lock_guard<std::mutex> lock(h.mu);
  const int id = h.next_id++;
  h.by_id.emplace(id, std::move(hook));
  return id;
}

void RemoveUnloadHook(int id) {
  Hooks& h = TheHooks();
  std::lock_guard<std::mutex> lock(h.mu);
  h.by_id.erase(id);
}

void RunUnloadHooks(const std::string& win_path) {
  // The hooks run outside the lock on a copy, so that a hook may add or remove
  // hooks (or unload another library) without deadlocking.
  std::vector<UnloadHook> copy;
  {
    Hooks& h = TheHooks();
    std::lock_guard<std::mutex> lock(h.mu);
    for (const auto& [id, hook] : h.by_id) copy.push_back(hook);
  }
  for (const UnloadHook& hook : copy) hook(win_path);
}

}  // namespace qv::loader
