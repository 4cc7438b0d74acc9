// QVMAP21, the operating-account register: its working storage and its
// routines, one source file per routine group, each in the order the
// behaviour runs:
//   main.cc            the working storage, start-up (data root, paths, the
//                      person file created when missing, first form call, the
//                      account file for update and the person file for input
//                      for the whole run), the dialogue and its three steps
//   initial_block.cc   the data block's starting values, the emptied list
//   search.cc          SearchAccounts and SearchPersons
//   account_screen.cc  ReadAccount, CheckOwner, CallAccountModule (QVMAP15)
//   store.cc           "I", "A", "E" through common/maintenance, the file held
//                      open; the movement file created with the account
//   listing.cc         "P", ListAccounts on the print spool
//   notes.cc           "H", EditAccountNotes: HC<code>.TXT and the editor
//   account_rules.cc   the rules: the search's bound, the listed code, the
//                      notes path and editor
//
//   "INICIA" (each cycle, the pick list emptied first):
//   "Z"  the end             "C"  a new cycle
//   "P"  the listing         code "000000": "CONSULTA" and the account search
//   "1"  ReadAccount, then the edit step; other: the edit step as it stands
//   edit step ("INCLUI" once after a code not on file, else "ALTERA"):
//   "C"  a new cycle         "D"  QVMAP15, the edit step again
//   "H"  the notes, the edit step again
//   other: CheckOwner (owner "000000": "CONSULTA", the person search, the
//          edit step again; not on file: "Cadastro não localizado", the edit
//          step again), then "DECIDE":
//   "I" insert, "A" change, "E" delete, each ending the cycle
//   "D" QVMAP15, "H" the notes, each with "DECIDE" again; other: a new cycle
//
// Only a class "0" read shows an account; a locked or failing read shows
// nothing of the record, says why and starts a new cycle. A failed form call
// ends the dialogue: the files are closed and the program returns.
#pragma once

#include "common/data_paths.h"
#include "common/dialog/dialog.h"
#include "common/frame.h"
#include "common/maintenance/maintenance.h"
#include "common/maintenance/register_screen.h"
#include "finance/accounts/layout.h"
#include "platform/recfile/recfile.h"

namespace qvmap21 {

inline constexpr int kPathWidth = qv::common::kDataPathWidth;
inline constexpr char kAccountModulePath[] = "C:\\QV\\PRG\\QVMAP15.DLL";
// The refusal of a code that cannot name an account's files.
inline constexpr char kBadCodeText[] = "Código da conta deve ter seis dígitos";

extern const qv::common::MaintainedRecord kAccountMaintenance;

struct RegisterState : qv::frame::ProgramState {
  RegisterState();

  char data[kSize];
  qv::dialog::Dialog dialog;

  char data_root[qv::common::kDataRootWidth];
  char person_path[kPathWidth];    // \QV\DTA\QVMAN12.DTA
  char account_path[kPathWidth];   // \QV\DTA\QVMAN09.DTA
  char movement_path[kPathWidth];  // \QV\DTA\MN<code>.DTA
  char notes_path[kPathWidth];     // \QV\DTA\HC<code>.TXT

  // Declaration order, which is also the order of the close-all; the spool
  // is opened and closed by the listing itself, and the notes file is only
  // created (notes.cc), never opened.
  qv::rf::RecordFile ini;        // C:\QV\PRG\QVMAN.INI
  qv::rf::RecordFile persons;    // FORNECE, for input for the whole run
  qv::rf::RecordFile accounts;   // BANCO, for update for the whole run
  qv::rf::RecordFile movements;  // CAIXA, open only to be created

  // The "1" state: the code just read is not on file, so the next edit
  // step runs "INCLUI".
  bool new_account = false;

  qv::common::Maintenance maintenance;
};

class AccountRegister : qv::common::RegisterScreen {
 public:
  AccountRegister(RegisterState& s, qv::frame::Params& p)
      // No screen state in this block: SetState is never called.
      : RegisterScreen(s.dialog, s.return_code, kSpare), s_(s), p_(p) {}

  void Run();

 private:
  char* db() { return s_.data; }
  char* form_code() { return s_.data + kAccount; }

  // main.cc
  void Dialogue();
  void EditStep();
  void DecisionStep();
  // initial_block.cc
  void ClearPickList();
  // search.cc
  void SearchAccounts();
  void SearchPersons();
  // account_screen.cc
  bool ReadAccount();
  enum class Owner { kFound, kAgain };
  Owner CheckOwner();
  void CallAccountModule();
  // store.cc
  void InsertAccount();
  void ChangeAccount();
  void DeleteAccount();
  // listing.cc
  void ListAccounts();
  // notes.cc
  void EditAccountNotes();

  RegisterState& s_;
  qv::frame::Params& p_;
};

}  // namespace qvmap21
