// The user files and the sign-on: creating both user files with the two
// administrator accounts, the sign-on on option "0" with the first-password
// dialogue, the rights it loads, the shipped code tables an administrator's
// sign-on installs, the report launcher it starts, and the password store that
// the password change shares.
#pragma once

#include <string>

#include "launcher/QVMAN00/main_state.h"

namespace qvman00 {

// True for "ADMIN" (and five blanks) and "SUPERVISOR", over all ten bytes.
bool IsAdministratorName(const char* user10);

// Both user files with "ADMIN" and "SUPERVISOR", unset passwords, every right.
// A record already on file stays as it is.
void CreateUserFiles(MainState& s);

// Option "0". After three wrong passwords in a row for one user, each
// further attempt for that user waits first: SignOnDelayMs of the count, a
// second (setting QV_SIGNON_DELAY_MS) doubled at each attempt up to five
// times that. Each wrong password is logged in the data root's
// \QV\LOG\QVMAN00.LOG with the user's name and the count, never what was
// typed. The user files lose any access for other accounts at each sign-on,
// as at their creation.
void SignOn(MainState& s);

// The wait before an attempt that follows `wrong` wrong passwords in a row,
// in milliseconds, for the base delay `base_ms`: 0 up to three, then
// base, 2 x base, 4 x base, and 5 x base from then on.
long long SignOnDelayMs(int wrong, long long base_ms);

// Rights and the administrator flag "0", nobody signed on.
void ClearUserRights(MainState& s);

// "SENHA1", "SENHA2": the new password, or false when the two entries differ
// (refused with "Senha inválida", shown) or a form call failed (nothing more
// is shown; the failed call has set the option "Z").
bool AskNewPassword(MainState& s, char* entry10);

// Stores the new password in the user's main-menu record and, when the user
// has one, report record, in one run: both records take it, or neither does
// and both keep the old password. True when stored; on a refusal `why` says
// which file and why, for the caller to show. The main-menu record read stays
// in the record area of `s.menu_users` after the file is closed.
bool StorePassword(MainState& s, const char* user10, const char* entry10, std::string* why);

}  // namespace qvman00
