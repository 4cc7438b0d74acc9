#include "platform/forms/front_end_library.h"

#include <dlfcn.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/sys/env.h"

namespace qv::forms {
namespace {

bool SafeName(std::string_view name) {
  if (name.empty() || name.size() > 32) return false;
  for (const char c : name) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

bool Set(const char* name) { return qv::sys::Setting(name).has_value(); }

// The folder of the library this code is linked into (the platform library).
std::string OwnFolder() {
  return qv::sys::CurrentEnv().FolderOfCode(reinterpret_cast<const void*>(&FrontEndLibraryPath));
}

// The libraries loaded, in load order; never destroyed, since the end of the
// run may come from a static destructor's time.
std::vector<void*>& Loaded() {
  static auto* loaded = new std::vector<void*>();
  return *loaded;
}

}  // namespace

std::string FrontEndLibraryPath(std::string_view name) {
  std::string stem = "QVFORMS";
  for (const char c : name) stem += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  return OwnFolder() + "/" + stem + ".so";
}

bool LoadFrontEndLibrary(std::string_view name, std::string* why) {
  if (!SafeName(name)) {
    *why = "no front end named \"" + std::string(name) + "\"";
    return false;
  }
  const std::string path = FrontEndLibraryPath(name);
  qv::sys::Env& env = qv::sys::CurrentEnv();
  std::string err;
  void* handle = env.OpenLibrary(path, /*keep_loaded=*/true, &err);
  if (handle == nullptr) {
    *why = "front end \"" + std::string(name) + "\" cannot be loaded: " + err;
    return false;
  }
  using Register = int (*)();
  auto reg = reinterpret_cast<Register>(env.LibrarySymbol(handle, "qv_forms_register_front_end"));
  if (reg == nullptr) {
    *why = path + " has no qv_forms_register_front_end";
    return false;
  }
  if (reg() != 0) {
    *why = path + " could not register its front end";
    return false;
  }
  Loaded().push_back(handle);
  return true;
}

void EndFrontEndLibraries() {
  std::vector<void*>& loaded = Loaded();
  // The Qt library may also be in the process as a library that another one
  // needs (the print preview's), without any front end started: it has a
  // toolkit to end all the same. Found by its file name, loaded or not.
  const std::string qt = FrontEndLibraryPath("qt");
  if (void* h = ::dlopen(qt.substr(qt.rfind('/') + 1).c_str(), RTLD_NOW | RTLD_NOLOAD)) {
    if (std::find(loaded.begin(), loaded.end(), h) == loaded.end()) loaded.insert(loaded.begin(), h);
  }
  for (auto it = loaded.rbegin(); it != loaded.rend(); ++it) {
    using End = void (*)();
    if (auto end = reinterpret_cast<End>(::dlsym(*it, "qv_forms_end_front_end"))) end();
  }
  loaded.clear();
}

bool DisplayPresent() {
  return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("QT_QPA_PLATFORM");
}

}  // namespace qv::forms
