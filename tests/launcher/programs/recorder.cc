// A test library that stands in for any program the main program or the
// report launcher calls by name (RECORDER_NAME, given at build time): it appends one line per call to
// the file $QV_TEST_CALL_LOG, with the number of items and each item's length
// and bytes, and changes no item:
//
//   QVMAN01 items=2 10:"ADMIN     " 10:"0000010000"
//
// Two settings, each for one name (QV_TEST_AWAIT_QVMAN03, ...), let a test
// hold the main program at a known point while a report launcher it started
// does its part:
//   QV_TEST_AWAIT_<NAME>=1        before recording, wait until the report
//                                 launchers' log $QV_TEST_LAUNCHER_LOG holds
//                                 one line more than this library has calls
//                                 logged before (so the n-th call waits for
//                                 the n-th launcher to have asked and written);
//   QV_TEST_RELEASE_<NAME>=<file> delete that file (a running test launcher
//                                 waits while it exists), then wait until no
//                                 child of this process runs QVMAP00.
//   QV_TEST_HOLD_<NAME>=<file>    after recording, append "<NAME> held" to
//                                 $QV_TEST_LAUNCHER_LOG and keep running while
//                                 that file exists: a report launcher at work
//                                 in one of its options.
// Each wait gives up after 20 seconds, so a broken test cannot hang.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#define QV_STR2(x) #x
#define QV_STR(x) QV_STR2(x)

namespace {

constexpr char kName[] = QV_STR(RECORDER_NAME);

std::string Setting(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  return v ? v : "";
}

int CountLines(const std::string& file, const std::string& prefix) {
  std::ifstream in(file);
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.compare(0, prefix.size(), prefix) == 0) ++n;
  }
  return n;
}

template <class Done>
void WaitUntil(Done done) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done() && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

bool LauncherChildRunning() {
  DIR* proc = ::opendir("/proc");
  if (proc == nullptr) return false;
  bool found = false;
  while (dirent* e = ::readdir(proc)) {
    if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
    std::ifstream in(std::string("/proc/") + e->d_name + "/stat");
    std::string line;
    if (!std::getline(in, line)) continue;
    const std::size_t close = line.rfind(')');
    const std::size_t open = line.find('(');
    if (close == std::string::npos || open == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 1));
    char state = 0;
    long ppid = -1;
    rest >> state >> ppid;
    if (ppid == static_cast<long>(::getpid()) && state != 'Z' &&
        line.substr(open + 1, close - open - 1) == "QVMAP00") {
      found = true;
      break;
    }
  }
  ::closedir(proc);
  return found;
}

void Append(const std::string& file, const std::string& line) {
  if (file.empty()) return;
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (fd < 0) return;
  (void)!::write(fd, line.data(), line.size());
  ::close(fd);
}

std::string Quoted(const char* bytes, int n) {
  std::string out = "\"";
  for (int i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 32 || c >= 127) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int RECORDER_NAME(int count, void* const* items,
                                                                    const int* lengths) {
  const std::string log = Setting("QV_TEST_CALL_LOG");
  if (Setting(std::string("QV_TEST_AWAIT_") + kName) == "1") {
    const int want = CountLines(log, std::string(kName) + " ") + 1;
    const std::string launchers = Setting("QV_TEST_LAUNCHER_LOG");
    WaitUntil([&] { return CountLines(launchers, "") >= want; });
  }
  const std::string release = Setting(std::string("QV_TEST_RELEASE_") + kName);
  if (!release.empty()) {
    ::unlink(release.c_str());
    WaitUntil([] { return !LauncherChildRunning(); });
  }

  std::string line = std::string(kName) + " items=" + std::to_string(count);
  for (int i = 0; i < count; ++i) {
    line += ' ' + std::to_string(lengths[i]) + ':' +
            Quoted(static_cast<const char*>(items[i]), lengths[i]);
  }
  Append(log, line + '\n');
  const std::string hold = Setting(std::string("QV_TEST_HOLD_") + kName);
  if (!hold.empty()) {
    Append(Setting("QV_TEST_LAUNCHER_LOG"), std::string(kName) + " held\n");
    WaitUntil([&] { return ::access(hold.c_str(), F_OK) != 0; });
  }
  return 0;
}
