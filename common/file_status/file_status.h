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

namespace qv::rf {
class RecordFile;
}

namespace qv::common {

// One pass over a file that tells the end of the file from a failure. Each
// read of the pass goes through Record (or Next/Previous, which read and
// check): true when the read brought a record. A class "9" status (a
// damaged record, a lost connection, a lock) ends the pass as its failure,
// kept with the first one met; "10" and every other status end it as the
// end of the file does, and the program handles them as it always has.
// A pass that failed stays ended: Record answers false and Next and
// Previous read nothing, so nested passes sharing one ReadPass all stop.
class ReadPass {
 public:
  bool Record(const rf::Status& s);
  bool Next(rf::RecordFile& file, bool lock = false);
  bool Previous(rf::RecordFile& file, bool lock = false);

  bool failed() const { return failed_; }
  rf::Status failure() const { return failure_; }
  // The file-failure text of the failed read ("" when the pass did not fail).
  std::string FailureText() const;

 private:
  bool failed_ = false;
  rf::Status failure_;
};

}  // namespace qv::common
