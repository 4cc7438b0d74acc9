// A bare workstation tree for the platform layer's tests: the shared
// throw-away tree with nothing below its root, so that each test makes
// exactly the folders and files it is about.
#pragma once

#include "tests/support/temp_workstation.h"
#include "tests/support/text_files.h"

namespace qv::sys::testing {

class TempHome : public qv::testing::TempWorkstation {
 public:
  TempHome() : TempWorkstation("sys", {}) {}
};

}  // namespace qv::sys::testing
