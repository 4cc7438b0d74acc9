// The text side of load and dump: one record per line, Windows-1252 bytes as
// they stand (no conversion), lines ended by LF or CRLF.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv::qvdata {

// Splits the bytes of a text file into lines. A line ends at LF, and a CR
// right before the LF belongs to the ending; the last line needs no LF. An
// empty file has no lines.
std::vector<std::string_view> SplitLines(std::string_view bytes);

// The line dump writes for a record: the record with or without its
// trailing blanks (at least `keep` bytes stay: a relative slot that holds a
// record must not read back as an empty line), then LF. False when the record
// cannot stand on one line: it holds an LF, or the line would end in a CR,
// which load would take for part of the line ending.
bool RecordLine(std::string_view record, bool trim, std::size_t keep, std::string* line);

// The escaped form (--escape), for records that hold what a line cannot: a
// backslash is written "\\\\", an LF "\\n", a CR "\\r"; every other byte
// as it stands. RecordLine's rules otherwise (trim, keep, the LF at the end).
std::string EscapedRecordLine(std::string_view record, bool trim, std::size_t keep);
// The record an escaped line stands for; false when the line holds a
// backslash that is not one of the three escapes.
bool UnescapeLine(std::string_view line, std::string* record);

// Whole-file reads and writes of host files; false with `why` on failure.
bool ReadHostFile(const std::string& host_path, std::string* bytes, std::string* why);
bool WriteHostFile(const std::string& host_path, std::string_view bytes, std::string* why);

}  // namespace qv::qvdata
