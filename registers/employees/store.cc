// "F", "G" and "H": IncludeEmployee, AlterEmployee and DeleteEmployee,
// through the maintenance routine every register shares
// (common/maintenance), with the employee file held open for the whole run.
//
// F stores the employee on the form under the code on the form, once the
// screen shows an employee (after a read or "B"), also when the user changed
// the code after the read; the write itself refuses a code on file
// ("Registro já existe"). G and H act only in state "4", on the employee
// read with lock for the code still on the form. G lets the lock go after the rewrite. H
// deletes the employee, then its photo (named from the deleted record's
// code), then hands over the photo line (only when the photo's delete
// worked) and the employee line. Each audit line is the prefix, the code,
// " - " and the name, handed over only once the store took effect.
#include <cstring>

#include "common/audit/audit_log.h"
#include "common/records/employee_record.h"
#include "platform/sys/files.h"
#include "registers/employees/employee_rules.h"
#include "registers/employees/register.h"

namespace qvmap19 {
namespace {

namespace employee = qv::records::employee;

void EmployeeAuditFields(qv::common::AuditText& text, const char* rec) {
  text.Field(rec + employee::kCode.offset, employee::kCode.width)
      .Literal(" - ")
      .Field(rec + employee::kName.offset, employee::kName.width);
}

constexpr char kOpenFirst[] =
    "Informe o código e abra o funcionário antes de incluir, alterar ou excluir";

}  // namespace

const qv::common::MaintainedRecord kEmployeeMaintenance = {
    {kEmployee, kEmployee},
    {kOpenFirst, "Código difere do funcionário exibido"},
    {"INCLUSÃO DE FUNCIONÁRIO: ", "ALTERAÇÃO DE FUNCIONÁRIO: ", "EXCLUSÃO DE FUNCIONÁRIO: ",
     EmployeeAuditFields}};

void EmployeeRegister::IncludeEmployee() {
  s_.maintenance.Insert(user());
  if (!failed()) Show(kStateGeneral);
}

void EmployeeRegister::AlterEmployee() {
  if (db()[kState] != kStateOnFile || !s_.have_read || s_.not_found != '0') {
    Message(kOpenFirst);
  } else {
    s_.maintenance.Change(user());
    s_.employees.Unlock();
  }
  if (!failed()) Show(kStateGeneral);
}

void EmployeeRegister::DeleteEmployee() {
  if (db()[kState] != kStateOnFile || !s_.have_read || s_.not_found != '0') {
    Message(kOpenFirst);
  } else {
    s_.maintenance.Delete(user());
  }
  if (!failed()) Show(kStateGeneral);
}

void RemovePhoto(RegisterState& s, const char* deleted) {
  if (std::memcmp(deleted, employee::kNoEmployee, 5) == 0) return;
  const std::string photo = PhotoPath(s.data_root, std::string_view(deleted, 5));
  if (photo.empty() || qv::sys::FileExists(photo) != 0) return;
  if (qv::sys::DeleteFile(photo) != 0) return;
  qv::common::AuditText text;
  text.Literal("EXCLUSÃO DE FOTO: ");
  EmployeeAuditFields(text, s.data + kEmployee);
  s.return_code = qv::common::WriteAuditLog(s.user, text);
}

}  // namespace qvmap19
