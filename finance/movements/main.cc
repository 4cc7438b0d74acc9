// QVMAP02's entry, its start-up, the account's choice and the menu.
#include <cstring>

#include "common/file_status/file_status.h"
#include "common/missing_files.h"
#include "common/records/account_movement_record.h"
#include "common/records/person_record.h"
#include "finance/movements/entry.h"
#include "finance/movements/initial_block.h"

namespace qvmap02 {

namespace rec = qv::records;
namespace account = qv::records::account;

EntryState::EntryState()
    : dialog({kDefinition, kVersion, 'S', kLeaveCode, kAction, kMessage, kMessageWidth}, data,
             kSize),
      ini(qv::common::DataRootDescriptor()),
      persons(rec::PersonFileDescriptor()),
      accounts(rec::OperationAccountDescriptor()),
      movements(rec::AccountMovementDescriptor()) {
  SetStartingValues(data);
  qv::common::InitialDataRoot(data_root);
  // The paths are fixed-width fields handed on at their full width, so they are blank-filled
  // rather than ended with a null.
  for (char* path : {person_path, account_path, movement_path}) std::memset(path, ' ', kPathWidth);
  std::memset(account, ' ', sizeof account);
  ini.set_path(qv::common::kDataRootPath);
  files.Declare({&ini, &persons, &accounts, &movements});
}

void MovementEntry::Run() {
  // Unless the data root comes from its file, the program ends here, before a form is shown or a
  // data file opened.
  if (qv::common::ReadDataRoot(s_.ini, s_.data_root) != qv::common::DataRootSource::kFromFile) {
    return;
  }
  qv::common::BuildDataPaths(s_.data_root, s_.account_path, rec::kOperationAccountFileSuffix);
  qv::common::BuildDataPaths(s_.data_root, s_.person_path, rec::kPersonFileSuffix);
  s_.accounts.set_path(std::string_view(s_.account_path, kPathWidth));
  s_.persons.set_path(std::string_view(s_.person_path, kPathWidth));

  const bool started = d_.StartDialog(SetStartingValues);
  // Taken over before the test below, so that a start that fails still passes its return code on.
  return_code_ = d_.return_code();
  if (!started) return;
  // After the first form call: the account file, then the person file.
  qv::common::CreateMissingFiles({&s_.accounts, &s_.persons});
  s_.accounts.Open(qv::rf::OpenMode::kInput, qv::rf::LockMode::kManual);
  s_.persons.Open(qv::rf::OpenMode::kInput, qv::rf::LockMode::kManual);

  // The menu runs only with an account chosen and its movement file set. The closes below run
  // either way, and each asks first whether the file is open, because leaving at the choice means
  // the movement file was never opened.
  if (ChooseAccount()) Menu();
  if (s_.movements.is_open()) s_.movements.Close();
  if (s_.accounts.is_open()) s_.accounts.Close();
  if (s_.persons.is_open()) s_.persons.Close();
}

// Asks until a code is accepted: a code not found, a failed read or a code that names no movement
// file gives a message and the form again. True means that the account's record is kept in the
// state and the movement file's path is set; false means that the user left or a form call failed.
bool MovementEntry::ChooseAccount() {
  for (;;) {
    Call("SELECAO1");
    if (leaving()) return false;  // "Z", or a failed form call
    qv::rf::RecordFile& f = s_.accounts;
    // The record area doubles as the key buffer: it is blanked so that nothing of an earlier read
    // remains, then the code is laid in where the key is read from.
    std::memset(f.record(), ' ', f.record_length());
    std::memcpy(f.record() + account::kCode, db() + kAccountCode, 6);
    f.set_key_of_reference(0);
    const qv::rf::Status read = f.ReadKey(/*lock=*/false);
    if (!read.ok()) {
      Message(read.invalid_key() ? "Conta operacão não localizada"
                                 : qv::common::FileFailureText(read, qv::common::FileStep::kRead));
      if (failed()) return false;
      continue;
    }
    // Only a code of six digits names a movement file.
    if (!rec::BuildMovementPath(s_.data_root, std::string_view(f.record(), 6), s_.movement_path)) {
      Message("Código da conta deve ter seis dígitos");
      if (failed()) return false;
      continue;
    }
    // The whole record is kept apart from the file's record area, because HandOver later takes the
    // account code and the owner from this copy without reading the account again.
    std::memcpy(s_.account, f.record(), sizeof s_.account);
    std::memcpy(db() + kDescription, f.record() + account::kDescription,
                account::kDescriptionWidth);
    s_.movements.set_path(std::string_view(s_.movement_path, kPathWidth));
    s_.movements.Open(qv::rf::OpenMode::kUpdate, qv::rf::LockMode::kManual);
    Call("SELECAO2");
    // Only a failed call counts here; the action code that comes back from this form is not looked
    // at.
    return !failed();
  }
}

// Each turn shows the menu and runs one step to its end. The steps return nothing, so a form call
// that failed inside one is noticed through failed() after the switch, and ends the loop.
void MovementEntry::Menu() {
  for (;;) {
    Call("SELECAO3");
    if (failed()) return;
    switch (d_.action()) {
      case 'A':
        Include();
        break;
      case 'B':
        AlterOrDelete();
        break;
      case 'L':
        HandOver();
        break;
      case 'Z':
        return;  // the program ends, not only the work on the account
      default:
        // An unknown action code does nothing and brings the menu back.
        break;
    }
    if (failed()) return;
  }
}

}  // namespace qvmap02

namespace {

// The entry object lives for this one call; what has to outlast it belongs in the state passed in.
void MovementEntryMain(qvmap02::EntryState& s, qv::frame::Params& p) {
  qvmap02::MovementEntry(s, p).Run();
}

// Item 1: the signed-on user (10 characters), used only in the audit lines.
constexpr qv::frame::ItemDecl kItems[] = {{10}};

}  // namespace

QV_MODULE(QVMAP02, qvmap02::EntryState, MovementEntryMain, kItems)
