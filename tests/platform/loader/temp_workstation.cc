/*
 * Builds a temporary folder tree and points the process at it through QV_HOME, then removes the
 * tree and puts QV_HOME back on destruction. The path settings are reset after each of these
 * environment changes. The environment is shared by the whole process, so objects whose lifetimes
 * overlap must be destroyed in reverse order. The file helpers resolve their names against root_.
 */
#include "tests/platform/loader/temp_workstation.h"

#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/sys/paths.h"

namespace qv::testing {

std::filesystem::path BuildProgramFolder() { return QV_TEST_PRG_DIR; }

TempWorkstation::TempWorkstation() {
  std::string pattern = (std::filesystem::temp_directory_path() / "qvws-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern holds the real folder name only after this call.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  if (const char* home = std::getenv("QV_HOME")) {
    had_home_ = true;
    saved_home_ = home;
  }
  setenv("QV_HOME", root_.c_str(), 1);
  // A drive pointed elsewhere by the environment would escape the tree.
  unsetenv("QV_DRIVE_C");
  unsetenv("QV_DRIVE_F");
  unsetenv("QV_CURRENT_DRIVE");
  qv::sys::ResetPathSettings();
  for (const char* dir : {"C/QV/PRG", "C/QV/TMP", "C/QV/DTA"}) {
    std::filesystem::create_directories(root_ / dir);
  }
}

TempWorkstation::~TempWorkstation() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(root_, ec);
  if (had_home_) {
    setenv("QV_HOME", saved_home_.c_str(), 1);
  } else {
    unsetenv("QV_HOME");
  }
  qv::sys::ResetPathSettings();
}

void TempWorkstation::Install(const std::string& name) const {
  std::filesystem::copy_file(BuildProgramFolder() / name, root_ / "C/QV/PRG" / name,
                             std::filesystem::copy_options::overwrite_existing);
}

void TempWorkstation::WriteFile(std::string_view relative, std::string_view bytes) const {
  const std::filesystem::path p = Host(relative);
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as an empty string, just like an empty file.
std::string TempWorkstation::ReadFile(std::string_view relative) const {
  std::ifstream in(Host(relative), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace qv::testing
