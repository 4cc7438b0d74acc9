#include "platform/forms/settings.h"

#include <unistd.h>

#include <cstdlib>

namespace qv::forms {

std::string ExecutableKey() {
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "";
  std::string_view path(buf, static_cast<std::size_t>(n));
  const std::size_t slash = path.rfind('/');
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  std::string key;
  for (char c : path) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    key += ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) ? c : '_';
  }
  return key;
}

std::string FormsSetting(std::string_view name) {
  const std::string plain(name);
  const std::string key = ExecutableKey();
  if (!key.empty()) {
    const char* own = std::getenv((plain + "_" + key).c_str());
    if (own != nullptr && *own != '\0') return own;
  }
  const char* value = std::getenv(plain.c_str());
  return value != nullptr ? value : "";
}

}  // namespace qv::forms
