// The words a user gets when a file operation did not take effect, in the
// system's own texts.
//
// A run-time error (status class "9") is named by the system's table of
// run-time error numbers: 68 "Registro bloqueado", 65 "Arquivo bloqueado",
// 37 "Acesso negado", ... and "Erro indeterminado: " with the three digits for
// a number the table does not hold. A duplicate key ("22") is "Registro já
// existe" and a record that is not there ("23") "Registro inexistente". Any
// other failure is "Erro de leitura" for a read and "Erro na gravação do
// arquivo" for a store. Texts are UTF-8, ready for a message field.
#pragma once

#include <string>

#include "platform/recfile/status.h"

namespace qv::common {

// The table text of a run-time error number (0-255).
std::string RuntimeErrorText(int number);

enum class FileStep { kRead, kStore };

std::string FileFailureText(rf::Status status, FileStep step);

}  // namespace qv::common
