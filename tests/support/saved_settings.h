// The process's QV_ settings put aside for one test: on construction every
// setting whose name starts with QV_ is remembered and removed, so that no
// setting of the developer's shell or of an earlier test reaches the test; on
// destruction whatever QV_ settings the test left are removed and the
// remembered ones come back as they were.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace qv::testing {

class SavedSettings {
 public:
  SavedSettings();
  ~SavedSettings();
  SavedSettings(const SavedSettings&) = delete;
  SavedSettings& operator=(const SavedSettings&) = delete;

 private:
  std::vector<std::pair<std::string, std::string>> saved_;
};

// Removes every QV_ setting of the process.
void ClearQvSettings();

}  // namespace qv::testing
