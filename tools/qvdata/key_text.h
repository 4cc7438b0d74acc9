// Keys and file shapes written as text: the --key and --kind arguments of
// qvdata and the lines of its describe.
//
// A key is its byte ranges joined by "+", each "offset:length" (offsets from
// 0), with ":dup" at the end when it allows duplicates: "0:9", "18:20:dup",
// "84:6+0:12:dup" (a split key: bytes 84-89, then 0-11).
#pragma once

#include <string>
#include <string_view>

#include "platform/recfile/recfile.h"

namespace qv::qvdata {

// False, with `why`, when the text is not a key; ranges are checked against
// the record later (CheckShape), since --length may come after --key.
bool ParseKey(std::string_view text, rf::KeyDef* key, std::string* why);
std::string FormatKey(const rf::KeyDef& key);

// "indexed", "relative", "line".
bool ParseKind(std::string_view text, rf::Organization* kind);
const char* FormatKind(rf::Organization kind);

// The descriptor is one the tool can open: a record length of at least one
// byte; for an indexed file at least one key, no duplicates on the prime key,
// every range inside the record; no keys on other kinds.
bool CheckShape(const rf::FileDescriptor& d, std::string* why);

// The describe text: "kind ...", "length ...", then "key ..." per key, the
// prime key first; one item a line, each the value of the argument it names.
std::string FormatShape(const rf::FileDescriptor& d);

}  // namespace qv::qvdata
