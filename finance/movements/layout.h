// QVMAP02's screen data block (3868 bytes, version 116):
//
//   offset length
//        0      1  action code
//        1      1  spare: stays blank
//        2    100  message ("MENSAGEM")
//      102      3  person list count: "001" to "100" after a name search,
//                  "101" past the limit and after every other search
//      105      6  chosen person: the code of the row picked in "LE-NOME"
//      111      6  account code, typed in "SELECAO1"
//      117     30  the account's description
//      147     30  person name: the search text, then the person's name
//      177   3600  person list: 100 rows of code (6) and name (30)
//     3777     91  the line (AccountMovementRecord, its date as DDMMYYYY):
//                  date 3777, entry 3785, value 3789, type 3800, document
//                  3801, history 3831, person 3861, mark 3867
#pragma once

namespace qvmap02 {

inline constexpr char kDefinition[] = "C:\\QV\\PRG\\QVMAP02";
inline constexpr unsigned kVersion = 116;
inline constexpr int kSize = 3868;
inline constexpr char kLeaveCode = 'Z';

inline constexpr int kAction = 0;
inline constexpr int kMessage = 2;
inline constexpr int kMessageWidth = 100;
inline constexpr int kCount = 102;
inline constexpr int kChosen = 105;
inline constexpr int kAccountCode = 111;
inline constexpr int kDescription = 117;
inline constexpr int kPersonName = 147;
inline constexpr int kPersonNameWidth = 30;
inline constexpr int kPickList = 177;
inline constexpr int kPickRows = 100;
inline constexpr int kPickRowWidth = 36;
inline constexpr int kLine = 3777;  // the record's offsets apply from here

}  // namespace qvmap02
