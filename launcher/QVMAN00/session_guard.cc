#include "launcher/QVMAN00/session_guard.h"

#include <cstring>
#include <string>

#include "launcher/QVMAN00/screen_calls.h"
#include "launcher/QVMAN00/sign_on.h"
#include "platform/loader/loader.h"

namespace qvman00 {

void CallRunRegistry(MainState& s, const char* request3) {
  std::memcpy(s.session_guard, request3, sizeof s.session_guard);
  // Loaded by its .DLL name without a test first; a registry that cannot be
  // loaded leaves the item as it was, which lets the program go on.
  s.return_code = qv::loader::CallProgram("C:\\QV\\PRG\\QVTASK.DLL",
                                          {{s.session_guard, sizeof s.session_guard}});
}

bool AskRunRegistry(MainState& s) {
  CallRunRegistry(s, "FIM");
  if (std::memcmp(s.session_guard, "NAO", 3) != 0) return true;
  ShowNotice(s, "Módulo II ativo");
  ShowMain(s);
  return false;
}

void SignOff(MainState& s) {
  if (!AskRunRegistry(s)) return;
  ClearUserRights(s);
  // The screen disables its menu; its answer is the next option.
  Call(s, "DESABILITA");
}

void ChangePassword(MainState& s) {
  if (!AskRunRegistry(s)) return;
  static const char kNobody[10] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  char entry[10];
  if (std::memcmp(s.signed_on_user, kNobody, 10) == 0) {
    ShowError(s, "Usuário não autorizado");
  } else if (AskNewPassword(s, entry)) {
    // The current password is not asked, and an empty one may be chosen
    // here. A store that did not take effect is said so.
    std::string why;
    if (!StorePassword(s, s.signed_on_user, entry, &why)) {
      ShowError(s, why);
    }
  }
  ShowMain(s);
}

}  // namespace qvman00
