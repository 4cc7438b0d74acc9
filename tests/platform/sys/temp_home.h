// A throw-away workstation tree for one test: a fresh folder used as QV_HOME,
// with every path and date setting of the platform layer cleared, removed
// again (and the current folder restored) when the test ends.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sys/paths.h"

namespace qv::sys::testing {

class TempHome {
 public:
  TempHome() {
    old_cwd_ = std::filesystem::current_path();
    std::string tmpl = (std::filesystem::temp_directory_path() / "qv-sys-XXXXXX").string();
    root_ = ::mkdtemp(tmpl.data());
    ClearSettings();
    ::setenv("QV_HOME", root_.c_str(), 1);
    ResetPathSettings();
  }
  ~TempHome() {
    std::filesystem::current_path(old_cwd_);
    ClearSettings();
    ResetPathSettings();
    std::filesystem::remove_all(root_);
  }
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;

  const std::string& root() const { return root_; }

  // Writes a host file below the root, creating its folders.
  std::string Write(const std::string& rel, const std::string& bytes) const {
    const std::filesystem::path p = std::filesystem::path(root_) / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }

  static std::string Read(const std::string& host) {
    std::ifstream in(host, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  static void ClearSettings() {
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

  std::filesystem::path old_cwd_;
  std::string root_;
};

}  // namespace qv::sys::testing
