// QVMAP04's screen data block (445 bytes, version 104):
//
//   offset length
//        0      1  action code
//        1      1  the form's own
//        2    100  message ("MENSAGEM")
//      102     20  supplier text, then the history, link and cost-centre
//                  texts 1 to 3, 20 characters each
//      222      6  SupplierFilter        228  8 DocumentFilter
//      236      6  NumberFilter          242 11 AmountFilter (9(9)V99)
//      253     10  CostCentreFilter      263  8 IssueDateFilter (DDMMYYYY)
//      271      8  DueDateFilter         279  8 RunPaymentDate (DDMMYYYY)
//      287    154  the title shown (PayableTitleRecord, dates DDMMYYYY)
//      441      4  LinkFilter (payment run only)
#pragma once

namespace qvmap04 {

inline constexpr char kDefinition[] = "C:\\QV\\PRG\\QVMAP04";
inline constexpr unsigned kVersion = 104;
inline constexpr int kSize = 445;
inline constexpr char kLeaveCode = 'Z';

inline constexpr int kAction = 0;
inline constexpr int kMessage = 2;
inline constexpr int kMessageWidth = 100;
inline constexpr int kTexts = 102;  // six texts of 20
inline constexpr int kTextWidth = 20;
inline constexpr int kSupplierFilter = 222;
inline constexpr int kDocumentFilter = 228;
inline constexpr int kNumberFilter = 236;
inline constexpr int kAmountFilter = 242;
inline constexpr int kCostCentreFilter = 253;
inline constexpr int kIssueDateFilter = 263;
inline constexpr int kDueDateFilter = 271;
inline constexpr int kRunPaymentDate = 279;
inline constexpr int kTitle = 287;
inline constexpr int kLinkFilter = 441;

}  // namespace qvmap04
