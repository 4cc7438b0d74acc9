// The shape (record length and keys) that an indexed file stores, read
// without knowing it beforehand.
#pragma once

#include <string>

#include "platform/recfile/recfile.h"

namespace qv::qvdata {

// `win_path` is a system or host path. False, with `why`, when there is no
// such file or it is not an indexed data file.
bool ReadStoredShape(const std::string& win_path, rf::FileDescriptor* shape, std::string* why);

}  // namespace qv::qvdata
