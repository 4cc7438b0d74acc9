#include "tests/forms/forms_home.h"

#include <stdlib.h>

#include <stdexcept>

#include "tests/support/text_files.h"

namespace qv::forms::testing {

FormsHome::FormsHome() : ws_("forms", {"C/QV/PRG"}) {
  // Without a script the run-time would open real windows on the tester's
  // display and wait for a person.
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  for (const char* name : {"FORMTEST.so", "FORMTEST.qvf", "FORMMAIN.qvf"}) ws_.Install(name);
}

std::string FormsHome::Prg(std::string_view name) const {
  return ws_.Host("C/QV/PRG").append(name).string();
}

std::vector<std::string> ReadLines(const std::string& host_path) {
  return qv::testing::Lines(qv::testing::ReadHostFile(host_path));
}

RunOutput RunProgram(const std::string& program, const std::vector<std::string>& settings) {
  // The program's output is caught in a folder of its own, so that it
  // leaves nothing in the workstation tree the test looks at.
  std::string folder = (std::filesystem::temp_directory_path() / "qv-forms-run-XXXXXX").string();
  if (::mkdtemp(folder.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  RunOutput result = qv::testing::RunProcess({program}, settings, folder);
  std::filesystem::remove_all(folder);
  return result;
}

}  // namespace qv::forms::testing
