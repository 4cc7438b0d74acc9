#include "launcher/QVMAN00/file_messages.h"

#include "platform/sys/fields.h"
#include "platform/sys/text.h"

namespace qvman00 {

std::string FileFailureText(qv::rf::Status status, FileStep step, std::string_view path100) {
  std::string text;
  if (status.runtime_error() == qv::rf::rt::kRecordLocked) {
    text = "Registro bloqueado";
  } else if (status.runtime_error() == qv::rf::rt::kFileLocked) {
    text = "Arquivo bloqueado";
  } else if (status.invalid_key()) {
    text = "Registro inexistente";
  } else {
    text = step == FileStep::kRead ? "Erro de leitura" : "Erro na gravação do arquivo";
  }
  // Paths are Windows-1252 bytes; the message is UTF-8 until it enters the
  // field.
  return text + " - " + qv::sys::ToUtf8(qv::sys::TrimRight(path100));
}

}  // namespace qvman00
