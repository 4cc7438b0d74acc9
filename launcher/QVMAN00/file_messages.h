// The words a user gets when an operation on a user file did not take effect,
// in the system's own texts: "Registro bloqueado" (another workstation holds
// the record), "Arquivo bloqueado" (the file), "Registro inexistente" (the
// record is gone), otherwise "Erro de leitura" for a read and "Erro na
// gravação do arquivo" for a store; each followed by " - " and the file's
// path, so the user knows which of the two user files it was.
#pragma once

#include <string>
#include <string_view>

#include "platform/recfile/status.h"

namespace qvman00 {

enum class FileStep { kRead, kStore };

// UTF-8, for the message field (which cuts it at 100 characters).
std::string FileFailureText(qv::rf::Status status, FileStep step, std::string_view path100);

}  // namespace qvman00
