// The user registers' rules over records and plain values: the starting
// block, the protected accounts, the record and the block of each other, the
// password to store, and ShowReadError's text.
#pragma once

#include <optional>
#include <string>

#include "launcher/user_registers/user_twins.h"
#include "platform/recfile/status.h"

namespace user_registers {

// Action, kind, message, reserved and user blank, password "0000000000",
// every right (and the administrator flag) "0".
void SetStartingValues(const UserRegisterTwin& twin, char* block);

// "ADMIN" and five blanks, or "SUPERVISOR": ten bytes, exact case.
bool IsProtectedAccount(const char* user10);

// On every insert and change, for the user being saved (the block's user):
// QVMAN17 sets its administrator flag, QVMAP25 its right 21, to "1" for a
// protected account and to "0" for any other, whatever the screen sent.
void ApplyProtectedRule(const UserRegisterTwin& twin, char* block);

// UserToScreen: user and rights of the record; the password field
// "0000000000", never a decoded value.
void UserToScreen(const UserRegisterTwin& twin, const char* record, char* block);

// The stored password of the record a store writes for the block's user:
//   insert, "0000000000" typed   the unset "0000000000" (a first sign-on asks
//                                for a password)
//   change, "0000000000" typed   the stored value of `held` byte for byte
//                                (the record read under the lock)
//   anything else typed          EncodePassword for that user
// False when the password could not be computed; `stored10` is then untouched.
bool PasswordToStore(const char* user10, const char* typed10, const char* held_record,
                     char* stored10);

// ScreenToUser: the record's user, password (PasswordToStore) and rights from
// the block. False as PasswordToStore.
bool ScreenToUser(const UserRegisterTwin& twin, const char* block, const char* held_record,
                  char* record);

// ShowReadError's message for a status: "Erro de leitura - arquivo: " + the
// file's name + " status: " + the run-time error number in three digits, for
// a class "9" status other than 065 (file locked) and 068 (record locked);
// nothing for those two and for any other class.
std::optional<std::string> ShowReadErrorText(const UserRegisterTwin& twin, qv::rf::Status status);

// Why a store (or the read under a lock before it) did not take effect:
// QVMAN17 gives ShowReadError's text where it has one, and otherwise, as
// QVMAP25 always does, the file-status text ("Registro já existe",
// "Registro inexistente", "Registro bloqueado", ...).
std::string StoreRefusalText(const UserRegisterTwin& twin, qv::rf::Status status);

// Why ReadUser read nothing (any status but class "0" and "2"): "Registro
// bloqueado" for a record another workstation holds; otherwise QVMAN17's
// ShowReadError text (nothing for its silent statuses), QVMAP25's
// file-status text.
std::optional<std::string> ReadRefusalText(const UserRegisterTwin& twin, qv::rf::Status status);

}  // namespace user_registers
