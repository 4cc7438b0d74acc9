// The user registers' rules over records and plain values: the protected
// accounts, the record shown on the block, the password to store, and the
// texts of the file statuses.
#pragma once

#include <optional>
#include <string>

#include "launcher/user_registers/user_twins.h"
#include "platform/recfile/status.h"

namespace user_registers {

// "ADMIN" and five blanks, or "SUPERVISOR": ten bytes, exact case.
bool IsProtectedAccount(const char* user10);

// On every insert and change, for the user being saved (the block's user):
// QVMAN17 sets its administrator flag, QVMAP25 its right 21, to "1" for a
// protected account and to "0" for any other, whatever the screen sent.
void ApplyProtectedRule(const UserRegisterTwin& twin, char* block);

// UserToScreen: user and rights of the record; the password field
// "0000000000", never a decoded value.
void UserToScreen(const UserRegisterTwin& twin, const char* record, char* block);

// The stored form of the block's typed password for the user being saved:
// "0000000000" stays "0000000000" (for an insert the unset password, which a
// first sign-on replaces; for a change the sign that the stored password is
// kept, KeepStoredPassword); anything else is EncodePassword for that user.
// False when the hash could not be computed; `stored10` is then untouched.
bool StoredFormOfTyped(const char* user10, const char* typed10, char* stored10);

// A change: the record about to be rewritten gets the stored password of the
// record read under the lock when the screen's field still holds
// "0000000000", otherwise `stored_form` (StoredFormOfTyped).
void KeepStoredPassword(char* record, const char* stored_record, const char* stored_form10);

// ShowReadError's message for a status: "Erro de leitura - arquivo: " + the
// file's name + " status: " + the run-time error number in three digits, for
// a class "9" status other than 065 (file locked) and 068 (record locked);
// nothing for those two and for any other class.
std::optional<std::string> ShowReadErrorText(const UserRegisterTwin& twin, qv::rf::Status status);

// Why ReadUser read nothing (any status but class "0" and "2"): "Registro
// bloqueado" for a record another workstation holds; otherwise QVMAN17's
// ShowReadError text (nothing for its silent statuses), QVMAP25's
// file-status text.
std::optional<std::string> ReadRefusalText(const UserRegisterTwin& twin, qv::rf::Status status);

}  // namespace user_registers
