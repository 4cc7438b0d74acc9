#include "outside/QVIMP/spool_copy.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/sys/paths.h"

namespace qvimp {
namespace {

constexpr std::string_view kPrefix = "QVIMP-";
constexpr std::string_view kSuffix = ".LSP";

// The number of a copy's name, 0 for any other name.
long long NumberOf(const std::string& name) {
  if (name.size() <= kPrefix.size() + kSuffix.size() || name.rfind(kPrefix, 0) != 0 ||
      name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0) {
    return 0;
  }
  const std::string digits =
      name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
  if (digits.size() > 15 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
  return std::atoll(digits.c_str());
}

std::string NameOf(long long n) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%06lld", n);
  return std::string(kPrefix) + digits + std::string(kSuffix);
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

std::string PrintFolder() {
  const char* setting = std::getenv("QV_PRINT_DIR");
  return qv::sys::MapPath(setting != nullptr && *setting != '\0' ? std::string_view(setting)
                                                                  : kDefaultPrintFolder);
}

bool KeepCopy(std::string_view bytes, std::string* kept, std::string* why) {
  namespace fs = std::filesystem;
  const fs::path folder = PrintFolder();
  std::error_code ec;
  fs::create_directories(folder, ec);
  long long highest = 0;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    highest = std::max(highest, NumberOf(entry.path().filename().string()));
  }
  if (ec) {
    *why = "cannot use the folder " + folder.string() + ": " + ec.message();
    return false;
  }
  // Written whole under a name of its own first, then linked to its number:
  // link never replaces a name, so a number another program took in the
  // meantime sends this copy on to the next one.
  const fs::path temp = folder / (".QVIMP-" + std::to_string(::getpid()) + ".tmp");
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    *why = "cannot write " + temp.string() + ": " + std::strerror(errno);
    return false;
  }
  const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  const int saved = errno;
  ::close(fd);
  if (!written) {
    ::unlink(temp.c_str());
    *why = "cannot write " + temp.string() + ": " + std::strerror(saved);
    return false;
  }
  for (long long n = highest + 1;; ++n) {
    const fs::path target = folder / NameOf(n);
    if (::link(temp.c_str(), target.c_str()) == 0) {
      ::unlink(temp.c_str());
      *kept = target.string();
      return true;
    }
    if (errno != EEXIST) {
      *why = "cannot keep " + target.string() + ": " + std::strerror(errno);
      ::unlink(temp.c_str());
      return false;
    }
  }
}

}  // namespace qvimp
