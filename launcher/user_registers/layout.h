// The user registers' screen data block (QVMAN17: 210 bytes, QVMAP25: 222):
//
//   offset length
//        0      1  action code: "A", "D", "F", "G", "H", "J" or "Z"
//        1      1  kind: "X" a message, "1" normal, "3" the user read is not
//                  on file, "4" the user read is on file
//        2    100  message of kind "X"
//      102     70  reserved, never used
//      172     10  user name, the key
//      182     10  password: "0000000000" after every read (a stored password
//                  is never shown or decoded); typed digits to change it
//      192  17|30  rights, one character each, in record order
//      209      1  QVMAN17 only: administrator flag of the user last saved
//
// Offsets 172 on hold the user record's own layout (user 0, stored password
// 10, rights 20): the record image that the maintenance routine stores, with
// the password as typed until the store turns it into the stored form.
#pragma once

namespace user_registers::block {

inline constexpr int kAction = 0;
inline constexpr int kKind = 1;
inline constexpr int kMessage = 2;
inline constexpr int kMessageWidth = 100;
inline constexpr int kReserved = 102;
inline constexpr int kReservedWidth = 70;
inline constexpr int kUser = 172;
inline constexpr int kPassword = 182;
inline constexpr int kRights = 192;
inline constexpr int kMaxSize = 222;
inline constexpr char kLeaveCode = 'Z';

// The kind: the screen's state.
inline constexpr char kStateMessage = 'X';
inline constexpr char kStateGeneral = '1';
inline constexpr char kStateNotOnFile = '3';
inline constexpr char kStateOnFile = '4';

inline constexpr int kImage = kUser;  // the record image on the form
inline constexpr int kRecordUser = 0;
inline constexpr int kRecordPassword = 10;
inline constexpr int kRecordRights = 20;
inline constexpr int kMaxRecord = 50;

}  // namespace user_registers::block
