/*
 * Passes form calls to the dialog, setting the kind byte before the main screen is shown.
 */
#include "launcher/QVMAN00/screen_calls.h"

namespace qvman00 {

void Call(MainState& s, std::string_view procedure) {
  s.return_code = s.dialog.CallDialog(procedure);
}

void ShowError(MainState& s, std::string_view utf8) {
  s.dialog.PutMessage(utf8);
  s.screen[screen::kKind] = 'X';
  Call(s, "SHOW-GERAL");
}

void ShowMain(MainState& s) {
  s.screen[screen::kKind] = '1';
  Call(s, "SHOW-GERAL");
}

void ShowNotice(MainState& s, std::string_view utf8) {
  s.return_code = s.dialog.ShowMessage(utf8);
}

// Asks the dialog, not return_code, which program calls such as QVTASK's also overwrite.
bool FormsFailed(const MainState& s) { return s.dialog.error_code() != 0; }

}  // namespace qvman00
