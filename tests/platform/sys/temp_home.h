// A bare workstation tree for the platform layer's tests: the shared
// throw-away tree with nothing below its root, so that each test makes
// exactly the folders and files it is about.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_workstation.h"
#include "tests/support/text_files.h"

namespace qv::sys::testing {

class TempHome : public qv::testing::TempWorkstation {
 public:
  TempHome() : TempWorkstation("sys", {}) {}
};

// The names in a host folder, sorted (the tests set up and look at host files
// directly).
inline std::vector<std::string> Names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    names.push_back(e.path().filename());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace qv::sys::testing
