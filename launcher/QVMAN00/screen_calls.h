// The main program's form calls. Every call keeps the run-time's return code
// as the program's own (the process exit code is the last callee's).
//
// The main screen shows messages in two ways: an error is the message text
// with kind "X" on the main screen ("SHOW-GERAL"); kind "1" with "SHOW-GERAL"
// shows the main screen without an error, and its answer is the next option.
#pragma once

#include <string_view>

#include "launcher/QVMAN00/main_state.h"

namespace qvman00 {

// CallDialog with the procedure name; the return code is kept.
void Call(MainState& s, std::string_view procedure);

// The text (UTF-8) into the message field, kind "X", "SHOW-GERAL".
void ShowError(MainState& s, std::string_view utf8);

// Kind "1", "SHOW-GERAL": the main screen with the message text as it is.
void ShowMain(MainState& s);

// ShowMessage: the text into the message field, "MENSAGEM"; the kind is left
// as it is.
void ShowNotice(MainState& s, std::string_view utf8);

// True when the last form call failed.
bool FormsFailed(const MainState& s);

}  // namespace qvman00
