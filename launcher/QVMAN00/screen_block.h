// The main program's screen data block: 156 bytes exchanged with the screen
// definition C:\QV\PRG\QVMAN00 (data-block version 38) on every form call.
//
//   offset length
//        0      1  option code: "0" sign-on, "A" to "R" module letters, "8"
//                  sign-off, "9" password change, "Z" end
//        1    100  message text
//      101      1  message kind: "X" an error, "1" normal
//      102     10  user name typed on the sign-on screen
//      112     10  password as typed, ten digits (never shown or logged)
//      122     17  main-menu right flags 1 to 17
//      139      1  administrator flag
//      140     16  used by the screens only
#pragma once

namespace qvman00::screen {

inline constexpr int kSize = 156;
inline constexpr unsigned kVersion = 38;
inline constexpr char kDefinition[] = "C:\\QV\\PRG\\QVMAN00";

inline constexpr int kOption = 0;
inline constexpr int kMessage = 1;
inline constexpr int kMessageWidth = 100;
inline constexpr int kKind = 101;
inline constexpr int kUser = 102;
inline constexpr int kUserWidth = 10;
inline constexpr int kPassword = 112;
inline constexpr int kPasswordWidth = 10;
inline constexpr int kRights = 122;
inline constexpr int kRightCount = 17;
inline constexpr int kAdmin = 139;
inline constexpr int kScreenOnly = 140;
inline constexpr int kScreenOnlyWidth = 16;

inline constexpr char kLeaveCode = 'Z';

// The starting values: option, message, kind and user blank, the password
// "0000000000", every right flag and the administrator flag "0", the screens'
// own bytes blank.
void SetStartingValues(char* block);

}  // namespace qvman00::screen
