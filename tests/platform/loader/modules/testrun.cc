// TESTRUN: a program started as a run unit by the tests.
//   TESTRUN <out file> <exit code> <go file or -> [arguments...]
// Waits for the go file when one is named, then writes a first line naming
// the descriptors above 2 that it inherited, and each argument on a line of
// its own, to the out file (written beside it and renamed, so the out file
// appears complete). Exit code -N: ends by signal N instead.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

int main(int argc, char** argv) {
  if (argc < 4) return 100;
  std::string inherited;
  for (int fd = 3; fd < 256; ++fd) {
    if (fcntl(fd, F_GETFD) != -1) inherited += " " + std::to_string(fd);
  }
  const std::string go = argv[3];
  if (go != "-") {
    for (int i = 0; i < 6000 && access(go.c_str(), F_OK) != 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  const std::string out = argv[1];
  const std::string tmp = out + ".part";
  FILE* f = std::fopen(tmp.c_str(), "wb");
  if (f == nullptr) return 101;
  std::fprintf(f, "fds:%s\n", inherited.c_str());
  for (int i = 4; i < argc; ++i) std::fprintf(f, "%s\n", argv[i]);
  std::fclose(f);
  std::rename(tmp.c_str(), out.c_str());
  const int code = std::atoi(argv[2]);
  if (code < 0) raise(-code);
  return code;
}
