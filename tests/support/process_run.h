// A host program run as its own process for a test, the way a workstation
// starts it: an argument vector without a shell, settings of its own ahead of
// the test process's environment, and its output caught for the checks.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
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

// The same, the program started through `start`, which must run the spawn it
// is given once and leave its process id to be waited for: a report launcher
// started through the sign-on channel's ChannelServer::StartAsker, as the
// main program starts it.
using Starter = std::function<void(const std::function<pid_t()>& spawn)>;
ProcessResult RunProcess(const std::vector<std::string>& argv,
                         const std::vector<std::string>& settings,
                         const std::filesystem::path& folder, const Starter& start);

}  // namespace qv::testing
