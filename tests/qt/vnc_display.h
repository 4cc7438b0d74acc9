// The run command's VNC display in tests: scripts/vnc.sh run as the run
// command runs it, and a display it serves for one test or suite.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace qv::forms_qt::testing {

struct ScriptRun {
  int exit_code = -1;
  std::string out, err;
};

// Runs scripts/vnc.sh with `args` and `settings` in place of DISPLAY and
// WAYLAND_DISPLAY, and waits for it.
ScriptRun RunScript(const std::vector<std::string>& args, const std::vector<std::string>& settings);

// True when the tool is installed where the system's packages put it.
bool Installed(const char* tool);
// True when Xvnc and vncpasswd are.
bool VncInstalled();

// A display of scripts/vnc.sh for one test or suite, kept until its owner
// (a child that only waits) is ended.
struct Display {
  pid_t owner = -1;
  std::string number, password, auth, runtime;
  int port = 0;
  std::string why;  // the script's standard error

  bool Start(const std::vector<std::string>& settings);
  // The settings that put a program's windows on this display.
  std::vector<std::string> Settings() const;
  void Stop();
};

}  // namespace qv::forms_qt::testing
