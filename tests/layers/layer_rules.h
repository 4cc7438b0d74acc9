// The rules that keep the layers of the tree apart, checked on the sources
// as they stand:
//
//   * platform/ includes only platform/ (never common/, a program or a test);
//   * common/ includes only platform/ and common/;
//   * a program (<area>/<program>/, the areas being launcher, registers,
//     maintenance, finance, charts, setup, outside and tools) includes only
//     platform/, common/ and its own folder: programs meet through the loader
//     and the data files, never through each other's sources;
//   * code outside platform/ reaches the operating system only through the
//     platform layer: no open, fopen, file streams, std::filesystem, getenv,
//     fork or exec, dlopen, sockets or /proc of its own.
//
// tests/ and bench/ are not checked: they build workstation trees, start
// processes and read this very tree, and may use the host directly to do so.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qv::testing {

// Every breach under `root`, one line each: "<path>:<line>: <what>", in path
// order.
std::vector<std::string> LayerViolations(const std::filesystem::path& root);

}  // namespace qv::testing
