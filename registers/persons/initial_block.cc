/*
 * Fills the data block with blanks, then overlays the zero fields, so the order matters; it runs
 * at construction and is handed to the form's start.
 */
#include "registers/persons/initial_block.h"

#include <cstring>

#include "common/records/person_record.h"
#include "registers/persons/layout.h"
#include "registers/persons/person_rules.h"

namespace qvmap20 {

namespace person = qv::records::person;

void SetStartingValues(char* data) {
  std::memset(data, ' ', kSize);
  std::memcpy(data + kCount, "000", 3);
  for (int r = 0; r < kPickRows; ++r) EmptyPickListRow(data + kPickList + r * kPickRowWidth);
  char* rec = data + kPerson;
  for (person::Field f : {person::kCode, person::kDocumentNumber, person::kPostalCode}) {
    std::memset(rec + f.offset, '0', f.width);
  }
  // The + 1 takes in the last digit: 224 + 1 - 206 = 19 bytes.
  std::memset(rec + person::kDigits206.offset, '0',
              person::kDigit224.offset + 1 - person::kDigits206.offset);
}

}  // namespace qvmap20
