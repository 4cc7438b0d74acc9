// "B", NextPersonCode, and "C", FindPersons.
//
// B proposes the code after the highest one below 999999 (999999 itself is
// never considered; gaps are not reused) and changes only the code on the
// form. C searches by CPF/CNPJ number when the search text holds a number of
// seven or more significant digits, falling back to the name when no number
// is at or after it, and lists the next 10 persons from the search point,
// whatever they hold: a full list leaves the counter at "011". Both read
// without a lock; a read that fails otherwise than at the end ends the pass,
// and a failure of the file (a damaged record) is then named with the
// file-failure text: B leaves the code as it was, C shows no pick list.
#include <cstring>

#include "common/file_status/file_status.h"
#include "common/records/person_record.h"
#include "platform/sys/digits.h"
#include "registers/persons/person_rules.h"
#include "registers/persons/register.h"

namespace qvmap20 {

namespace person = qv::records::person;

void PersonRegister::NextPersonCode() {
  qv::rf::RecordFile& f = s_.persons;
  std::memcpy(f.record() + person::kCode.offset, "999999", 6);
  f.set_key_of_reference(0);
  qv::sys::Wide code = 0;
  qv::common::ReadPass pass;
  if (f.Start(qv::rf::Relation::kLess).ok() && pass.Next(f)) {
    code = qv::sys::ReadDigits(f.record() + person::kCode.offset, 6);
  }
  if (pass.failed()) return Message(pass.FailureText());
  qv::sys::StoreLast(form_code(), 6, code + 1);
}

void PersonRegister::FindPersons() {
  qv::rf::RecordFile& f = s_.persons;
  std::memcpy(db() + kCount, "000", 3);
  const char* text = db() + kSearch;
  char number[14];
  qv::records::PersonDocumentDigits(std::string_view(text, kSearchWidth), number);

  bool positioned = false;
  if (SearchesByNumber(number)) {
    std::memcpy(f.record() + person::kDocumentNumber.offset, number, 14);
    f.set_key_of_reference(1);
    positioned = f.Start(qv::rf::Relation::kNotLess).ok();
  }
  if (!positioned) {
    std::memcpy(f.record() + person::kName.offset, text, kSearchWidth);
    std::memset(f.record() + person::kName.offset + kSearchWidth, ' ', 10);
    f.set_key_of_reference(2);
    positioned = f.Start(qv::rf::Relation::kNotLess).ok();
  }
  int count = 0;
  qv::common::ReadPass pass;
  if (positioned) {
    while (pass.Next(f)) {
      if (++count > kPickRows) break;
      PickListRow(f.record(), db() + kPickList + (count - 1) * kPickRowWidth);
    }
    if (count > kPickRows) count = kPickRows + 1;
  }
  qv::sys::StoreLast(db() + kCount, 3, count);
  if (pass.failed()) return Message(pass.FailureText());
  if (count > 0) Call("LE-NOME");
}

}  // namespace qvmap20
