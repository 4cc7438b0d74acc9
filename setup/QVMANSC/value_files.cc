// ImportValueFiles: the value files that the update left in C:\QV\TMP go into
// record 1 of the configuration file, at the end of every start.
//
// The folder is scanned for RI*.TXT ignoring letter case, in the scan's
// sorted order. A file is taken only when its upper-cased name is RI + 6
// digits + ".TXT" and its first line is exactly 10 digits; it is then read
// and deleted by its real name. Any other file stays untouched: a link, a
// FIFO or a file larger than a value file fetch may be is left as it is,
// unread. As before,
// a file whose number is not above the last one taken in this run is passed
// over, and the number advances before the line is looked at. Without a
// configuration file nothing is taken and the files stay.
#include <algorithm>
#include <cstring>
#include <string>

#include "common/records/local_config_record.h"
#include "platform/net/update_settings.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "setup/QVMANSC/rules.h"
#include "setup/QVMANSC/setup.h"

namespace qvmansc {
namespace {

namespace cfg = qv::records::local_config;

constexpr char kTmp[] = "C:\\QV\\TMP";

// Line 1 of the file as it stands, without its line end. Only a regular
// file (no link, no FIFO) within the size a fetch of a value file may have
// is read at all, and its size is checked before the read.
bool FirstLine(const std::string& win_path, std::size_t limit, std::string* line) {
  std::string bytes;
  if (qv::sys::ReadRegularHostFile(qv::sys::MapPath(win_path), limit, &bytes) != 0) return false;
  const std::size_t end = bytes.find('\n');
  line->assign(bytes, 0, std::min<std::size_t>(end == std::string::npos ? bytes.size() : end, 81));
  if (!line->empty() && line->back() == '\r') line->pop_back();
  return true;
}

}  // namespace

void ImportValueFiles(SetupState& s) {
  if (qv::sys::FileExists(cfg::kPath) != 0) return;
  qv::net::UpdateServerSettings limits;
  qv::net::ReadUpdateLimits(&limits);
  const auto limit = static_cast<std::size_t>(limits.control_max_bytes);
  std::string last = "000000";
  for (const qv::sys::FolderEntry& e : qv::sys::ScanFolder(kTmp, "RI*.TXT")) {
    if (e.is_folder || !IsValueFileName(e.upper_name)) continue;
    const std::string number = e.upper_name.substr(2, 6);
    if (number <= last) continue;
    last = number;
    const std::string path = std::string(kTmp) + "\\" + e.name;
    std::string line;
    if (!FirstLine(path, limit, &line) || !IsValueFileLine(line)) continue;
    OpenConfigRecord(s);
    std::memcpy(s.config.record() + cfg::kValueFile, number.data(), cfg::kValueFileWidth);
    std::memcpy(s.config.record() + cfg::kFactor, line.data(), cfg::kFactorWidth);
    RewriteConfigRecord(s);
    qv::sys::DeleteFile(path);
  }
}

}  // namespace qvmansc
