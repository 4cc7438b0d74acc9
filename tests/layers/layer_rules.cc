#include "tests/layers/layer_rules.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

namespace qv::testing {
namespace {

namespace fs = std::filesystem;

const char* const kProgramAreas[] = {"launcher", "registers", "maintenance", "finance",
                                     "charts",   "setup",     "outside",     "tools"};

// The folder a file may include from besides platform/ (and common/ for
// everything above the platform): "" for platform/ itself, "common/" for
// common/, "<area>/<program>/" for a program; false for files not checked.
bool OwnScope(const std::string& rel, std::string* scope, bool* in_platform) {
  *in_platform = rel.rfind("platform/", 0) == 0;
  if (*in_platform) {
    *scope = "platform/";
    return true;
  }
  if (rel.rfind("common/", 0) == 0) {
    *scope = "common/";
    return true;
  }
  for (const char* area : kProgramAreas) {
    const std::string prefix = std::string(area) + "/";
    if (rel.rfind(prefix, 0) != 0) continue;
    const std::size_t slash = rel.find('/', prefix.size());
    // A file right in the area folder (its CMakeLists) belongs to no program.
    *scope = slash == std::string::npos ? prefix : rel.substr(0, slash + 1);
    return true;
  }
  return false;
}

// The code of a line with comments and the contents of string and character
// literals blanked, so that words in messages and comments never count;
// `in_comment` carries a /* comment over lines.
std::string CodeOnly(const std::string& line, bool* in_comment) {
  std::string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (*in_comment) {
      if (line.compare(i, 2, "*/") == 0) {
        *in_comment = false;
        ++i;
      }
      continue;
    }
    if (line.compare(i, 2, "//") == 0) break;
    if (line.compare(i, 2, "/*") == 0) {
      *in_comment = true;
      ++i;
      continue;
    }
    const char c = line[i];
    if (c == '"' || c == '\'') {
      out += c;
      for (++i; i < line.size() && line[i] != c; ++i) {
        if (line[i] == '\\') ++i;
      }
      out += c;
      continue;
    }
    out += c;
  }
  return out;
}

struct OsCall {
  const char* pattern;
  const char* what;
};

// Calls as they stand in code: a plain or ::-qualified name, never a member
// (file.open, Qt's connect) or a longer name (is_open, popen_x).
const OsCall kOsCalls[] = {
    {R"((^|[^\w.>])open\s*\()", "open"},
    {R"(\bfopen\s*\()", "fopen"},
    {R"(\b[io]?fstream\b)", "file streams"},
    {R"(std::filesystem|#\s*include\s*<filesystem>)", "std::filesystem"},
    {R"(\b(secure_)?getenv\s*\()", "getenv"},
    {R"(\b(v?fork|popen|posix_spawnp?|exec[lv]p?e?)\s*\()", "fork and exec"},
    {R"(\bdl(open|sym)\s*\(|#\s*include\s*<dlfcn\.h>)", "dlopen"},
    {R"((^|[^\w.>])socket\s*\(|#\s*include\s*<sys/(socket|un)\.h>)", "sockets"},
    {R"(#\s*include\s*<dirent\.h>|\bopendir\s*\()", "folder listing"},
};

void CheckFile(const fs::path& root, const std::string& rel, std::vector<std::string>* out) {
  std::string scope;
  bool in_platform = false;
  if (!OwnScope(rel, &scope, &in_platform)) return;
  static const std::regex include_re(R"re(^\s*#\s*include\s*"([^"]+)")re");
  static const std::vector<std::regex> os_res = [] {
    std::vector<std::regex> res;
    for (const OsCall& c : kOsCalls) res.emplace_back(c.pattern);
    return res;
  }();
  std::ifstream in(root / rel);
  std::string line;
  bool in_comment = false;
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string where = rel + ":" + std::to_string(number) + ": ";
    std::smatch m;
    if (!in_comment && std::regex_search(line, m, include_re)) {
      const std::string target = m[1];
      const bool allowed = target.rfind("platform/", 0) == 0 ||
                           (!in_platform && target.rfind("common/", 0) == 0) ||
                           target.rfind(scope, 0) == 0;
      if (!allowed) out->push_back(where + "includes " + target);
      continue;
    }
    const std::string code = CodeOnly(line, &in_comment);
    if (in_platform) continue;
    for (std::size_t i = 0; i < os_res.size(); ++i) {
      if (std::regex_search(code, os_res[i])) {
        out->push_back(where + "calls the operating system directly (" + kOsCalls[i].what + ")");
      }
    }
    if (code.find("\"/proc") != std::string::npos || line.find("\"/proc/") != std::string::npos) {
      out->push_back(where + "calls the operating system directly (/proc)");
    }
  }
}

}  // namespace

std::vector<std::string> LayerViolations(const fs::path& root) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const std::string ext = entry.path().extension().string();
    if (ext != ".cc" && ext != ".h") continue;
    files.push_back(fs::relative(entry.path(), root).generic_string());
  }
  std::sort(files.begin(), files.end());
  std::vector<std::string> out;
  for (const std::string& rel : files) CheckFile(root, rel, &out);
  return out;
}

}  // namespace qv::testing
