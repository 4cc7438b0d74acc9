/*
 * Looks a setting up under a name made for the running executable, then under its plain name, and
 * gives an empty string when neither exists.
 */
#include "platform/forms/settings.h"

#include "platform/sys/env.h"

namespace qv::forms {

std::string ExecutableKey() {
  std::string program;
  // Without a program path the key is empty, and FormsSetting reads the plain name alone.
  if (qv::sys::CurrentEnv().ProcessProgram(0, &program) != 0) return "";
  std::string_view path(program);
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
    if (const auto own = qv::sys::Setting(plain + "_" + key)) return *own;
  }
  return qv::sys::Setting(plain).value_or("");
}

}  // namespace qv::forms
