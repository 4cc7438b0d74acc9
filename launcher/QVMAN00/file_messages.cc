#include "launcher/QVMAN00/file_messages.h"

#include "platform/sys/fields.h"
#include "platform/sys/text.h"

namespace qvman00 {

std::string FileFailureText(qv::rf::Status status, FileStep step, std::string_view path100) {
  // Paths are Windows-1252 bytes; the message is UTF-8 until it enters the
  // field.
  return qv::common::FileFailureText(status, step) + " - " +
         qv::sys::ToUtf8(qv::sys::TrimRight(path100));
}

}  // namespace qvman00
