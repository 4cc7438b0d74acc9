/*
 * Converts between records and lines of text, and reads and writes whole host files. RecordLine
 * refuses a record that would not survive SplitLines, while EscapedRecordLine takes any record and
 * UnescapeLine undoes it.
 */
#include "tools/qvdata/text_lines.h"

#include <cstring>

#include "platform/sys/files.h"

namespace qv::qvdata {

// The views point into `bytes`, which must outlive them. "a\n\n" gives "a" and an empty line; the
// final LF starts no further line.
std::vector<std::string_view> SplitLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    const std::size_t lf = bytes.find('\n');
    std::string_view line = bytes.substr(0, lf);
    if (lf != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (lf == std::string_view::npos) break;
    bytes.remove_prefix(lf + 1);
  }
  return lines;
}

bool RecordLine(std::string_view record, bool trim, std::size_t keep, std::string* line) {
  if (trim) {
    while (record.size() > keep && record.back() == ' ') record.remove_suffix(1);
  }
  // Tested after trimming, because dropping blanks can bring a CR to the end: "AB\r " is refused
  // with trim and accepted without.
  if (record.find('\n') != std::string_view::npos || (!record.empty() && record.back() == '\r')) {
    return false;
  }
  line->assign(record);
  line->push_back('\n');
  return true;
}

std::string EscapedRecordLine(std::string_view record, bool trim, std::size_t keep) {
  if (trim) {
    while (record.size() > keep && record.back() == ' ') record.remove_suffix(1);
  }
  std::string line;
  for (char c : record) {
    switch (c) {
      case '\\': line += "\\\\"; break;
      case '\n': line += "\\n"; break;
      case '\r': line += "\\r"; break;
      default: line += c;
    }
  }
  line.push_back('\n');
  return line;
}

bool UnescapeLine(std::string_view line, std::string* record) {
  record->clear();
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '\\') {
      record->push_back(line[i]);
      continue;
    }
    // Moves on to the escaped character, so a pair is used up at once: in `\\n` the second
    // backslash does not start another escape. A lone backslash at the end fails.
    if (++i == line.size()) return false;
    switch (line[i]) {
      case '\\': record->push_back('\\'); break;
      case 'n': record->push_back('\n'); break;
      case 'r': record->push_back('\r'); break;
      default: return false;
    }
  }
  return true;
}

bool ReadHostFile(const std::string& host_path, std::string* bytes, std::string* why) {
  if (const int err = sys::ReadHostFile(host_path, bytes)) {
    *why = "cannot read " + host_path + ": " + std::strerror(err);
    return false;
  }
  return true;
}

bool WriteHostFile(const std::string& host_path, std::string_view bytes, std::string* why) {
  if (const int err = sys::WriteHostFile(host_path, bytes)) {
    *why = "cannot write " + host_path + ": " + std::strerror(err);
    return false;
  }
  return true;
}

}  // namespace qv::qvdata
