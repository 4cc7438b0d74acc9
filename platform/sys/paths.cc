#include "platform/sys/paths.h"

#include <mutex>
#include <string>
#include <vector>

#include "platform/sys/env.h"
#include "platform/sys/fields.h"
#include "platform/sys/text.h"

namespace qv::sys {
namespace {

// The workstation root is captured once: its default is the folder the process
// started in, and ChangeFolder moves the process's current folder later on.
struct PathState {
  std::mutex mu;
  bool home_known = false;
  std::string home;
  char changed_drive = 0;  // drive of the last ChangeFolder, 0 for none
};

PathState& State() {
  static PathState state;
  return state;
}

std::string Home() {
  PathState& s = State();
  std::lock_guard<std::mutex> lock(s.mu);
  if (!s.home_known) {
    const std::string start = CurrentEnv().CurrentFolder();
    // A relative root is taken from the start folder once, so that a later
    // ChangeFolder does not move the whole workstation with it.
    const std::optional<std::string> v = Setting("QV_HOME");
    if (!v.has_value()) {
      s.home = start;
    } else if ((*v)[0] == '/') {
      s.home = *v;
    } else {
      s.home = start + "/" + *v;
    }
    while (s.home.size() > 1 && s.home.back() == '/') s.home.pop_back();
    s.home_known = true;
  }
  return s.home;
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

std::string Slashes(std::string_view rest) {
  std::string out(rest);
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsDotStep(std::string_view step) { return step == "." || step == ".."; }

// The rest of a path below a drive's or a share's root, as the system resolves
// it: "." stays where it is and ".." goes up one folder but never above the
// root, as "C:\..\X" is "C:\X" on the system. Without such a step the bytes are
// the path's own (backslashes become slashes, doubled separators stay), so
// every path that never named "." or ".." maps as it always did.
std::string BelowRoot(std::string_view rest) {
  bool dotted = false;
  std::vector<std::string_view> steps;
  std::size_t start = 0;
  while (start <= rest.size()) {
    std::size_t end = start;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    const std::string_view step = rest.substr(start, end - start);
    if (IsDotStep(step)) dotted = true;
    steps.push_back(step);
    start = end + 1;
  }
  if (!dotted) return Slashes(rest);
  std::vector<std::string_view> kept;
  for (const std::string_view step : steps) {
    if (step.empty() || step == ".") continue;
    if (step == "..") {
      if (!kept.empty()) kept.pop_back();
      continue;
    }
    kept.push_back(step);
  }
  std::string out;
  for (const std::string_view step : kept) {
    out += '/';
    out += step;
  }
  if (!rest.empty() && IsSeparator(rest.back()) && !kept.empty()) out += '/';
  return out;
}

// Drive letters are case-insensitive on the system, so c: and C: share the
// folder and the setting of the upper-case letter.
std::string DriveFolder(char drive) {
  const char d = UpperAscii(drive);
  if (const auto v = Setting(std::string("QV_DRIVE_") + d)) {
    std::string folder = *v;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
  }
  return Home() + "/" + d;
}

// The setting name for a server share: host and share upper-cased, and every
// byte that cannot stand in an environment name (anything but A-Z and 0-9)
// written as "_". \\srv-01\dados is therefore QV_UNC_SRV_01_DADOS.
std::string UncSettingName(std::string_view host, std::string_view share) {
  std::string name = "QV_UNC_";
  auto add = [&name](std::string_view part) {
    for (char c : part) {
      const char u = UpperAscii(c);
      name += ((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')) ? u : '_';
    }
  };
  add(host);
  name += '_';
  add(share);
  return name;
}

// "\\host\share\rest" with the leading two backslashes already removed.
std::string MapServerPath(std::string_view p) {
  const std::size_t host_end = p.find_first_of("\\/");
  const std::string_view host = p.substr(0, host_end);
  // A host or a share named "." or ".." names no share: the whole path then
  // lies below the folder of all shares and cannot climb out of it.
  if (IsDotStep(host)) return Home() + "/UNC" + BelowRoot("/" + std::string(p));
  if (host_end == std::string_view::npos) return Home() + "/UNC/" + std::string(host);
  std::string_view after_host = p.substr(host_end + 1);
  const std::size_t share_end = after_host.find_first_of("\\/");
  const std::string_view share = after_host.substr(0, share_end);
  const std::string_view rest =
      share_end == std::string_view::npos ? std::string_view() : after_host.substr(share_end);
  if (IsDotStep(share)) return Home() + "/UNC" + BelowRoot("/" + std::string(p));
  if (const auto v = Setting(UncSettingName(host, share))) {
    std::string folder = *v;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder + BelowRoot(rest);
  }
  return Home() + "/UNC/" + std::string(host) + "/" + Slashes(share) + BelowRoot(rest);
}

// Some path fields end the path with a zero byte and carry more bytes after
// it; the path is what comes before.
std::string_view UpToZero(std::string_view p) {
  const std::size_t z = p.find('\0');
  return z == std::string_view::npos ? p : p.substr(0, z);
}

std::string_view DropSuffix(std::string_view p, std::string_view suffix) {
  if (p.size() <= suffix.size()) return p;
  const std::string_view tail = p.substr(p.size() - suffix.size());
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    if (UpperAscii(tail[i]) != suffix[i]) return p;
  }
  return p.substr(0, p.size() - suffix.size());
}

}  // namespace

std::string MapPath(std::string_view win_path) {
  const std::string_view p = TrimRight(UpToZero(win_path));
  if (p.empty()) return std::string();
  if (p[0] == '/') return std::string(p);
  if (p.size() >= 2 && p[0] == '\\' && p[1] == '\\') return MapServerPath(p.substr(2));
  if (p.size() >= 2 && IsLetter(p[0]) && p[1] == ':') {
    // "C:" and "C:QV" have no folder of their own on that drive: both are
    // taken from the drive's root.
    std::string_view rest = p.substr(2);
    std::string out = DriveFolder(p[0]);
    const std::string below = BelowRoot(rest);
    if (!below.empty() && below[0] != '/') out += '/';
    return out + below;
  }
  if (p[0] == '\\') return DriveFolder(CurrentDrive()) + BelowRoot(p);
  return Slashes(p);
}

std::string MapLibraryPath(std::string_view win_path) {
  return MapPath(DropSuffix(TrimRight(UpToZero(win_path)), ".DLL")) + ".so";
}

std::string MapExecutablePath(std::string_view win_path) {
  return MapPath(DropSuffix(TrimRight(UpToZero(win_path)), ".EXE"));
}

char CurrentDrive() {
  {
    PathState& s = State();
    std::lock_guard<std::mutex> lock(s.mu);
    if (s.changed_drive != 0) return s.changed_drive;
  }
  const std::optional<std::string> v = Setting("QV_CURRENT_DRIVE");
  // "D", "d", "D:" are all drive D; anything else is not a drive and is ignored.
  if (v.has_value() && IsLetter((*v)[0]) && (v->size() == 1 || (v->size() == 2 && (*v)[1] == ':'))) {
    return UpperAscii((*v)[0]);
  }
  return 'C';
}

void SetCurrentDrive(char drive) {
  if (!IsLetter(drive)) return;
  PathState& s = State();
  std::lock_guard<std::mutex> lock(s.mu);
  s.changed_drive = UpperAscii(drive);
}

void ResetPathSettings() {
  PathState& s = State();
  std::lock_guard<std::mutex> lock(s.mu);
  s.home_known = false;
  s.home.clear();
  s.changed_drive = 0;
}

bool CheckDataName(std::string_view name, std::string* why) {
  // A name of dots is refused once its trailing blanks go, because the path
  // mapping drops them: ".. " would name the folder above.
  const std::string_view trimmed = TrimRight(name);
  bool ok = !trimmed.empty() && name.size() <= 200 && !IsDotStep(trimmed);
  for (std::size_t i = 0; ok && i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (c < 32 || c == 127) ok = false;
    switch (c) {
      case '/': case '\\': case ':': case '*': case '?': case '"': case '<': case '>': case '|':
        ok = false;
        break;
      default:
        break;
    }
  }
  if (!ok && why != nullptr) *why = "Nome de arquivo inválido: " + ToUtf8(name);
  return ok;
}

}  // namespace qv::sys
