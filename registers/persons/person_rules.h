// QVMAP20's rules: functions over person records and plain values, with no
// form call and no data-block offset inside.
#pragma once

#include <string>
#include <string_view>

namespace qvmap20 {

// The search by number applies when the digits of the search text make a
// number of seven or more significant digits (at least 00000001000000).
bool SearchesByNumber(const char* number14);

// The 56-character pick-list row of a person record: code, CPF/CNPJ number,
// a blank and the first 35 characters of the name.
void PickListRow(const char* person, char* row56);
// An empty row: code 000000 and 50 blanks.
void EmptyPickListRow(char* row56);

// The field-enabling procedure of the read step, by the person type on the
// form and whether the read found the person.
std::string_view EnablingProcedure(char person_type, bool found);
// The last procedure of the read step: "SET-SEXO" for a physical person,
// "SET-OBS" otherwise.
std::string_view LastProcedure(char person_type);
// The codes that end the read step after "SET-PESSOA" and the enabling
// procedure.
bool EndsReadStep(char code);

}  // namespace qvmap20
