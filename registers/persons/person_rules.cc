/*
 * Stateless decisions and row formatting for the person screen; the buffers are fixed-width, with
 * no terminator read or written.
 */
#include "registers/persons/person_rules.h"

#include <cstring>

#include "common/records/person_record.h"

namespace qvmap20 {

namespace person = qv::records::person;

bool SearchesByNumber(const char* number14) {
  // A number below 1000000 has zeros in the first eight of its 14 digits.
  return std::string_view(number14, 8) != "00000000";
}

// The parts, 6 + 14 + 1 + 35, fill all 56 bytes.
void PickListRow(const char* rec, char* row56) {
  std::memcpy(row56, rec + person::kCode.offset, 6);
  std::memcpy(row56 + 6, rec + person::kDocumentNumber.offset, 14);
  row56[20] = ' ';
  std::memcpy(row56 + 21, rec + person::kName.offset, 35);
}

void EmptyPickListRow(char* row56) {
  std::memcpy(row56, person::kNoPerson, 6);
  std::memset(row56 + 6, ' ', 50);
}

// A type other than '1' or '2' gets HAB-ALT-JUR even when no person was found.
std::string_view EnablingProcedure(char person_type, bool found) {
  if (person_type == '1') return found ? "HAB-ALT-FIS" : "HAB-INC-FIS";
  if (person_type == '2' && !found) return "HAB-INC-JUR";
  return "HAB-ALT-JUR";
}

std::string_view LastProcedure(char person_type) {
  return person_type == '1' ? "SET-SEXO" : "SET-OBS";
}

// strchr also matches the string's terminating null, so code 0 has to be excluded separately.
bool EndsReadStep(char code) { return std::strchr("JLOFGH", code) != nullptr && code != 0; }

}  // namespace qvmap20
