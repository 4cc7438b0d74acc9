// A throw-away workstation tree for one forms test: the shared workstation
// tree with C:\QV\PRG holding copies of the test programs and their
// definitions, and no display, so that the run-time never opens a real
// window. All of it goes at the end.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/temp_workstation.h"

namespace qv::forms::testing {

class FormsHome {
 public:
  FormsHome();

  const std::filesystem::path& root() const { return ws_.root(); }
  std::filesystem::path Host(std::string_view relative) const { return ws_.Host(relative); }
  // Host path of C:\QV\PRG\<name>.
  std::string Prg(std::string_view name) const;
  void Write(std::string_view relative, std::string_view bytes) const {
    ws_.Write(relative, bytes);
  }
  std::string Read(std::string_view relative) const { return ws_.Read(relative); }

 private:
  qv::testing::TempWorkstation ws_;
};

// Lines of a text file (without their line ends).
std::vector<std::string> ReadLines(const std::string& host_path);

// The output of a program run as its own process.
using RunOutput = qv::testing::ProcessResult;

// Runs a host program with extra environment settings (NAME=VALUE) and waits.
RunOutput RunProgram(const std::string& program, const std::vector<std::string>& settings);

}  // namespace qv::forms::testing
