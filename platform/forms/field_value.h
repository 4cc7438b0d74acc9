// Field values as scripts, transcripts and front ends see them: UTF-8 text at
// the edge, Windows-1252 bytes of the exact field length in the data block.
//
// Reading gives the field's characters, converted, without trailing blanks.
// Writing takes what a user would type into the field:
//   text   - any text that fits the width, blank-filled;
//   digits - digits with an optional "," or "." before the decimals, aligned
//            on the implied decimals and zero-filled ("12,5" in a 7-digit
//            field with 2 decimals is "0001250"); a leading "-" only in a
//            signed field, which then carries the sign in its last digit;
//   date   - 8 digits (DDMMYYYY), or nothing for blanks;
//   flag   - one character, or nothing for a blank;
//   raw    - (any field, whole records and rows) the characters as given,
//            blank-filled, unchecked beyond the width.
#pragma once

#include <string>
#include <string_view>

#include "platform/forms/definition.h"

namespace qv::forms {

std::string ReadValue(const FieldRef& field, const char* data);

// The field's bytes for `utf8`, or false with `why` when the value cannot be
// typed into the field.
bool EncodeValue(const FieldRef& field, std::string_view utf8, bool raw, std::string* bytes,
                 std::string* why);

// Writes an encoded value (EncodeValue's bytes) into the data block.
void WriteBytes(const FieldRef& field, char* data, const std::string& bytes);

}  // namespace qv::forms
