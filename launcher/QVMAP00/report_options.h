// The report menu's rules over plain values: which library each letter runs
// and what it passes (ReportCallParameters), and which rights a user gets from
// the read of the report-menu user file.
//
//   letter right library  items      letter right library  items
//   A      1     QVMAP05  user       L      12    QVMAP02  user
//   B      2     QVMAP01  user       M      13    QVMAP07  none
//   C      3     QVMAP03  none       N      14    QVMAP08  none
//   D      4     QVMAP04  user       O      15    QVMAP20  user
//   E      5     QVMAP06  none       P      16    QVMAP22  user
//   F      6     QVMAP10  none       Q      17    QVMAP23  user
//   G      7     QVMAP11  none       R      18    QVMAP24  user
//   H      8     QVMAP12  none       S      19    QVMAP19  user
//   I      9     QVMAP14  none       T      20    QVMAP18  none
//   J      10    QVMAP13  none       U      21    QVMAP25  none
//   K      11    QVMAP21  user
//
// "I" runs QVMAP14 and "J" QVMAP13: the letters do not follow the library
// numbers. "user" is the launcher's own ten-character user item, by
// reference. Rights 22 to 30 open no option.
#pragma once

#include "platform/recfile/status.h"

namespace qvmap00 {

inline constexpr int kOptionCount = 21;

struct ReportOption {
  char letter;
  const char* program;  // "C:\QV\PRG\QVMAP05": 17 characters, no extension
  bool passes_user;
};

// The option of letter "A" to "U"; nullptr for any other code.
const ReportOption* OptionOf(char letter);

// What the launcher does after reading its user.
enum class RightsOutcome {
  kStored,         // on file: the 30 stored rights
  kAdministrator,  // "ADMIN" or "SUPERVISOR" not on file: right 21 alone
  kNotAllowed,     // any other user not on file: the launcher ends
  kUnreadable,     // the open or the read failed: all rights "0", no message
};

// LoadReportRights' rule: from the status of the read by the user name and
// the record read (50 bytes, used only for a class "0" status), the outcome
// and the 30 rights the menu gets. The administrators are "ADMIN" (five
// blanks behind) and "SUPERVISOR", exact case over all ten bytes.
RightsOutcome ReportRightsFor(const char* user10, qv::rf::Status read, const char* record,
                              char* rights30);

}  // namespace qvmap00
