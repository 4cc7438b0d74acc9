// SupervisorCheck: the administrator check of every routine that only the
// administrators may run.
//
// The administrators are the user names "ADMIN" and "SUPERVISOR". The whole
// 10-character user item is compared byte for byte, letter case included, with
// "ADMIN" followed by five blanks and with "SUPERVISOR": "admin", blanks, or
// "ADMIN" followed by anything but five blanks all fail. The check has no side
// effect; the caller shows its own message ("Usuário não autorizado") when it
// fails.
#pragma once

namespace qv::common {

inline constexpr int kUserWidth = 10;

// `user` holds at least 10 bytes (a module's user item).
bool SupervisorCheck(const char* user);

}  // namespace qv::common
