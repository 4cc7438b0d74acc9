// QVMAP07's screen data block (191 bytes, version 16):
//
//   offset length
//        0      1  action code: "F" leaves at the account step, "C" goes back
//                  from the period step
//        1     60  message ("MENSAGEM")
//       61      1  a form field, never read or set ("0")
//       62      1  summary option: "0" from the period start, no balance
//                  brought forward, no summary; other: the whole file, the
//                  balance brought forward, the document summary
//       63     30  history filter (blank: any)
//       93     30  document filter (blank: any)
//      123      8  period start, typed DDMMYYYY, rewritten YYYYMMDD by a run
//      131      8  period end, the same; zeros: no end
//      139      1  credits wanted ("0" leaves out type "C")
//      140      1  debits wanted ("0" leaves out type "D")
//      141      1  "1" leaves out open lines (mark "0")
//      142      1  "1" leaves out lines handed over (mark "1")
//      143      6  account code
//      149     30  the account's description
//      179      6  first person code
//      185      6  last person code (zeros: no limit)
#pragma once

namespace qvmap07 {

inline constexpr char kDefinition[] = "C:\\QV\\PRG\\QVMAP07";
inline constexpr unsigned kVersion = 16;
inline constexpr int kSize = 191;

inline constexpr int kAction = 0;
inline constexpr int kMessage = 1;
inline constexpr int kMessageWidth = 60;
inline constexpr int kFormDigit = 61;
inline constexpr int kSummaryOption = 62;
inline constexpr int kHistoryFilter = 63;
inline constexpr int kDocumentFilter = 93;
inline constexpr int kPeriodStart = 123;
inline constexpr int kPeriodEnd = 131;
inline constexpr int kCreditsWanted = 139;
inline constexpr int kDebitsWanted = 140;
inline constexpr int kSkipOpen = 141;
inline constexpr int kSkipHandedOver = 142;
inline constexpr int kAccountCode = 143;
inline constexpr int kDescription = 149;
inline constexpr int kFirstPerson = 179;
inline constexpr int kLastPerson = 185;

}  // namespace qvmap07
