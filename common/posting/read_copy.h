// The read into a working copy that the vehicle and item steps share: the
// file opened for input, the record of `key` (the prime key, from offset 0)
// read without lock, `repair` run on it, the whole record copied, the file
// closed. Not on file: `not_found` through "MENSAGEM"; any other status its
// file-failure text. The caller has cleared the copy, which a failed read
// leaves as it was.
#pragma once

#include <functional>
#include <string_view>

#include "common/dialog/dialog.h"
#include "platform/recfile/recfile.h"

namespace qv::posting {

bool ReadIntoCopy(rf::RecordFile& file, std::string_view key, dialog::Dialog& dialog,
                  std::string_view not_found, const std::function<void(char*)>& repair,
                  char* copy);

}  // namespace qv::posting
