/*
 * Takes folder paths apart and rebuilds them purely as text, without looking at the disk. Split
 * gives a root and the names below it, resolving . and .. on the way, and Join writes them back;
 * the questions about a folder rest on one or both. ChildPath instead appends to its folder as it
 * stands.
 */
#include "platform/forms_qt/browse_paths.h"

#include <vector>

namespace qv::forms_qt {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsDrive(std::string_view p) {
  return p.size() >= 2 && p[1] == ':' &&
         ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'));
}

// A folder as its root and the folder names below it.
struct Parts {
  std::string root;       // "" for a relative folder
  char separator = '\\';
  std::vector<std::string> names;
};

Parts Split(std::string_view p) {
  Parts parts;
  std::string_view rest = p;
  if (IsDrive(p)) {
    // Both C:data and C:/data become C:\data, since the root supplies the backslash.
    parts.root = std::string(p.substr(0, 2)) + "\\";
    rest = p.substr(2);
  } else if (p.size() >= 2 && p[0] == '\\' && p[1] == '\\') {
    // A server path's root is its share: "\\host\share".
    std::size_t end = 2;
    // For \\srv\data\x the first pass stops after srv and the second after data, so the root is
    // \\srv\data.
    for (int level = 0; level < 2 && end < p.size(); ++level) {
      if (level == 1) ++end;  // the separator between host and share
      while (end < p.size() && !IsSeparator(p[end])) ++end;
    }
    parts.root = std::string(p.substr(0, end));
    rest = p.substr(end);
  } else if (!p.empty() && p[0] == '\\') {
    parts.root = "\\";
    rest = p.substr(1);
  } else if (!p.empty() && p[0] == '/') {
    parts.root = "/";
    // Only a folder that starts with a slash is joined with slashes; the relative a/b becomes a\b.
    parts.separator = '/';
    rest = p.substr(1);
  }
  std::size_t start = 0;
  while (start < rest.size()) {
    std::size_t end = start;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    const std::string_view step = rest.substr(start, end - start);
    if (step == "..") {
      // With no name left, the step is ignored, so C:\..\a gives C:\a.
      if (!parts.names.empty()) parts.names.pop_back();
    } else if (!step.empty() && step != ".") {
      parts.names.emplace_back(step);
    }
    start = end + 1;
  }
  return parts;
}

std::string Join(const Parts& parts) {
  std::string out = parts.root;
  for (const std::string& name : parts.names) {
    if (!out.empty() && !IsSeparator(out.back())) out += parts.separator;
    out += name;
  }
  return out;
}

}  // namespace

BrowseMask SplitMask(std::string_view mask) {
  const std::size_t zero = mask.find('\0');
  if (zero != std::string_view::npos) mask = mask.substr(0, zero);
  while (!mask.empty() && mask.back() == ' ') mask.remove_suffix(1);
  std::size_t cut = mask.find_last_of("\\/");
  cut = cut != std::string_view::npos ? cut + 1 : IsDrive(mask) ? 2 : 0;
  BrowseMask out;
  out.folder = NormalFolder(mask.substr(0, cut));
  out.pattern = std::string(mask.substr(cut));
  if (out.pattern.empty()) out.pattern = "*.*";
  return out;
}

std::string NormalFolder(std::string_view folder) { return Join(Split(folder)); }

bool HasRoot(std::string_view folder) { return !Split(folder).root.empty(); }

// Also true for an empty folder, which has no names either.
bool IsRootFolder(std::string_view folder) { return Split(folder).names.empty(); }

std::string ParentFolder(std::string_view folder) {
  Parts parts = Split(folder);
  // A root is its own parent, so going up ends there.
  if (!parts.names.empty()) parts.names.pop_back();
  return Join(parts);
}

std::string FolderName(std::string_view folder) {
  const Parts parts = Split(folder);
  return parts.names.empty() ? std::string() : parts.names.back();
}

std::string ChildPath(std::string_view folder, std::string_view name) {
  std::string out(folder);
  // An empty folder gets no separator, so the result is then the bare name and stays relative.
  if (!out.empty() && !IsSeparator(out.back())) out += out[0] == '/' ? '/' : '\\';
  return out + std::string(name);
}

}  // namespace qv::forms_qt
