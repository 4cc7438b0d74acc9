// QVMAP21's screen data block (3803 bytes, version 27):
//
//   offset length
//        0      1  action code
//        1      1  spare: blank at start, never read or set afterwards
//        2    100  message ("MENSAGEM")
//      102      6  picked code: the code of the row chosen in "LE-NOME"
//      108     62  the account on the form (OperationAccountRecord): code at
//                  108, description at 114, owner at 144, free text at 150
//      170   3600  pick list: 100 rows of code (6) and name or description (30)
//     3770     30  search text
//     3800      3  row count: "000" to "100", "101" past the limit and after
//                  the list is cleared
#pragma once

namespace qvmap21 {

inline constexpr char kDefinition[] = "C:\\QV\\PRG\\QVMAP21";
inline constexpr unsigned kVersion = 27;
inline constexpr int kSize = 3803;
inline constexpr char kLeaveCode = 'Z';

inline constexpr int kAction = 0;
inline constexpr int kSpare = 1;
inline constexpr int kMessage = 2;
inline constexpr int kMessageWidth = 100;
inline constexpr int kPicked = 102;
inline constexpr int kAccount = 108;
inline constexpr int kAccountOwner = 144;  // kAccount + account::kOwner
inline constexpr int kPickList = 170;
inline constexpr int kPickRows = 100;
inline constexpr int kPickRowWidth = 36;
inline constexpr int kSearch = 3770;
inline constexpr int kSearchWidth = 30;
inline constexpr int kCount = 3800;

}  // namespace qvmap21
