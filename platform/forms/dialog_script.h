// Dialog scripts: the text that answers a program's forms calls unattended
// (format: docs/forms.md). A script is a list of steps; each step expects one
// procedure and lists what to check, what to type and which action to take:
//
//   expect SHOW-GERAL
//     message "Veículo não cadastrado"
//     check VEICULO.PLACA "ABC1234"
//     set VALOR 125,50
//     action F
//
// Commands: expect PROC [immediate]; check PATH [raw] VALUE; message VALUE;
// set PATH [raw] VALUE; select TABLE ROW; action CODE; fail ERROR.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/definition.h"

namespace qv::forms {

struct ScriptCommand {
  enum class Kind { kCheck, kMessage, kSet, kSelect, kAction, kFail };
  Kind kind = Kind::kCheck;
  std::string path;   // check, set: the field; select: the table
  std::string value;  // check, set, message
  bool raw = false;
  int number = 0;     // select: the row; fail: the error code
  char code = 0;      // action: the code, once resolved (ResolveCode)
  std::string code_text;  // action: as written, one character or a wide code
  int line = 0;
};

struct ScriptStep {
  std::string procedure;
  // "expect PROC immediate": the step is for a call that returns at once.
  // A procedure that returns at once only in some states takes only such a
  // step there, so that a step meant for its screen that waits is never
  // spent on it.
  bool immediate = false;
  int line = 0;
  std::vector<ScriptCommand> commands;
};

// Parses a script. On failure returns false with `why` naming `source` and
// the line.
bool ParseDialogScript(std::string_view text, const std::string& source,
                       std::vector<ScriptStep>* steps, std::string* why);

// An action written as a wide code ("000100") names the one-character code
// the definition writes so; a one-character action is that code. False when
// the definition has no such wide code.
bool ResolveCode(const Definition& def, ScriptCommand* c);

}  // namespace qv::forms
