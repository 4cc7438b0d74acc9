// A real program's screens in a test's workstation tree, called through the
// forms run-time as the program calls them: its installed definition copied
// in, its data block as the definition sizes it, its control block. Fields
// are named by their definition paths, so that the offsets come from the
// definition, which each program's own test holds against its data block.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/forms/control_block.h"
#include "platform/forms/definition.h"
#include "tests/forms/forms_home.h"

namespace qv::forms_qt::testing {

// Serves every later forms call of the test with the Qt front end.
::testing::AssertionResult UseQtFrontEnd();

class ProgramScreens {
 public:
  // `first` is the control value of the first call ("N" or "S").
  ProgramScreens(const qv::forms::testing::FormsHome& home, const std::string& program,
                 char first);

  int First();
  int Call(const std::string& procedure);

  qv::forms::FieldRef Field(const std::string& path) const;
  std::string Get(const std::string& path) const;
  // The bytes, cut to the field's width and blank-filled.
  void Put(const std::string& path, const std::string& bytes);
  char action() const { return data_[static_cast<std::size_t>(def_->action_offset)]; }

 private:
  std::shared_ptr<const qv::forms::Definition> def_;
  std::vector<char> data_;
  char control_[qv::forms::kControlBlockLength];
};

}  // namespace qv::forms_qt::testing
