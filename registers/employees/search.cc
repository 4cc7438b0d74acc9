// "B", NextCode, and "C", FindNames.
//
// B proposes the code after the highest one below 99999 (99999 is never
// considered) and changes only the code of the form's record: the other
// fields keep what they held, and the proposed code may be included (state
// "3"). C lists the next 100 names from the search text followed by 20
// blanks, whatever they begin with; a full list leaves the counter at "101"
// and rows past the counter keep what they held. Both read without a lock;
// a read that fails otherwise than at the end ends the pass, and a failure
// of the file (a damaged employee) is named with the file-failure text: B
// then proposes nothing, C shows no list.
#include <cstring>

#include "common/file_status/file_status.h"
#include "common/records/employee_record.h"
#include "platform/sys/digits.h"
#include "registers/employees/employee_rules.h"
#include "registers/employees/register.h"

namespace qvmap19 {

namespace employee = qv::records::employee;

void EmployeeRegister::NextCode() {
  qv::rf::RecordFile& f = s_.employees;
  std::memcpy(f.record() + employee::kCode.offset, "99999", 5);
  db()[kPhotoFlag] = '1';
  f.set_key_of_reference(0);
  qv::sys::Wide code = 0;
  qv::common::ReadPass pass;
  if (f.Start(qv::rf::Relation::kLess).ok() && pass.Next(f)) {
    code = qv::sys::ReadDigits(f.record() + employee::kCode.offset, 5);
  }
  if (pass.failed()) return Message(pass.FailureText());
  qv::sys::StoreLast(form_code(), 5, code + 1);
  // The proposed code counts as read and not found: F may include it.
  s_.not_found = '1';
  s_.have_read = true;
  s_.maintenance.Shown();
  Show(kStateNotOnFile);
}

void EmployeeRegister::FindNames() {
  qv::rf::RecordFile& f = s_.employees;
  db()[kPhotoFlag] = '1';
  std::memcpy(db() + kCount, "000", 3);
  std::memcpy(f.record() + employee::kName.offset, db() + kSearch, kSearchWidth);
  std::memset(f.record() + employee::kName.offset + kSearchWidth, ' ', 20);
  f.set_key_of_reference(1);
  int count = 0;
  qv::common::ReadPass pass;
  if (f.Start(qv::rf::Relation::kNotLess).ok()) {
    while (pass.Next(f)) {
      if (++count > kPickRows) break;
      PickListRow(f.record(), db() + kPickList + (count - 1) * kPickRowWidth);
    }
  }
  if (pass.failed()) count = 0;
  qv::sys::StoreLast(db() + kCount, 3, count);
  s_.maintenance.Forget();
  if (pass.failed()) {
    Message(pass.FailureText());
    if (failed()) return;
  }
  Show(count == 0 ? kStateGeneral : kStateList);
}

}  // namespace qvmap19
