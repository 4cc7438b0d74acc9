#include "platform/sys/env.h"
#include "platform/sys/paths.h"
#include "tools/qvdata/commands.h"
#include "tools/qvdata/text_lines.h"

namespace qv::qvdata {
namespace {

// Indexed and relative files are created by open for update when missing;
// a line file has no such open, so a missing one is opened for output.
rf::OpenMode LoadMode(const Options& options, rf::Organization kind) {
  if (options.fresh) return rf::OpenMode::kOutput;
  if (kind != rf::Organization::kLineSequential) return rf::OpenMode::kUpdate;
  const bool exists = sys::CurrentEnv().Stat(sys::MapPath(options.file), true).exists;
  return exists ? rf::OpenMode::kExtend : rf::OpenMode::kOutput;
}

}  // namespace

bool Load(const Options& options, std::string* why) {
  rf::FileDescriptor shape;
  if (!ResolveShape(options, &shape, why)) return false;

  std::string bytes;
  if (!ReadHostFile(sys::MapPath(options.text), &bytes, why)) return false;
  const std::vector<std::string_view> raw = SplitLines(bytes);
  std::vector<std::string> lines(raw.begin(), raw.end());
  if (options.escape) {
    for (std::size_t n = 0; n < raw.size(); ++n) {
      if (!UnescapeLine(raw[n], &lines[n])) {
        *why = "line " + std::to_string(n + 1) + ": a backslash that is no escape (\\\\, \\n, \\r)";
        return false;
      }
    }
  }

  // Every line is checked before the first write, so that a text with a bad
  // line leaves the file as it was.
  for (std::size_t n = 0; n < lines.size(); ++n) {
    if (lines[n].size() > static_cast<std::size_t>(shape.record_length)) {
      *why = "line " + std::to_string(n + 1) + ": " + std::to_string(lines[n].size()) +
             " bytes, longer than the record (" + std::to_string(shape.record_length) + ")";
      return false;
    }
  }

  rf::RecordFile file(shape);
  file.set_path(options.file);
  const rf::Status opened = file.Open(LoadMode(options, shape.organization));
  if (!opened.ok()) {
    *why = "open " + options.file + ": " + StatusText(opened);
    return false;
  }
  const bool relative = shape.organization == rf::Organization::kRelative;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    if (relative) {
      if (lines[n].empty()) continue;
      file.set_relative_key(static_cast<std::uint32_t>(n + 1));
    }
    file.SetRecord(lines[n]);
    // "02" (a duplicate of an alternate key that allows them) is a success.
    const rf::Status written = file.Write();
    if (!written.ok()) {
      *why = "write line " + std::to_string(n + 1) + ": " + StatusText(written);
      return false;
    }
  }
  const rf::Status closed = file.Close();
  if (!closed.ok()) {
    *why = "close " + options.file + ": " + StatusText(closed);
    return false;
  }
  return true;
}

}  // namespace qv::qvdata
