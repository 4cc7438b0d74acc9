// A throw-away workstation tree for one forms test: a fresh QV_HOME with
// C:\QV\PRG holding copies of the test programs and their definitions, every
// QV_ setting cleared, the forms run-time reset. All of it goes at the end.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qv::forms::testing {

class FormsHome {
 public:
  FormsHome();
  ~FormsHome();
  FormsHome(const FormsHome&) = delete;
  FormsHome& operator=(const FormsHome&) = delete;

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path Host(std::string_view relative) const { return root_ / relative; }
  // Host path of C:\QV\PRG\<name>.
  std::string Prg(std::string_view name) const;
  void Write(std::string_view relative, std::string_view bytes) const;
  std::string Read(std::string_view relative) const;

 private:
  std::filesystem::path root_;
  std::filesystem::path old_cwd_;
};

// Lines of a text file (without their line ends).
std::vector<std::string> ReadLines(const std::string& host_path);

// The output of a program run as its own process.
struct RunOutput {
  int exit_code = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs a host program with extra environment settings (NAME=VALUE) and waits.
RunOutput RunProgram(const std::string& program, const std::vector<std::string>& settings);

}  // namespace qv::forms::testing
