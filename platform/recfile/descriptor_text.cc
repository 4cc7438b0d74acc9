/*
 * Turns a record length and its keys into one line of text and back. Parsing splits in layers, at
 * blanks into words, at "+" into ranges and at ":" into numbers, and one bad piece refuses the
 * whole text. The writer and the parser must keep the same separators, or stored text no longer
 * reads back.
 */
#include "platform/recfile/descriptor_text.h"

#include <charconv>
#include <vector>

namespace qv::rf {
namespace {

bool ParseInt(std::string_view s, int* out) {
  // from_chars takes a leading minus and stops at the first non-digit, hence the tests for the end
  // of the text and for the sign. `out` may be changed even when the answer is false.
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  return ec == std::errc() && p == s.data() + s.size() && *out >= 0;
}

// Gives at least one part, even for an empty text, and keeps empty parts, so that a doubled
// separator is refused later by ParseInt or the field count.
std::vector<std::string_view> Split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = s.find(sep, start);
    parts.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos
                                                                 : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

bool ParseKey(std::string_view text, KeyDef* key) {
  // The suffix goes first because it contains the range separator: "84:6+0:12:dup" becomes
  // "84:6+0:12", whereas "0:12:dup" would split into three fields and be refused.
  if (text.size() > 4 && text.substr(text.size() - 4) == ":dup") {
    key->duplicates = true;
    text.remove_suffix(4);
  }
  for (std::string_view range : Split(text, '+')) {
    const std::vector<std::string_view> fields = Split(range, ':');
    KeySegment seg;
    if (fields.size() != 2 || !ParseInt(fields[0], &seg.offset) ||
        !ParseInt(fields[1], &seg.length)) {
      return false;
    }
    key->segments.push_back(seg);
  }
  return true;
}

}  // namespace

std::string DescriptorText(const FileDescriptor& d) {
  std::string text = std::to_string(d.record_length);
  for (const KeyDef& key : d.keys) {
    text += ' ';
    for (std::size_t i = 0; i < key.segments.size(); ++i) {
      if (i > 0) text += '+';
      text += std::to_string(key.segments[i].offset) + ':' +
              std::to_string(key.segments[i].length);
    }
    if (key.duplicates) text += ":dup";
  }
  return text;
}

bool ParseDescriptorText(std::string_view text, FileDescriptor* out) {
  const std::vector<std::string_view> words = Split(text, ' ');
  FileDescriptor d;
  if (!ParseInt(words[0], &d.record_length)) return false;
  for (std::size_t i = 1; i < words.size(); ++i) {
    KeyDef key;
    if (!ParseKey(words[i], &key)) return false;
    d.keys.push_back(std::move(key));
  }
  // Reached only once every word has parsed, so a refused text leaves `out` as it was.
  out->record_length = d.record_length;
  out->keys = std::move(d.keys);
  return true;
}

}  // namespace qv::rf
