/*
 * Holds the report menu's letter table and turns the result of a user-file read into the right
 * flags that RunReportOption checks. The flag and the table row are both found by the letter's
 * distance from 'A'.
 */
#include "launcher/QVMAP00/report_options.h"

#include <cstring>

#include "common/records/report_user_record.h"

namespace qvmap00 {
namespace {

namespace ru = qv::records::report_user;

// Rows must stay in letter order without gaps, because OptionOf picks by position: 'C' is row 2,
// QVMAP03.
constexpr ReportOption kOptions[kOptionCount] = {
    {'A', "C:\\QV\\PRG\\QVMAP05", true},  {'B', "C:\\QV\\PRG\\QVMAP01", true},
    {'C', "C:\\QV\\PRG\\QVMAP03", false}, {'D', "C:\\QV\\PRG\\QVMAP04", true},
    {'E', "C:\\QV\\PRG\\QVMAP06", false}, {'F', "C:\\QV\\PRG\\QVMAP10", false},
    {'G', "C:\\QV\\PRG\\QVMAP11", false}, {'H', "C:\\QV\\PRG\\QVMAP12", false},
    {'I', "C:\\QV\\PRG\\QVMAP14", false}, {'J', "C:\\QV\\PRG\\QVMAP13", false},
    {'K', "C:\\QV\\PRG\\QVMAP21", true},  {'L', "C:\\QV\\PRG\\QVMAP02", true},
    {'M', "C:\\QV\\PRG\\QVMAP07", false}, {'N', "C:\\QV\\PRG\\QVMAP08", false},
    {'O', "C:\\QV\\PRG\\QVMAP20", true},  {'P', "C:\\QV\\PRG\\QVMAP22", true},
    {'Q', "C:\\QV\\PRG\\QVMAP23", true},  {'R', "C:\\QV\\PRG\\QVMAP24", true},
    {'S', "C:\\QV\\PRG\\QVMAP19", true},  {'T', "C:\\QV\\PRG\\QVMAP18", false},
    {'U', "C:\\QV\\PRG\\QVMAP25", false},
};

// Right 21: the report-user register of letter "U".
constexpr int kRegisterRight = 21;

bool IsAdministrator(const char* user10) {
  return std::memcmp(user10, "ADMIN     ", 10) == 0 || std::memcmp(user10, "SUPERVISOR", 10) == 0;
}

}  // namespace

const ReportOption* OptionOf(char letter) {
  if (letter < 'A' || letter > 'U') return nullptr;
  return &kOptions[letter - 'A'];
}

RightsOutcome ReportRightsFor(const char* user10, qv::rf::Status read, const char* record,
                              char* rights30) {
  std::memset(rights30, '0', ru::kRightCount);
  if (read.ok()) {
    std::memcpy(rights30, record + ru::kRights, ru::kRightCount);
    return RightsOutcome::kStored;
  }
  // A failure other than a missing record leaves the flags '0', but LoadReportRights ends the
  // launcher just for kNotAllowed, so the menu still opens with its letters refused.
  if (!read.invalid_key()) return RightsOutcome::kUnreadable;
  if (!IsAdministrator(user10)) return RightsOutcome::kNotAllowed;
  // Index 20, the same as 'U' - 'A': an administrator without a record can still reach the
  // register.
  rights30[kRegisterRight - 1] = '1';
  return RightsOutcome::kAdministrator;
}

}  // namespace qvmap00
