// QVMAP20's screen data block (1091 bytes, version 92):
//
//   offset length
//        0      1  action code
//        1      1  state: "3" after a read that found no person, "4" after
//                  one that found the person; blank at start
//        2    176  the form's own, never set by the program
//      178     30  search text: the beginning of a name, or a CPF/CNPJ number
//      208      3  pick-list counter ("000" to "010", "011" past the limit)
//      211    560  pick list: 10 rows of code (6), CPF/CNPJ number (14), a
//                  blank and the first 35 characters of the name
//      771    320  the person on the form (PersonRecord); its code is the
//                  code every step works on
// No message field: messages go through the run-time's message call.
#pragma once

namespace qvmap20 {

inline constexpr char kDefinition[] = "C:\\QV\\PRG\\QVMAP20";
inline constexpr unsigned kVersion = 92;
inline constexpr int kSize = 1091;
inline constexpr char kLeaveCode = 'Z';

inline constexpr int kAction = 0;
inline constexpr int kState = 1;
inline constexpr int kFormOwn = 2;
inline constexpr int kFormOwnWidth = 176;
inline constexpr int kSearch = 178;
inline constexpr int kSearchWidth = 30;
inline constexpr int kCount = 208;
inline constexpr int kPickList = 211;
inline constexpr int kPickRows = 10;
inline constexpr int kPickRowWidth = 56;
inline constexpr int kPerson = 771;

inline constexpr char kStateNotOnFile = '3';
inline constexpr char kStateOnFile = '4';

}  // namespace qvmap20
