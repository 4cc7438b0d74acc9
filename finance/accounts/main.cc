// QVMAP21's entry, its start-up and its dialogue.
#include <cstring>

#include "common/missing_files.h"
#include "common/records/account_movement_record.h"
#include "common/records/operation_account_record.h"
#include "common/records/person_record.h"
#include "finance/accounts/initial_block.h"
#include "finance/accounts/register.h"

namespace qvmap21 {

namespace rec = qv::records;

RegisterState::RegisterState()
    : dialog({kDefinition, kVersion, 'S', kLeaveCode, kAction, kMessage, kMessageWidth}, data,
             kSize),
      ini(qv::common::DataRootDescriptor()),
      persons(rec::PersonFileDescriptor()),
      accounts(rec::OperationAccountDescriptor()),
      movements(rec::AccountMovementDescriptor()),
      maintenance(kAccountMaintenance, accounts, dialog, return_code,
                  {/*file_held_open=*/true, {}}) {
  SetStartingValues(data);
  qv::common::InitialDataRoot(data_root);
  for (char* path : {person_path, account_path, movement_path, notes_path}) {
    std::memset(path, ' ', kPathWidth);
  }
  ini.set_path(qv::common::kDataRootPath);
  files.Declare({&ini, &persons, &accounts, &movements});
}

void AccountRegister::Run() {
  // Without QVMAN.INI (or without its first line) the register returns at
  // once, without a form.
  if (qv::common::ReadDataRoot(s_.ini, s_.data_root) != qv::common::DataRootSource::kFromFile) {
    return;
  }
  qv::common::BuildDataPaths(s_.data_root, s_.person_path, rec::kPersonFileSuffix);
  qv::common::BuildDataPaths(s_.data_root, s_.account_path, rec::kOperationAccountFileSuffix);
  s_.persons.set_path(std::string_view(s_.person_path, kPathWidth));
  s_.accounts.set_path(std::string_view(s_.account_path, kPathWidth));
  // Before the first form call: the person file only; the account file is
  // created by its opening for update.
  qv::common::CreateMissingFiles({&s_.persons});

  const bool started = d_.StartDialog(SetStartingValues);
  return_code_ = d_.return_code();
  if (!started) return;

  s_.accounts.Open(qv::rf::OpenMode::kUpdate, qv::rf::LockMode::kManual);
  s_.persons.Open(qv::rf::OpenMode::kInput, qv::rf::LockMode::kManual);
  Dialogue();
  if (s_.accounts.is_open()) s_.accounts.Close();
  if (s_.persons.is_open()) s_.persons.Close();
}

void AccountRegister::Dialogue() {
  for (;;) {
    ClearPickList();
    Call("INICIA");
    if (leaving()) return;  // "Z", or a failed form call
    const char code = d_.action();
    if (code == 'C') continue;
    if (code == 'P') {
      ListAccounts();
      if (failed()) return;
      d_.set_action(' ');
      continue;
    }
    if (std::memcmp(form_code(), "000000", 6) == 0) {
      Call("CONSULTA");
      if (failed()) return;
      SearchAccounts();
      if (failed()) return;
      continue;
    }
    if (code == '1' && !ReadAccount()) {
      if (failed()) return;
      continue;
    }
    // Any other code edits the account fields as they stand, without a
    // read: what the user types there may be inserted; a change or a delete
    // still needs the account read.
    if (code != '1') s_.maintenance.ShownUnread();
    EditStep();
    if (failed()) return;
  }
}

void AccountRegister::EditStep() {
  for (;;) {
    const bool insert = s_.new_account;
    s_.new_account = false;
    Call(insert ? "INCLUI" : "ALTERA");
    if (failed()) return;
    switch (d_.action()) {
      case 'C':
        return;
      case 'D':
        CallAccountModule();
        continue;
      case 'H':
        EditAccountNotes();
        if (failed()) return;
        continue;
      default:
        if (CheckOwner() == Owner::kAgain) {
          if (failed()) return;
          continue;
        }
        return DecisionStep();
    }
  }
}

void AccountRegister::DecisionStep() {
  for (;;) {
    Call("DECIDE");
    if (failed()) return;
    switch (d_.action()) {
      case 'I':
        return InsertAccount();
      case 'A':
        return ChangeAccount();
      case 'E':
        return DeleteAccount();
      case 'D':
        CallAccountModule();
        continue;
      case 'H':
        EditAccountNotes();
        if (failed()) return;
        continue;
      default:
        return;
    }
  }
}

}  // namespace qvmap21

namespace {

void AccountRegisterMain(qvmap21::RegisterState& s, qv::frame::Params& p) {
  qvmap21::AccountRegister(s, p).Run();
}

}  // namespace

// No items: the report menu's user is ignored.
QV_MODULE(QVMAP21, qvmap21::RegisterState, AccountRegisterMain, qv::frame::kNoItems)
