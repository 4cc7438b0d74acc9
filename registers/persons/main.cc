// QVMAP20's entry, its start-up and its dialogue.
#include <cstring>

#include "common/missing_files.h"
#include "common/records/operation_account_record.h"
#include "common/records/person_record.h"
#include "common/records/vehicle_operation_record.h"
#include "registers/persons/initial_block.h"
#include "registers/persons/register.h"

namespace qvmap20 {

namespace rec = qv::records;

RegisterState::RegisterState()
    : dialog({kDefinition, kVersion, 'S', kLeaveCode, kAction, qv::dialog::kNoMessageField, 100},
             data, kSize),
      ini(qv::common::DataRootDescriptor()),
      persons(rec::PersonFileDescriptor()),
      accounts(rec::OperationAccountDescriptor()),
      operations(rec::VehicleOperationDescriptor()),
      maintenance(kPersonMaintenance, persons, dialog, return_code,
                  {/*file_held_open=*/true, {}}) {
  SetStartingValues(data);
  qv::common::InitialDataRoot(data_root);
  for (char* path : {person_path, operation_path, account_path}) std::memset(path, ' ', kPathWidth);
  std::memcpy(read_code, rec::person::kNoPerson, 6);
  ini.set_path(qv::common::kDataRootPath);
  files.Declare({&ini, &persons, &accounts, &operations});
}

void PersonRegister::Run() {
  // Without QVMAN.INI (or without its first line) the register has no data
  // root of its own and returns at once.
  if (qv::common::ReadDataRoot(s_.ini, s_.data_root) != qv::common::DataRootSource::kFromFile) {
    return;
  }
  qv::common::BuildDataPaths(s_.data_root, s_.person_path, rec::kPersonFileSuffix);
  qv::common::BuildDataPaths(s_.data_root, s_.operation_path, rec::kVehicleOperationFileSuffix);
  qv::common::BuildDataPaths(s_.data_root, s_.account_path, rec::kOperationAccountFileSuffix);
  s_.persons.set_path(std::string_view(s_.person_path, kPathWidth));
  s_.operations.set_path(std::string_view(s_.operation_path, kPathWidth));
  s_.accounts.set_path(std::string_view(s_.account_path, kPathWidth));
  qv::common::CreateMissingFiles({&s_.operations, &s_.accounts});

  const bool started = d_.StartDialog(SetStartingValues);
  return_code_ = d_.return_code();
  if (!started) return;

  // Open for the whole run; a missing person file is created empty. A file
  // that did not open answers every read and store with its status.
  s_.persons.Open(qv::rf::OpenMode::kUpdate, qv::rf::LockMode::kManual);
  Clear();
  if (!failed()) Dialogue();
  if (s_.persons.is_open()) s_.persons.Close();
}

void PersonRegister::Dialogue() {
  for (;;) {
    Call("DESABILITAR");
    if (leaving()) return;  // "Z", or a failed form call
    switch (d_.action()) {
      case 'I':
        ListPersons();
        break;
      case 'B':
        NextPersonCode();
        break;
      case 'C':
        FindPersons();
        break;
      default:
        if (std::memcmp(form_code(), rec::person::kNoPerson, 6) == 0) break;
        AfterReadStep(ReadPerson());
        break;
    }
    if (failed()) return;
  }
}

void PersonRegister::AfterReadStep(char code) {
  // "L" and "O" keep the user on the person: its lock goes for the call or
  // the listing, then it is read and shown again.
  while (!failed() && (code == 'L' || code == 'O')) {
    s_.persons.Unlock();
    if (code == 'L') {
      CallPersonModule();
    } else {
      ListPersonAccounts();
    }
    if (failed()) return;
    code = ReadPerson();
  }
  if (failed()) {
    s_.persons.Unlock();
    return;
  }
  switch (code) {
    case 'J':
      s_.persons.Unlock();
      Clear();
      break;
    case 'F':
      IncludePerson();
      if (!failed()) Clear();
      break;
    case 'G':
      AlterPerson();
      s_.persons.Unlock();
      if (!failed()) Clear();
      break;
    case 'H':
      DeletePerson();
      if (!failed()) Clear();
      s_.persons.Unlock();
      break;
    default:
      s_.persons.Unlock();
      break;
  }
}

}  // namespace qvmap20

namespace {

void PersonRegisterMain(qvmap20::RegisterState& s, qv::frame::Params& p) {
  qvmap20::PersonRegister(s, p).Run();
}

// Item 1: the signed-on user (10 characters), used only in the audit lines.
constexpr qv::frame::ItemDecl kItems[] = {{10}};

}  // namespace

QV_MODULE(QVMAP20, qvmap20::RegisterState, PersonRegisterMain, kItems)
