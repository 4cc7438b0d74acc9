// The words a user gets when an operation on a user file did not take effect:
// the system's text for the status (common/file_status: "Registro bloqueado"
// for a record another workstation holds, "Registro inexistente" for a record
// that is gone, ...), then " - " and the file's path, so the user knows which
// of the two user files it was.
#pragma once

#include <string>
#include <string_view>

#include "common/file_status/file_status.h"
#include "platform/recfile/status.h"

namespace qvman00 {

using qv::common::FileStep;

// UTF-8, for the message field (which cuts it at 100 characters).
std::string FileFailureText(qv::rf::Status status, FileStep step, std::string_view path100);

}  // namespace qvman00
