// ReadAccount ("1" at "INICIA"), CheckOwner (the edit step's other codes) and
// CallAccountModule ("D").
//
// ReadAccount reads the account whose code is on the form with a lock: found,
// the form gets it; not on file, the form gets a new account of that code
// (blank description, owner "000000", blank free text) and the next edit step
// runs "INCLUI". Any other status (another workstation holds the account, or
// the file failed) puts nothing of the record area on the form, says why and
// starts a new cycle.
#include <cstring>

#include "common/file_status/file_status.h"
#include "common/records/operation_account_record.h"
#include "common/records/person_record.h"
#include "finance/accounts/register.h"
#include "platform/loader/loader.h"

namespace qvmap21 {

namespace account = qv::records::account;
namespace person = qv::records::person;

bool AccountRegister::ReadAccount() {
  qv::rf::RecordFile& f = s_.accounts;
  char* rec = f.record();
  std::memset(rec, ' ', f.record_length());
  std::memcpy(rec + account::kCode, form_code(), account::kCodeWidth);
  f.set_key_of_reference(0);
  const qv::rf::Status read = f.ReadKey(/*lock=*/true);
  if (read.invalid_key()) {
    std::memset(rec + account::kDescription, ' ', account::kDescriptionWidth);
    std::memcpy(rec + account::kOwner, "000000", account::kOwnerWidth);
    std::memset(rec + account::kRest, ' ', f.record_length() - account::kRest);
    s_.new_account = true;
  } else if (!read.ok()) {
    s_.maintenance.Forget();
    s_.new_account = false;
    Message(qv::common::FileFailureText(read, qv::common::FileStep::kRead));
    return false;
  }
  std::memcpy(form_code(), rec, f.record_length());
  s_.maintenance.Shown();
  return true;
}

AccountRegister::Owner AccountRegister::CheckOwner() {
  if (std::memcmp(db() + kAccountOwner, "000000", 6) == 0) {
    Call("CONSULTA");
    if (failed()) return Owner::kAgain;
    SearchPersons();
    return Owner::kAgain;
  }
  qv::rf::RecordFile& f = s_.persons;
  std::memset(f.record(), ' ', f.record_length());
  std::memcpy(f.record() + person::kCode.offset, db() + kAccountOwner, 6);
  f.set_key_of_reference(0);
  const qv::rf::Status read = f.ReadKey(/*lock=*/false);
  if (read.ok()) return Owner::kFound;  // the name is not copied to the form
  Message(read.invalid_key() ? "Cadastro não localizado"
                             : qv::common::FileFailureText(read, qv::common::FileStep::kRead));
  return Owner::kAgain;
}

void AccountRegister::CallAccountModule() {
  // Called whatever the code: also for an account not yet written.
  return_code_ = qv::loader::CallProgram(kAccountModulePath, {{form_code(), 6}});
  d_.set_action(' ');
}

}  // namespace qvmap21
