// Actions "F", "G" and "H": InsertUser, ChangeUser and DeleteUser through
// common/maintenance.
//
// The register holds its file open for the whole run and the user it read
// under a lock across the screen, and audits nothing. Every store names the
// user on the block: a change or a delete reads that user with lock (the one
// held since "D" when it is the same) and acts on the record so read; an
// insert writes by key. A store that does not take effect says why ("Registro
// já existe", "Registro inexistente", "Registro bloqueado", or the
// file-status text) with kind "X"; the screen follows with kind "1".
//
// The password: a typed value is stored in the sign-on's form; "0000000000"
// keeps the stored password on a change and stores the unset password on an
// insert. After a change the block's field reads "0000000000" again.
#include <cstring>

#include "common/file_status/file_status.h"
#include "common/passwords/passwords.h"
#include "launcher/user_registers/register.h"
#include "launcher/user_registers/user_rules.h"

namespace user_registers {
namespace {

// The stored form of the typed password, computed before the file is
// touched; a hash that cannot be computed refuses the store.
std::string ComputeStoredPassword(RegisterState& s, const char* image) {
  if (StoredFormOfTyped(image + block::kRecordUser, image + block::kRecordPassword,
                        s.stored_password)) {
    return "";
  }
  return qv::common::FileFailureText(qv::rf::Status::Of(qv::rf::st::kIoError),
                                     qv::common::FileStep::kStore);
}

}  // namespace

void UserRegister::InsertUser() {
  ApplyProtectedRule(t_, db());
  qv::common::MaintenanceRules rules;
  rules.check = [this](const char* image) { return ComputeStoredPassword(s_, image); };
  rules.prepare = [this](char* rec) {
    std::memcpy(rec + block::kRecordPassword, s_.stored_password, qv::passwords::kWidth);
  };
  s_.maintenance.Shown();
  s_.maintenance.Insert(nullptr, rules);
  Show(block::kStateGeneral);
}

void UserRegister::ChangeUser() {
  ApplyProtectedRule(t_, db());
  qv::common::MaintenanceRules rules;
  rules.check = [this](const char* image) { return ComputeStoredPassword(s_, image); };
  rules.keep = [this](char* rec, const char* stored) {
    KeepStoredPassword(rec, stored, s_.stored_password);
  };
  s_.maintenance.Shown();
  if (s_.maintenance.Change(nullptr, rules)) {
    // The block holds the record as stored; its password field never shows
    // the stored form.
    std::memcpy(db() + block::kPassword, qv::passwords::kUnset, qv::passwords::kWidth);
  }
  Show(block::kStateGeneral);
}

void UserRegister::DeleteUser() {
  if (!IsProtectedAccount(db() + block::kUser)) {
    s_.maintenance.Shown();
    s_.maintenance.Delete(nullptr);
  }
  Show(block::kStateGeneral);
}

}  // namespace user_registers
