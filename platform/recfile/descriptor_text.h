// The text form of a record length and keys, as indexed files store it and
// as tools show it: "542 0:9 9:9 18:20:dup 84:6+0:12:dup" (the record length,
// then each key as offset:length ranges joined by "+", ":dup" for a key with
// duplicates; key 0 is the prime key).
#pragma once

#include <string>
#include <string_view>

#include "platform/recfile/recfile.h"

namespace qv::rf {

std::string DescriptorText(const FileDescriptor& d);

// Fills the record length and keys of `out` from the text; false when the text
// is not of that form.
bool ParseDescriptorText(std::string_view text, FileDescriptor* out);

}  // namespace qv::rf
