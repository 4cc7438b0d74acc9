// PaymentSelectionRecord: one unpaid title a payment run selected, in the
// workstation's work file C:\QV\TMP\QVMAP04.TMP. The settlement QVMAP04
// creates the file empty at each run and fills it; the marking program
// QVMAP04A lets the user mark the titles to pay and change the amounts; the
// settlement then pays the marked ones and deletes their records.
//
// 108 bytes, indexed, prime key TitleNumber (0, 6) unique, no alternate key,
// no status item (a status above "2" is a run-time error, as on every local
// file):
//   0   9(6)  TitleNumber
//   6   X(30) supplier name            \
//   36  X     blank                     |
//   37  X(20) link text                 |  display text for QVMAP04A,
//   57  X     blank                     |  never read back
//   58  X(14) amount, ZZZ.ZZZ.ZZ9,99    |
//   72  X     blank                     |
//   73  X(10) issue date DD/MM/YYYY     |
//   83  X     blank                     |
//   84  X(10) due date DD/MM/YYYY       |
//   94  X(2)  blanks                   /
//   96  9(9)V99 AmountToPay: TitleAmount as written
//   107 X     PaymentMark: "0" as written; any other character pays
#pragma once

#include "platform/recfile/recfile.h"

namespace qv::records {

inline constexpr int kPaymentSelectionLength = 108;
inline constexpr char kPaymentSelectionPath[] = "C:\\QV\\TMP\\QVMAP04.TMP";

namespace selection {
inline constexpr int kNumber = 0;
inline constexpr int kSupplierName = 6;
inline constexpr int kSupplierNameWidth = 30;
inline constexpr int kLinkText = 37;
inline constexpr int kLinkTextWidth = 20;
inline constexpr int kAmountText = 58;
inline constexpr int kAmountTextWidth = 14;
inline constexpr int kIssueDate = 73;
inline constexpr int kDueDate = 84;
inline constexpr int kAmountToPay = 96;
inline constexpr int kAmountToPayWidth = 11;
inline constexpr int kMark = 107;
inline constexpr char kAmountMask[] = "ZZZ.ZZZ.ZZ9,99";
}  // namespace selection

rf::FileDescriptor PaymentSelectionDescriptor();

}  // namespace qv::records
