// The stored form of a password in both user files (the main-menu users of
// QVMAN00.DTA and the report users of QVMAP00.DTA). Every program that stores
// or checks a password uses this helper, so that a password set in one place
// signs on everywhere.
//
// A password is at most ten decimal digits, held as ten digits with leading
// zeros ("0000000000" is an empty entry). The stored field is ten digits too:
//
//   * "0000000000" is the unset password of a new account. It matches only an
//     empty entry, which then starts the first-password dialogue;
//   * any other value is EncodePassword of the password: a slow salted hash
//     (Argon2id), its salt derived from the user name, reduced to ten digits.
//     It never yields "0000000000", and it cannot be decoded: a sign-on hashes
//     what was typed and compares.
//
// The hash parameters are fixed: every stored password depends on them, so
// they never change without a migration of both user files.
#pragma once

namespace qv::passwords {

inline constexpr int kWidth = 10;
inline constexpr char kUnset[] = "0000000000";

// True when the stored field holds the unset password.
bool IsUnset(const char* stored10);

// Puts the stored form of `typed10` (ten digits) for the user `user10` (ten
// bytes, blank-filled, as in the record key) into `stored10`. False, with
// `stored10` untouched, when the hash could not be computed (no memory).
bool EncodePassword(const char* user10, const char* typed10, char* stored10);

// True when `typed10` signs on against `stored10` for `user10`: the unset
// password only for an empty entry, any other stored value for the entry whose
// EncodePassword it is. A hash that cannot be computed matches nothing.
bool PasswordMatches(const char* user10, const char* typed10, const char* stored10);

}  // namespace qv::passwords
