#include "outside/QVIMP/spool_copy.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sys/env.h"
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

}  // namespace

std::string PrintFolder() {
  return qv::sys::MapPath(qv::sys::Setting("QV_PRINT_DIR").value_or(std::string(kDefaultPrintFolder)));
}

namespace {

// The folder and the folders above it, as a tree of folders is made.
void MakeFolders(qv::sys::Env& env, const std::string& folder) {
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    env.MakeFolder(folder.substr(0, slash), 0777);
    if (slash == std::string::npos) break;
  }
}

// Keeps the copy that `write` puts into the file it is given, under the next
// number. `write` answers 0, or an error with its own `why` set.
bool KeepCopyWith(const std::function<int(qv::sys::WritableFile&, std::string*)>& write,
                  std::string* kept, std::string* why) {
  qv::sys::Env& env = qv::sys::CurrentEnv();
  std::string folder = PrintFolder();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  MakeFolders(env, folder);
  std::vector<std::string> names;
  if (const int err = env.ListFolder(folder, &names)) {
    *why = "cannot use the folder " + folder + ": " + std::strerror(err);
    return false;
  }
  long long highest = 0;
  for (const std::string& name : names) highest = std::max(highest, NumberOf(name));
  // Written whole under a name of its own first, then linked to its number:
  // link never replaces a name, so a number another program took in the
  // meantime sends this copy on to the next one. A copy of a large listing
  // is written past the page cache: nobody reads it soon.
  const std::string temp = folder + "/.QVIMP-" + std::to_string(env.ProcessId()) + ".tmp";
  std::unique_ptr<qv::sys::WritableFile> out;
  int err = env.NewWritableFile(temp, qv::sys::WriteMode::kTruncateUncached, 0644, &out);
  if (err != 0) {
    *why = "cannot write " + temp + ": " + std::strerror(err);
    return false;
  }
  std::string source_why;
  err = write(*out, &source_why);
  const bool source_failed = err != 0 && !source_why.empty();
  if (err == 0) err = out->Sync();
  const int closed = out->Close();
  if (err == 0) err = closed;
  if (err != 0) {
    env.RemoveFile(temp);
    *why = source_failed ? source_why : "cannot write " + temp + ": " + std::strerror(err);
    return false;
  }
  for (long long n = highest + 1;; ++n) {
    const std::string target = folder + "/" + NameOf(n);
    err = env.LinkFile(temp, target);
    if (err == 0) {
      env.RemoveFile(temp);
      *kept = target;
      return true;
    }
    if (err != EEXIST) {
      *why = "cannot keep " + target + ": " + std::strerror(err);
      env.RemoveFile(temp);
      return false;
    }
  }
}

}  // namespace

bool KeepCopy(std::string_view bytes, std::string* kept, std::string* why) {
  return KeepCopyWith([&](qv::sys::WritableFile& out, std::string*) { return out.Append(bytes); },
                      kept, why);
}

bool KeepCopyOfFile(const std::string& host_path, std::string* kept, std::string* why,
                    bool* unreadable) {
  *unreadable = false;
  qv::sys::Env& env = qv::sys::CurrentEnv();
  std::unique_ptr<qv::sys::ReadableFile> in;
  if (const int err = env.NewReadableFile(host_path, &in)) {
    *unreadable = true;
    *why = "cannot read " + host_path + ": " + std::strerror(err);
    return false;
  }
  return KeepCopyWith(
      [&](qv::sys::WritableFile& out, std::string* read_why) {
        char piece[1 << 16];
        for (;;) {
          std::size_t got = 0;
          if (const int err = in->Read(piece, sizeof piece, &got)) {
            *unreadable = true;
            *read_why = "cannot read " + host_path + ": " + std::strerror(err);
            return err;
          }
          if (got == 0) return 0;
          if (const int err = out.Append(std::string_view(piece, got))) return err;
        }
      },
      kept, why);
}

}  // namespace qvimp
