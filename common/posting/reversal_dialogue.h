// The dialogue the parts and the services reversal share: the vehicle, then
// one item (or service) after another, the candidates, QVMAN19, "ESTORNAR",
// the run. The screens' places are those of both data blocks: plate 10115,
// fleet number 10124, vehicle description 10133, code 10153, description
// 10173.
//
//   1. "DESABILITAR"; "Z" ends the dialogue;
//   2. a blank plate: "ROTINA0" and the vehicle pick list; "D" back to 1;
//   3. the vehicle read (normalised plate); not on file back to 1; its fleet
//      number and description shown; "ROTINA1", its code not looked at;
//   4. "ROTINA2"; "D" back to 1;
//   5. a blank code with "3": no item or service chosen (every one listed);
//      a blank code otherwise: "ROTINA3" and the pick list, "D" back to 4;
//   6. the code read; not on file back to 4; its description shown;
//   7. "ROTINA4", its code not looked at; the candidates built; QVMAN19
//      called with no items (one that cannot be loaded leaves every mark
//      "0": the loader's line, nothing marked);
//   8. "ESTORNAR"; "D" back to 4, nothing reversed;
//   9. the run; then back to 1 when the code on the screen is blank, else 4.
// A failed form call ends the dialogue where it stands: no step follows it,
// so a failed "ESTORNAR" never starts a run. The caller keeps the return
// code of every call made here (`return_code`).
#pragma once

#include <functional>

#include "common/dialog/dialog.h"
#include "platform/recfile/recfile.h"

namespace qv::posting {

inline constexpr int kReversalCodeOffset = 10153;
inline constexpr int kReversalDescription = 10173;

struct ReversalSteps {
  // The pick list after "ROTINA3" (it calls "LE-PECA" or sets "D").
  std::function<void()> search;
  // Reads the code on the screen into the copy; true when found (the
  // message of a failed read is its own).
  std::function<bool()> read;
  // No item or service chosen: the copy cleared.
  std::function<void()> clear;
  // The chosen one's description (50 bytes) for the screen.
  std::function<const char*()> description;
  // The candidates, then the run.
  std::function<void()> build;
  std::function<void()> run;
};

void ReversalDialogue(dialog::Dialog& dialog, rf::RecordFile& vehicles, char* vehicle542,
                      const ReversalSteps& steps, int* return_code);

}  // namespace qv::posting
