// The loader tests' own libraries (TESTMOD1, TESTMOD2, TESTRAW) and program
// (TESTRUN) are built into the test build folder, not the program folder;
// each test copies the ones it uses into its workstation's C:\QV\PRG.
#pragma once

#include <filesystem>

namespace qv::loader_test {

inline std::filesystem::path TestModules() { return QV_TEST_LOADER_DIR; }

}  // namespace qv::loader_test
