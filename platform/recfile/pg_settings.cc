#include "platform/recfile/pg_settings.h"

#include <cstdlib>
#include <filesystem>

#include "platform/sys/env.h"
#include "platform/sys/paths.h"

namespace qv::rf {
namespace {


// The host folder of a system path, with "." and ".." steps resolved and
// repeated separators folded, so that prefixes compare as the kernel would
// walk them.
std::string Normal(const std::string& host_path) {
  std::string f = std::filesystem::path(host_path).lexically_normal().string();
  while (f.size() > 1 && f.back() == '/') f.pop_back();
  return f;
}

std::string Folder(const std::string& win_path) { return Normal(sys::MapPath(win_path)); }

bool Below(const std::string& path, const std::string& folder) {
  return path.size() > folder.size() + 1 && path.compare(0, folder.size(), folder) == 0 &&
         path[folder.size()] == '/';
}

}  // namespace

bool FindServerFile(const std::string& host_path, ServerFile* out) {
  const std::optional<std::string> root_setting = sys::Setting("QV_SERVER_ROOT");
  const std::optional<std::string> conninfo = sys::Setting("QV_SERVER");
  if (!root_setting.has_value() || !conninfo.has_value()) return false;
  std::string root = *root_setting;
  while (!root.empty() && root.back() == ' ') root.pop_back();
  if (root.empty()) return false;

  // A host path stands for itself (the mapping leaves it as it is).
  const std::string tree = root[0] == '/' ? Normal(root + "/QV") : Folder(root + "\\QV");
  const std::string path = Normal(host_path);
  if (!Below(path, tree)) return false;
  // The workstation's own folders hold local files whatever the data root.
  for (const char* local : {"C:\\QV\\PRG", "C:\\QV\\TMP"}) {
    if (Below(path, Folder(local))) return false;
  }

  out->conninfo = *conninfo;
  out->name = "\\QV";
  for (std::size_t i = tree.size(); i < path.size(); ++i) {
    out->name += path[i] == '/' ? '\\' : path[i];
  }
  return true;
}

}  // namespace qv::rf
