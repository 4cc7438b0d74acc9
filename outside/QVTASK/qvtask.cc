// QVTASK, the run registry. The main program calls it with one 3-character
// item: "INI" at its start, "FIM" before it ends, signs off or changes the
// password. The answer "NAO" in the same item refuses; anything else lets the
// main program go on.
//
// It refuses "FIM" while a report launcher that this main program started is
// still running, since that launcher works for the user signed on now. The
// registry runs inside the main program's process, so such a launcher is a
// child of this process whose program is QVMAP00 and which has not ended (a
// launcher that has ended but is not reaped yet is a zombie and counts as
// gone). "INI" is always let through: one workstation may run the main
// program more than once.
#include <dirent.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "common/frame.h"

namespace {

constexpr char kLauncherProgram[] = "QVMAP00";

struct RegistryState : qv::frame::ProgramState {};

// State and parent id of a process, from its stat line; false when it is gone.
bool StatOf(const std::string& pid, char* state, long* ppid) {
  std::ifstream in("/proc/" + pid + "/stat");
  std::string line;
  if (!std::getline(in, line)) return false;
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos) return false;
  std::istringstream rest(line.substr(close + 1));
  return static_cast<bool>(rest >> *state >> *ppid);
}

// The file name of the program a process runs.
std::string ProgramOf(const std::string& pid) {
  char buf[4096];
  const ssize_t n = ::readlink(("/proc/" + pid + "/exe").c_str(), buf, sizeof buf - 1);
  if (n <= 0) return {};
  std::string path(buf, static_cast<std::size_t>(n));
  // A program file replaced while it runs reads "<path> (deleted)".
  constexpr char kDeleted[] = " (deleted)";
  if (path.size() > sizeof kDeleted - 1 &&
      path.compare(path.size() - (sizeof kDeleted - 1), std::string::npos, kDeleted) == 0) {
    path.resize(path.size() - (sizeof kDeleted - 1));
  }
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool LauncherRunning() {
  DIR* proc = ::opendir("/proc");
  if (proc == nullptr) return false;
  const long self = static_cast<long>(::getpid());
  bool found = false;
  while (dirent* e = ::readdir(proc)) {
    if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
    char state = 0;
    long ppid = -1;
    if (!StatOf(e->d_name, &state, &ppid) || ppid != self || state == 'Z') continue;
    if (ProgramOf(e->d_name) == kLauncherProgram) {
      found = true;
      break;
    }
  }
  ::closedir(proc);
  return found;
}

void Registry(RegistryState&, qv::frame::Params& p) {
  char* request = p.item(1);
  if (std::memcmp(request, "FIM", 3) == 0 && LauncherRunning()) std::memcpy(request, "NAO", 3);
}

constexpr qv::frame::ItemDecl kItems[] = {{3}};

}  // namespace

QV_MODULE(QVTASK, RegistryState, Registry, kItems)
