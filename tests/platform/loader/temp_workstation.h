// A throw-away workstation tree for one test: a fresh folder as QV_HOME with
// C:\QV\PRG, C:\QV\TMP and C:\QV\DTA, removed with everything in it at the end.
// Programs and libraries built for the tests are copied in from the build's
// program folder, so each test loads its own copy.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qv::testing {

class TempWorkstation {
 public:
  TempWorkstation();
  ~TempWorkstation();
  TempWorkstation(const TempWorkstation&) = delete;
  TempWorkstation& operator=(const TempWorkstation&) = delete;

  const std::filesystem::path& root() const { return root_; }
  // The host path under the root: Host("C/QV/PRG/QVMAN.INI").
  std::filesystem::path Host(std::string_view relative) const { return root_ / relative; }
  // Copies a file of the build's program folder into C:\QV\PRG.
  void Install(const std::string& name) const;
  // Writes a file with exactly these bytes.
  void WriteFile(std::string_view relative, std::string_view bytes) const;
  std::string ReadFile(std::string_view relative) const;

 private:
  std::filesystem::path root_;
  std::string saved_home_;
  bool had_home_ = false;
};

// The build's program folder (where the test modules and programs are built).
std::filesystem::path BuildProgramFolder();

}  // namespace qv::testing
