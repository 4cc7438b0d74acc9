// ImportValueFiles: the value files that the update left in C:\QV\TMP go into
// record 1 of the configuration file, at the end of every start.
//
// The folder is scanned for RI*.TXT ignoring letter case, in the scan's
// sorted order. A file is taken only when its upper-cased name is RI + 6
// digits + ".TXT" and its first line is exactly 10 digits; it is then read
// and deleted by its real name. Any other file stays untouched. As before,
// a file whose number is not above the last one taken in this run is passed
// over, and the number advances before the line is looked at. Without a
// configuration file nothing is taken and the files stay.
#include <algorithm>
#include <cstring>
#include <string>

#include "common/records/local_config_record.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "setup/QVMANSC/rules.h"
#include "setup/QVMANSC/setup.h"

namespace qvmansc {
namespace {

namespace cfg = qv::records::local_config;

constexpr char kTmp[] = "C:\\QV\\TMP";

// Line 1 of the file as it stands, without its line end.
bool FirstLine(const std::string& win_path, std::string* line) {
  std::string bytes;
  if (qv::sys::ReadHostFile(qv::sys::MapPath(win_path), &bytes) != 0) return false;
  const std::size_t end = bytes.find('\n');
  line->assign(bytes, 0, std::min<std::size_t>(end == std::string::npos ? bytes.size() : end, 81));
  if (!line->empty() && line->back() == '\r') line->pop_back();
  return true;
}

}  // namespace

void ImportValueFiles(SetupState& s) {
  if (qv::sys::FileExists(cfg::kPath) != 0) return;
  std::string last = "000000";
  for (const qv::sys::FolderEntry& e : qv::sys::ScanFolder(kTmp, "RI*.TXT")) {
    if (e.is_folder || !IsValueFileName(e.upper_name)) continue;
    const std::string number = e.upper_name.substr(2, 6);
    if (number <= last) continue;
    last = number;
    const std::string path = std::string(kTmp) + "\\" + e.name;
    std::string line;
    if (!FirstLine(path, &line) || !IsValueFileLine(line)) continue;
    OpenConfigRecord(s);
    std::memcpy(s.config.record() + cfg::kValueFile, number.data(), cfg::kValueFileWidth);
    std::memcpy(s.config.record() + cfg::kFactor, line.data(), cfg::kFactorWidth);
    RewriteConfigRecord(s);
    qv::sys::DeleteFile(path);
  }
}

}  // namespace qvmansc
