/*
 * Translates keys, file kinds and whole descriptors between their text form and the rf types.
 * ParseKey and ParseKind each fill one part of a descriptor, and CheckShape judges the assembled
 * one, because its rules relate the parts to each other. Text that FormatKey makes from a parsed
 * key is text ParseKey accepts again.
 */
#include "tools/qvdata/key_text.h"

#include <charconv>

namespace qv::qvdata {
namespace {

// The whole text must be one decimal number: "12x" stops short of the end and an overflowing value
// sets ec. A minus sign passes, so ParseKey tests the ranges itself.
bool ParseNumber(std::string_view text, int* value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

bool ParseKey(std::string_view text, rf::KeyDef* key, std::string* why) {
  *key = rf::KeyDef{};
  std::string_view ranges = text;
  constexpr std::string_view kDup = ":dup";
  // A text that is nothing but ":dup" keeps its suffix and then fails as a range, its offset being
  // empty.
  if (ranges.size() > kDup.size() && ranges.substr(ranges.size() - kDup.size()) == kDup) {
    key->duplicates = true;
    ranges.remove_suffix(kDup.size());
  }
  while (true) {
    const std::size_t plus = ranges.find('+');
    // Without a "+" this takes all that is left. After a trailing "+" it is empty, has no colon
    // and is refused.
    const std::string_view range = ranges.substr(0, plus);
    const std::size_t colon = range.find(':');
    rf::KeySegment segment;
    if (colon == std::string_view::npos || !ParseNumber(range.substr(0, colon), &segment.offset) ||
        !ParseNumber(range.substr(colon + 1), &segment.length) || segment.offset < 0 ||
        segment.length < 1) {
      *why = "bad key \"" + std::string(text) + "\" (offset:length[+offset:length...][:dup])";
      return false;
    }
    key->segments.push_back(segment);
    if (plus == std::string_view::npos) return true;
    ranges.remove_prefix(plus + 1);
  }
}

std::string FormatKey(const rf::KeyDef& key) {
  std::string text;
  for (const rf::KeySegment& s : key.segments) {
    if (!text.empty()) text += '+';
    text += std::to_string(s.offset) + ":" + std::to_string(s.length);
  }
  if (key.duplicates) text += ":dup";
  return text;
}

bool ParseKind(std::string_view text, rf::Organization* kind) {
  if (text == "indexed") {
    *kind = rf::Organization::kIndexed;
  } else if (text == "relative") {
    *kind = rf::Organization::kRelative;
  } else if (text == "line") {
    *kind = rf::Organization::kLineSequential;
  } else {
    return false;
  }
  return true;
}

const char* FormatKind(rf::Organization kind) {
  switch (kind) {
    case rf::Organization::kIndexed:
      return "indexed";
    case rf::Organization::kRelative:
      return "relative";
    case rf::Organization::kLineSequential:
      return "line";
  }
  return "indexed";
}

bool CheckShape(const rf::FileDescriptor& d, std::string* why) {
  if (d.record_length < 1) {
    *why = "the record length (--length) is missing";
    return false;
  }
  if (d.organization != rf::Organization::kIndexed) {
    if (!d.keys.empty()) {
      *why = std::string("a ") + FormatKind(d.organization) + " file has no keys";
      return false;
    }
    return true;
  }
  if (d.keys.empty()) {
    *why = "an indexed file needs a key (--key)";
    return false;
  }
  if (d.keys[0].duplicates) {
    *why = "the prime key (the first --key) cannot allow duplicates";
    return false;
  }
  for (const rf::KeyDef& key : d.keys) {
    for (const rf::KeySegment& s : key.segments) {
      // Subtracting instead of adding offset and length keeps huge values from overflowing int.
      // With a record of 100 bytes, 84:16 just fits (16 against 100 - 84) and 84:17 does not.
      if (s.offset > d.record_length || s.length > d.record_length - s.offset) {
        *why = "key " + FormatKey(key) + " goes past the record (" +
               std::to_string(d.record_length) + " bytes)";
        return false;
      }
    }
  }
  return true;
}

std::string FormatShape(const rf::FileDescriptor& d) {
  std::string text = std::string("kind ") + FormatKind(d.organization) + "\n";
  text += "length " + std::to_string(d.record_length) + "\n";
  for (const rf::KeyDef& key : d.keys) text += "key " + FormatKey(key) + "\n";
  return text;
}

}  // namespace qv::qvdata
