// "D" and "E", ReadEmployee; "K", ShowPhoto; "L", OpenDocuments.
//
// The read empties the pick list (counter "101"), reads the employee of the
// code on the form with a lock, tests the photo, and shows the employee read
// (state "4") or the cleared record with the typed code (state "3"). When
// the photo exists the form first gets state "7" with photo flag "0", a call
// it returns from at once and that the register does not dispatch on. Only
// a class "0" read is an employee read: a locked or failing read lets the
// lock go, shows nothing of the record, says why and leaves state "1".
#include <cstring>

#include "common/file_status/file_status.h"
#include "common/records/employee_record.h"
#include "platform/loader/loader.h"
#include "platform/sys/digits.h"
#include "platform/sys/fields.h"
#include "platform/sys/files.h"
#include "registers/employees/employee_rules.h"
#include "registers/employees/register.h"

namespace qvmap19 {

namespace employee = qv::records::employee;

void EmployeeRegister::ReadEmployee() {
  db()[kPhotoFlag] = '1';
  for (int r = 0; r < kPickRows; ++r) EmptyPickListRow(db() + kPickList + r * kPickRowWidth);
  qv::sys::StoreLast(db() + kCount, 3, kPickRows + 1);
  s_.maintenance.Forget();
  s_.have_read = false;
  if (std::memcmp(form_code(), employee::kNoEmployee, 5) == 0) return Show(kStateGeneral);

  qv::rf::RecordFile& f = s_.employees;
  qv::records::ClearEmployeeRecord(f.record());
  std::memcpy(f.record(), form_code(), 5);
  f.set_key_of_reference(0);
  const qv::rf::Status read = f.ReadKey(/*lock=*/true);
  if (!read.ok() && !read.invalid_key()) {
    f.Unlock();
    Message(qv::common::FileFailureText(read, qv::common::FileStep::kRead));
    return Show(kStateGeneral);
  }
  s_.not_found = read.ok() ? '0' : '1';
  if (!read.ok()) {
    // Nothing of a record another step read reaches the form.
    qv::records::ClearEmployeeRecord(f.record());
    std::memcpy(f.record(), form_code(), 5);
  }
  const std::string photo = PhotoPath(s_.data_root, std::string_view(form_code(), 5));
  if (!photo.empty() && qv::sys::FileExists(photo) == 0) {
    db()[kPhotoFlag] = '0';
    Show(kStateHasPhoto);
    if (failed()) return;
  }
  s_.have_read = true;
  std::memcpy(db() + kEmployee, f.record(), qv::records::kEmployeeRecordLength);
  s_.maintenance.Shown();
  Show(read.ok() ? kStateOnFile : kStateNotOnFile);
}

void EmployeeRegister::ShowPhoto() {
  const std::string photo = PhotoPath(s_.data_root, std::string_view(form_code(), 5));
  if (photo.empty() || qv::sys::FileExists(photo) != 0) {
    // No photo: the screen again as it stands, so the code is not repeated.
    return Show(db()[kState]);
  }
  qv::sys::PutBytes(db(), kPhotoPath, kPhotoPathWidth,
                    std::string_view(photo).substr(0, kPhotoPathWidth));
  Show(kStatePicture);
}

void EmployeeRegister::OpenDocuments() {
  // The code on the form, whatever it is; the lock held stays held.
  return_code_ = qv::loader::CallProgram(kArchivePath, {{form_code(), 5}});
  Show(s_.not_found == '1' ? kStateNotOnFile : kStateOnFile);
}

}  // namespace qvmap19
