// Windows-1252 text: every record, data block and data file holds it. UTF-8
// exists only at the edges (screens, transcripts, logs), so the conversions
// happen once, here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qv::sys {

// Windows-1252 bytes to UTF-8. The five undefined bytes (81 8D 8F 90 9D) map to
// U+FFFD.
std::string ToUtf8(std::string_view cp1252);

// UTF-8 to Windows-1252. A character that Windows-1252 cannot hold, or a
// malformed sequence, becomes "?"; `lossless` (when given) tells whether that
// happened.
std::string FromUtf8(std::string_view utf8, bool* lossless = nullptr);

// Puts UTF-8 text into a fixed Windows-1252 field: converted, cut to `width`
// bytes and blank-filled. This is how a text of the system enters a record.
void PutText(char* field, std::size_t width, std::string_view utf8);

// Upper-cases a Windows-1252 field in place: a-z, and the accented small
// letters (à-þ but ÷, and š œ ž ÿ) to their capitals. Other bytes are kept.
void UpperCase1252(char* field, std::size_t width);
unsigned char UpperChar1252(unsigned char c);

// Replaces in place every control character (a byte below 0x20, and 0x7F)
// by a blank, and also `separator` when it is not 0. A text that came from
// outside (a fiscal document) goes through this before it enters a record, a
// log line or a list row, so that it can never split a line, and before it
// enters a line of fields that `separator` divides, so that it can never
// add a field.
void BlankControls(char* field, std::size_t width, char separator = 0);

}  // namespace qv::sys
