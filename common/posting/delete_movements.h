// DeletePostingMovements: the account movements a posting wrote, taken back
// when the posting is reversed. The posting record keeps, for each of its
// three operation slots, the operation's code (120 + 6 x (n - 1)) and the key
// of the line written in that operation's movement file (138 + 12 x (n - 1):
// date 8 + entry 4).
//
// Slots 1, 2, 3 in turn:
//   * a code "000000" or a key of twelve zeros ends the list (the postings
//     fill their slots from the first on);
//   * a code that is not six digits names no file, and a code no longer on
//     the operating-account file has no movements to take back: that slot is
//     passed over, the later slots are still taken;
//   * the line of the recorded key is read with lock (a short wait for a
//     lock held elsewhere) and deleted whatever it holds; a line no longer
//     on file is passed over.
// A slot whose account or line could not be read for another reason, whose
// line stays locked, or whose delete fails is named in `not_deleted` (its
// operation code), and the later slots are still taken. Each file is opened
// for its slot and closed again.
#pragma once

#include <string>
#include <vector>

#include "common/posting/step_retry.h"
#include "platform/recfile/recfile.h"

namespace qv::posting {

struct DeletedMovements {
  int deleted = 0;
  std::vector<std::string> not_deleted;  // operation codes, in slot order
};

DeletedMovements DeletePostingMovements(rf::RecordFile& accounts, rf::RecordFile& movements,
                                        const char* root50, const char* posting252,
                                        const StepRetry& retry = {});

}  // namespace qv::posting
