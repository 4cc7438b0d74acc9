// The run registry's consent, asked before the end, a sign-off and a password
// change; the sign-off (option "8") and the password change (option "9").
#pragma once

#include "launcher/QVMAN00/main_state.h"

namespace qvman00 {

// Calls QVTASK with the 3-character item: "INI" or "FIM".
void CallRunRegistry(MainState& s, const char* request3);

// "FIM" to the registry. True: go on. False: refused, "Módulo II ativo"
// and the main screen have been shown.
bool AskRunRegistry(MainState& s);

// Option "8".
void SignOff(MainState& s);

// Option "9".
void ChangePassword(MainState& s);

}  // namespace qvman00
