// "I", ListEmployees: every employee in code order (00000 never) on the
// print spool, through the register's own open file and without locks. The
// heading stands on the first page only; a page holds 61 detail lines and
// breaks with a blank line and a page advance after the 61st, also when
// nothing follows. An employee file without a code above 00000 opens no
// spool and calls no print program. A failure of the file (a damaged
// employee) ends the listing, which is handed over as it stands, and is
// named with the file-failure text. The form then returns to state "1".
#include <cstring>

#include "common/file_status/file_status.h"
#include "common/print_spool/print_spool.h"
#include "common/records/employee_record.h"
#include "registers/employees/employee_rules.h"
#include "registers/employees/register.h"

namespace qvmap19 {

void EmployeeRegister::ListEmployees() {
  qv::rf::RecordFile& f = s_.employees;
  std::memcpy(f.record(), qv::records::employee::kNoEmployee, 5);
  f.set_key_of_reference(0);
  if (f.Start(qv::rf::Relation::kGreater).ok()) {
    qv::common::PrintSpool spool;
    if (spool.Open() != qv::common::SpoolOpen::kOpen) {
      Message(qv::common::kSpoolBusyText);
    } else {
      qv::common::LineCounter lines(60);
      spool.line()
          .Text(0, "CODIGO")
          .Text(7, "NOME")
          .Text(48, "TELEFONE")
          .Text(64, "CELULAR")
          .Text(80, "UNIDADE")
          .Text(111, "VEICULO")
          .Text(121, "FUNCAO");
      spool.Write(1);
      qv::common::ReadPass pass;
      while (pass.Next(f)) {
        spool.line().Bytes(0, EmployeeListingLine(f.record()));
        spool.Write(1);
        if (lines.Add(1)) {
          spool.WritePage();
          lines.Set(0);
        }
      }
      return_code_ = spool.HandOff();
      if (pass.failed()) Message(pass.FailureText());
    }
  }
  s_.maintenance.Forget();
  if (!failed()) Show(kStateGeneral);
}

}  // namespace qvmap19
