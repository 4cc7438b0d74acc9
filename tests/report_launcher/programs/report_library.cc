// A test library in the place of a report-menu library (LIBRARY_NAME, given
// at build time). Each call appends one line to $QV_TEST_CALL_LOG with the
// number of items and each item's length and bytes, and changes no item:
//
//   QVMAP05 items=1 10:"TESTE     "
//
// With $QV_TEST_HOLD_<NAME> naming a file, the call then appends one line
// ("<NAME> held") to $QV_TEST_LAUNCHER_LOG, so that a main program under test
// can wait for it, and keeps running while that file exists (at most 30
// seconds): a launcher at work in an option.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#define QV_STR2(x) #x
#define QV_STR(x) QV_STR2(x)

namespace {

constexpr char kName[] = QV_STR(LIBRARY_NAME);

std::string Setting(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  return v ? v : "";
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

extern "C" __attribute__((visibility("default"))) int LIBRARY_NAME(int count, void* const* items,
                                                                   const int* lengths) {
  std::string line = std::string(kName) + " items=" + std::to_string(count);
  for (int i = 0; i < count; ++i) {
    line += ' ' + std::to_string(lengths[i]) + ':' +
            Quoted(static_cast<const char*>(items[i]), lengths[i]);
  }
  Append(Setting("QV_TEST_CALL_LOG"), line + "\n");
  const std::string hold = Setting(std::string("QV_TEST_HOLD_") + kName);
  if (!hold.empty()) {
    Append(Setting("QV_TEST_LAUNCHER_LOG"), std::string(kName) + " held\n");
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (::access(hold.c_str(), F_OK) == 0 && std::chrono::steady_clock::now() < give_up) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  return 0;
}
