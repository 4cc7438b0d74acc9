/*
 * Works directly on the process environment, matching names by the prefix QV_. The constructor
 * copies the settings before clearing them, and the destructor clears again before restoring, so a
 * setting the test added does not survive.
 */
#include "tests/support/saved_settings.h"

#include <stdlib.h>

extern char** environ;

namespace qv::testing {

void ClearQvSettings() {
  for (char** e = environ; *e != nullptr;) {
    const std::string entry = *e;
    if (entry.rfind("QV_", 0) == 0) {
      ::unsetenv(entry.substr(0, entry.find('=')).c_str());
      e = environ;  // unsetenv reshuffles the table
    } else {
      ++e;
    }
  }
}

SavedSettings::SavedSettings() {
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    if (entry.rfind("QV_", 0) != 0) continue;
    const std::size_t eq = entry.find('=');
    // An entry without '=' is kept with an empty value.
    saved_.emplace_back(entry.substr(0, eq), eq == std::string::npos ? "" : entry.substr(eq + 1));
  }
  ClearQvSettings();
}

SavedSettings::~SavedSettings() {
  ClearQvSettings();
  for (const auto& [name, value] : saved_) ::setenv(name.c_str(), value.c_str(), 1);
}

}  // namespace qv::testing
