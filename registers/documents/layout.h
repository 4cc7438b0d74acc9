// QVMAP17's screen data block (105544 bytes, version 31), its definition
// C:\QV\PRG\QVMAN31, field by field in order:
//
//   offset  length
//        0       1  action code: "1" open, "A" settings, "B" store, "C"
//                   print, "F" leave; blanked in each pass of the main loop
//        1     100  message, shown by "MENSAGEM"
//      101       4  document count: "0000" to "1000", "1001" past 1000
//      105       4  selected sequence ("0000": none)
//      109  104000  document list: 1000 rows of sequence (4) and
//                   description (100)
//   104109       4  settings extension
//   104113      20  settings description
//   104133     256  settings program path
//   104389     100  document description
//   104489       8  creation date, DDMMYYYY
//   104497       8  validity date, DDMMYYYY
//   104505     256  source path
//   104761       1  the screen's own digit
//   104762       8  the screen's own, zero bytes at start
//   104770     256  browse mask
//   105026       4  the screen's own
//   105030       2  the screen's own, zero bytes at start
//   105032     256  chosen file
//   105288     256  the screen's own
// The block has no common head: the message starts at offset 1.
#pragma once

namespace qvmap17 {

inline constexpr char kDefinition[] = "C:\\QV\\PRG\\QVMAN31";
inline constexpr unsigned kVersion = 31;
inline constexpr int kSize = 105544;
inline constexpr char kLeaveCode = 'F';

inline constexpr int kAction = 0;
inline constexpr int kMessage = 1;
inline constexpr int kMessageWidth = 100;
inline constexpr int kCount = 101;
inline constexpr int kSelected = 105;
inline constexpr int kList = 109;
inline constexpr int kListRows = 1000;
inline constexpr int kListRowWidth = 104;
inline constexpr int kSettingExtension = 104109;
inline constexpr int kSettingDescription = 104113;
inline constexpr int kSettingProgram = 104133;
inline constexpr int kDescription = 104389;
inline constexpr int kCreated = 104489;
inline constexpr int kValidUntil = 104497;
inline constexpr int kSourcePath = 104505;
inline constexpr int kOwnDigit = 104761;
inline constexpr int kOwnZeros1 = 104762;
inline constexpr int kBrowseMask = 104770;
inline constexpr int kOwnText = 105026;
inline constexpr int kOwnZeros2 = 105030;
inline constexpr int kChosenFile = 105032;
inline constexpr int kOwnLast = 105288;
inline constexpr int kPathWidth256 = 256;

}  // namespace qvmap17
