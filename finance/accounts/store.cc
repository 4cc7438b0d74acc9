// "I", "A" and "E" at "DECIDE": InsertAccount, ChangeAccount and
// DeleteAccount, through the maintenance routine every register shares
// (common/maintenance), with the account file held open for the whole run.
//
// "A" and "E" act only on the account the last ReadAccount read for the
// code on the form (the routine reads it again under the lock and says
// "Registro inexistente" for one not on file); "I" stores the account fields
// under the code on the form, read or typed without a read ("Editar sem
// ler"), unless that code is on file ("Registro já existe"). A refused store says why. The
// register writes no audit line. A change releases the account's lock at
// once; a delete leaves the account's movement and notes files on disk.
//
// An insert that took effect creates the account's movement file empty with
// its three keys, unless it exists already (a file left by a deleted account
// of the same code keeps its lines). Only a six-digit code names a file: the
// insert of another code is refused before anything is written.
#include <cstring>
#include <string>

#include "common/missing_files.h"
#include "common/records/account_movement_record.h"
#include "finance/accounts/account_rules.h"
#include "finance/accounts/register.h"

namespace qvmap21 {

const qv::common::MaintainedRecord kAccountMaintenance = {
    {kAccount, kAccount},
    {"Informe o código e leia a conta antes de incluir, alterar ou excluir",
     "Código difere da conta lida"},
    {"", "", "", nullptr}};

namespace {

std::string SixDigitCode(const char* image) {
  return IsAccountCode(std::string_view(image, 6)) ? std::string() : std::string(kBadCodeText);
}

}  // namespace

void AccountRegister::InsertAccount() {
  if (!s_.maintenance.Insert(nullptr, {SixDigitCode, {}, {}})) return;
  qv::records::BuildMovementPath(s_.data_root, std::string_view(form_code(), 6),
                                 s_.movement_path);
  s_.movements.set_path(std::string_view(s_.movement_path, kPathWidth));
  qv::common::CreateMissingFiles({&s_.movements});
}

void AccountRegister::ChangeAccount() {
  s_.maintenance.Change(nullptr);
  s_.accounts.Unlock();
}

void AccountRegister::DeleteAccount() { s_.maintenance.Delete(nullptr); }

}  // namespace qvmap21
