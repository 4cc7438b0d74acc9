// The rules of the six look-ups of the title entry: which register each
// field names, how a typed code is read, the pick-list rows. No form call
// and no data-block offset here.
#pragma once

#include <string>
#include <string_view>

#include "common/records/payable_title_record.h"

namespace qvmap01 {

enum class Register { kPersons, kHistoryTexts, kLinkTexts, kCostCentres };

// What a field's text that is left blank does.
enum class BlankRule {
  kSearch,      // searched like any text: the list from the first name
  kKeepCode,    // no look-up: the success procedure, the code kept
  kClearShare,  // the code and its amount become zeros, then `blank_procedure`
};

// One member of the look-up family.
struct LookUpMember {
  char action;                   // the form's action code for the field
  int text_index;                // 0 supplier ... 5 cost centre 3
  Register reg;
  int examined;                  // characters of a typed code examined
  int code_width;                // the register's code width
  qv::records::title::Field code_field;    // written on success
  qv::records::title::Field amount_field;  // cleared with kClearShare
  const char* success;           // form procedure on success
  const char* failure;           // on failure
  BlankRule blank;
  const char* blank_procedure;   // with kClearShare
};

// The member whose action code this is, nullptr for none.
const LookUpMember* MemberFor(char action);

// The key width of the register's prime key (person 6, texts 4, cost
// centres 10) and of its name key (40, 30, 30).
int PrimeKeyWidth(Register reg);
int NameKeyWidth(Register reg);
// The name key's number among the register's keys (persons: 2, after the
// CPF/CNPJ number; the others: 1).
int NameKeyIndex(Register reg);

// The typed code: the digits of the first `examined` characters, taken from
// the last towards the first into an 8-digit number; then the register's
// key: the last 6 or 4 digits, or "00" and the 8 digits for cost centres.
// Empty when no digit other than 0 was found.
std::string TypedCodeKey(std::string_view text20, const LookUpMember& m);

// The prime key of a chosen pick-list code (10 digits): its last 6, 4 or
// all 10 digits.
std::string ChosenCodeKey(std::string_view code10, Register reg);

// A pick-list row (65 characters, Windows-1252) of a register record.
std::string PickRow(const char* record, Register reg);

// The ten digits of a cost-centre code edited as 9.99.99.99.999, leading
// zeros and the periods left of the first significant digit shown as
// blanks; the last digit always shown.
std::string EditedCostCentre(std::string_view code10);

// The register record's code field and name/description field.
qv::records::title::Field CodeOf(Register reg);
qv::records::title::Field NameOf(Register reg);

}  // namespace qvmap01
