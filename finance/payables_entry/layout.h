// QVMAP01's screen data block (6980 bytes, version 108):
//
//   offset length
//        0      1  action code
//        1      1  not used
//        2    100  message text ("MENSAGEM")
//      102      1  ClearFormFlag: "0" a new title keeps the form's values
//      103      3  pick-list counter ("000" to "100", "101" past the limit)
//      106     10  chosen code: the code of the pick-list row chosen, zeros
//                  for none
//      116     30  VoucherNote1, VoucherNote2 at 146, VoucherNote3 at 176
//      206   6500  pick list: 100 rows of code (10) and text (55)
//     6706     20  supplier text, then the history, link and cost-centre
//                  texts 1 to 3, 20 characters each
//     6826    154  the title on the form (PayableTitleRecord, dates DDMMYYYY)
#pragma once

namespace qvmap01 {

inline constexpr char kDefinition[] = "C:\\QV\\PRG\\QVMAP01";
inline constexpr unsigned kVersion = 108;
inline constexpr int kSize = 6980;
inline constexpr char kLeaveCode = 'Z';

inline constexpr int kAction = 0;
inline constexpr int kMessage = 2;
inline constexpr int kMessageWidth = 100;
inline constexpr int kClearFormFlag = 102;
inline constexpr int kCount = 103;
inline constexpr int kChosenCode = 106;
inline constexpr int kVoucherNote1 = 116;
inline constexpr int kVoucherNoteWidth = 30;
inline constexpr int kPickList = 206;
inline constexpr int kPickRows = 100;
inline constexpr int kPickRowWidth = 65;
inline constexpr int kTexts = 6706;  // six texts of 20
inline constexpr int kTextWidth = 20;
inline constexpr int kTitle = 6826;

}  // namespace qvmap01
