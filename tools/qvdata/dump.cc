/*
 * Turns a record file into text, one line a record. The shape is resolved first, since it decides
 * how the file is opened, whether a key sets the order and whether empty slots count. The text is
 * gathered in memory and written after the last read, so a dump that fails midway puts out
 * nothing.
 */
#include <cstring>

#include "platform/sys/paths.h"
#include "tools/qvdata/commands.h"
#include "tools/qvdata/text_lines.h"

namespace qv::qvdata {
namespace {

// Puts the reading position before the first record in the order of the
// key: every byte of the key at its lowest value, start "not less".
rf::Status StartAtLowest(rf::RecordFile& file, int key) {
  file.set_key_of_reference(key);
  for (const rf::KeySegment& s : file.descriptor().keys[static_cast<std::size_t>(key)].segments) {
    // Zero is the lowest value a byte can have, so no key sorts before this one. Only the key's
    // own segments need setting.
    std::memset(file.record() + s.offset, 0, static_cast<std::size_t>(s.length));
  }
  return file.Start(rf::Relation::kNotLess);
}

}  // namespace

bool Dump(const Options& options, std::ostream& out, std::string* why) {
  rf::FileDescriptor shape;
  if (!ResolveShape(options, &shape, why)) return false;
  const bool indexed = shape.organization == rf::Organization::kIndexed;
  const bool relative = shape.organization == rf::Organization::kRelative;
  // A file that is not indexed counts as having one key, so only key number 0 passes the check
  // below.
  const int keys = indexed ? static_cast<int>(shape.keys.size()) : 1;
  if (options.by >= keys) {
    *why = indexed ? "the file has keys 0 to " + std::to_string(keys - 1)
                   : std::string("only an indexed file is dumped by a key");
    return false;
  }

  rf::RecordFile file(shape);
  file.set_path(options.file);
  const rf::Status opened = file.Open(rf::OpenMode::kInput);
  if (!opened.ok()) {
    *why = "open " + options.file + ": " + StatusText(opened);
    return false;
  }
  if (indexed) {
    const rf::Status started = StartAtLowest(file, options.by);
    // "23": no record at all, an empty dump.
    if (!started.ok() && !started.invalid_key()) {
      *why = "start " + options.file + ": " + StatusText(started);
      return false;
    }
    if (started.invalid_key()) {
      file.Close();
      // An empty dump still goes to the output path when one was given, as empty text.
      return options.out.empty() || WriteHostFile(sys::MapPath(options.out), "", why);
    }
  }

  std::string text;
  std::string line;
  std::uint32_t last_slot = 0;
  // Counts the records read, for the messages only; in a relative file it falls behind the slot
  // number once a slot is empty.
  for (std::uint64_t n = 1;; ++n) {
    const rf::Status read = file.ReadNext();
    if (read.at_end()) break;
    if (!read.ok()) {
      *why = "read record " + std::to_string(n) + ": " + StatusText(read);
      return false;
    }
    if (relative) {
      for (++last_slot; last_slot < file.relative_key(); ++last_slot) text += '\n';
    }
    if (options.escape) {
      line = EscapedRecordLine(file.record_view(), options.trim, relative ? 1 : 0);
    } else if (!RecordLine(file.record_view(), options.trim, relative ? 1 : 0, &line)) {
      *why = "record " + std::to_string(n) + " holds a line break and cannot be dumped as a line";
      return false;
    }
    text += line;
  }
  file.Close();

  if (!options.out.empty()) return WriteHostFile(sys::MapPath(options.out), text, why);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  return true;
}

}  // namespace qv::qvdata
