// The report launcher's screen data block: 132 bytes exchanged with the menu
// form C:\QV\PRG\QVMAP00 (data-block version 52) on every form call.
//
//   offset length
//        0      1  action: the option letter "A" to "U", or "Z" to leave
//        1    100  message: "Módulo não localizado" or "Usuário não autorizado"
//                  when an option cannot run; never cleared afterwards
//      101      1  message kind: "X" an error, "1" the normal menu
//      102     30  report rights 1 to 30, "1" granted, "0" not
//
// The form receives no user name and no password.
#pragma once

#include <cstdint>

namespace qvmap00::screen {

inline constexpr int kSize = 132;
inline constexpr std::uint32_t kVersion = 52;
inline constexpr char kDefinition[] = "C:\\QV\\PRG\\QVMAP00";
inline constexpr char kLeaveCode = 'Z';

inline constexpr int kAction = 0;
inline constexpr int kMessage = 1;
inline constexpr int kMessageWidth = 100;
inline constexpr int kKind = 101;
inline constexpr int kRights = 102;
inline constexpr int kRightCount = 30;

// The starting values: action, message and kind blank, all 30 rights "0".
void SetStartingValues(char* block);

}  // namespace qvmap00::screen
