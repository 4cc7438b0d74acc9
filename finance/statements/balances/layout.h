// QVMAP08's screen data block (115 bytes, version 16):
//
//   offset length
//        0      1  action code: "F" leaves at the account step, "C" goes back
//                  from the period step
//        1     60  message ("MENSAGEM")
//       61      1  spare digit: zero, never read or set
//       62      8  period start: typed DDMMYYYY, rewritten YYYYMMDD by a report
//       70      8  period end: the same; zeros, no end
//       78      6  account code; "000000" all accounts
//       84     30  the account's description
//      114      1  detail option of the all-accounts summary
#pragma once

namespace qvmap08 {

inline constexpr char kDefinition[] = "C:\\QV\\PRG\\QVMAP08";
inline constexpr unsigned kVersion = 16;
inline constexpr int kSize = 115;

inline constexpr int kAction = 0;
inline constexpr int kMessage = 1;
inline constexpr int kMessageWidth = 60;
inline constexpr int kSpare = 61;
inline constexpr int kPeriodStart = 62;
inline constexpr int kPeriodEnd = 70;
inline constexpr int kAccountCode = 78;
inline constexpr int kDescription = 84;
inline constexpr int kDetail = 114;

}  // namespace qvmap08
