// A host program run as its own process for a test, the way a workstation
// starts it: an argument vector without a shell, settings of its own ahead of
// the test process's environment, and its output caught for the checks.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qv::testing {

struct ProcessResult {
  // The exit code; 128 + the signal's number when a signal ended it, -1 when
  // the program did not start.
  int exit_code = -1;
  std::string out;         // standard output
  std::string err;         // standard error
  std::string transcript;  // the forms transcript, for a run with a dialog script
};

// Runs argv[0] (a host path) with the arguments and waits for it. Its
// environment is `settings` (NAME=VALUE) followed by the test process's own:
// getenv takes the first of two equal names, so a setting given here wins.
// It starts in `folder`, and its standard output and error go to stdout.txt
// and stderr.txt there, read back when it has ended.
ProcessResult RunProcess(const std::vector<std::string>& argv,
                         const std::vector<std::string>& settings,
                         const std::filesystem::path& folder);

}  // namespace qv::testing
