// A throw-away workstation for one main-program test: the shared tree whose
// C:\QV\PRG holds the main program, its screen definition, the shared
// libraries, the stand-ins of the run registry and the two end programs, a
// test library in the place of the set-up library, the shipped code tables
// and images, with C:\QV\DTA under the data root "C:". Tests add test libraries in the place of the menu's modules
// (they record each call), a test program in the place of the report
// launcher, user records and files, then run QVMAN00 as a process with a
// dialog script. Everything goes at the end.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/recfile/recfile.h"
#include "tests/support/temp_workstation.h"

namespace qv::launcher_test {

// The build's program folder, and the folder of the test programs.
inline std::filesystem::path BuildPrg() { return qv::testing::BuildProgramFolder(); }
std::filesystem::path TestPrograms();

// One line of a transcript.
struct FormLine {
  std::string procedure;
  std::string message;
  std::string action;  // "" for a call without one
  bool failed = false;
  std::string raw;
};

// The exit code, the standard output and error and the whole transcript,
// with the transcript's lines taken apart.
struct RunResult : qv::testing::ProcessResult {
  std::vector<FormLine> forms;
  // For assertion messages.
  std::string Describe() const;
};

// The stored form of a typed password for a user, as the sign-on keeps it.
std::string StoredPassword(std::string_view user, std::string_view digits);
inline const std::string kUnset = "0000000000";

class LauncherHome : public qv::testing::TempWorkstation {
 public:
  LauncherHome();
  ~LauncherHome();

  // Test libraries in C:\QV\PRG under these names (QVMAN01, QVMANAS, ...).
  void InstallRecorders(const std::vector<std::string>& names) const;
  // The real set-up library with its screen definition, unpacker and logo,
  // in the place of the test library that passes every workstation.
  void InstallSetupLibrary() const;
  // The test program in the place of C:\QV\PRG\QVMAP00.EXE.
  void InstallLauncher() const;

  // Records of the user files; `password` is the stored field (10 digits).
  void AddMenuUser(std::string_view user, std::string_view password,
                   std::string_view rights = std::string(17, '1')) const;
  void AddReportUser(std::string_view user, std::string_view password,
                     std::string_view rights = std::string(30, '1')) const;
  // C:\QV\PRG\QVMAN.DTA with one configuration record, dated 1 March 2024,
  // holding the value factor (10 digits), at that record number.
  void PutConfig(const std::string& factor, int record_number = 1) const;
  // The record of a user ("" when not on file).
  std::string MenuUser(std::string_view user) const;
  std::string ReportUser(std::string_view user) const;
  // Every record of a user file in key order.
  std::vector<std::string> MenuUsers() const;
  std::vector<std::string> ReportUsers() const;

  // Runs C:\QV\PRG\QVMAN00 (or `program`) with the script and the settings
  // given (NAME=VALUE) besides the workstation's own.
  RunResult Run(std::string_view script, const std::vector<std::string>& settings = {}) const;
  RunResult RunProgram(const std::string& program, std::string_view script,
                       const std::vector<std::string>& settings = {}) const;

  // The lines the test libraries logged, in call order.
  std::vector<std::string> Calls() const;
  // The lines of the test report launchers; waits (at most 20 seconds) until
  // there are at least `n`, since a launcher runs beside the main program.
  std::vector<std::string> LauncherLines(std::size_t n) const;
};

}  // namespace qv::launcher_test
