#include "platform/forms/front_end_library.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace qv::forms {
namespace {

bool SafeName(std::string_view name) {
  if (name.empty() || name.size() > 32) return false;
  for (const char c : name) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

bool Set(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0';
}

// The folder of the library this code is linked into (the platform library).
std::string OwnFolder() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&FrontEndLibraryPath), &info) == 0 ||
      info.dli_fname == nullptr) {
    return ".";
  }
  std::string path = info.dli_fname;
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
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
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NODELETE);
  if (handle == nullptr) {
    const char* err = ::dlerror();
    *why = "front end \"" + std::string(name) + "\" cannot be loaded: " +
           (err != nullptr ? err : path);
    return false;
  }
  using Register = int (*)();
  auto reg = reinterpret_cast<Register>(::dlsym(handle, "qv_forms_register_front_end"));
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
