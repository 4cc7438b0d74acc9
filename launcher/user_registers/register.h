// QVMAN17 and QVMAP25, the user registers: one program run with the
// parameters of one twin (user_twins.h). Its working storage and its
// routines, one source file per routine group, each in the order the
// behaviour runs:
//   main.cc           the working storage, start-up (data root, path, first
//                     form call, the user file opened for the whole run), the
//                     main dispatch and the end of the run
//   initial_block.cc  the data block's starting values
//   general.cc        the screen again ("A", and any unknown code)
//   user_screen.cc    the read of the user on the form ("D"), the lock's
//                     release ("J"), ShowReadError for the open and the close
//   store.cc          insert, change and delete ("F", "G", "H") through
//                     common/maintenance, with the file held open, the lock
//                     held across the screen and no audit line
//   user_rules.cc     the rules: protected accounts, the block of a record,
//                     the password to store, the texts of the file statuses
//   qvman17.cc, qvmap25.cc  the two entry points
//
//   "A"  the screen again, kind "1"
//   "D"  the block's user read with lock: kind "4" with its rights and the
//        password "0000000000"; kind "3" when not on file (the screen's
//        rights stay); on a lock or a failure nothing of the record, its
//        reason (kind "X"), then kind "1"
//   "F"  protected rule, then a new record; "Registro já existe" for a user
//        on file
//   "G"  protected rule, then the block's user read with lock and rewritten;
//        "Registro inexistente" for a user not on file
//   "H"  as "G", deleting; never "ADMIN" or "SUPERVISOR" (no message)
//   "J"  the lock released
//   "Z"  the end; any other code shows the screen again
//
// A failed form call ends the routine where it stands: nothing further is
// written, and the leave code the form loop put into the action code ends
// the run.
#pragma once

#include "common/data_paths.h"
#include "common/dialog/dialog.h"
#include "common/frame.h"
#include "common/maintenance/maintenance.h"
#include "common/maintenance/register_screen.h"
#include "launcher/user_registers/layout.h"
#include "launcher/user_registers/user_twins.h"
#include "platform/recfile/recfile.h"

namespace user_registers {

struct RegisterState : qv::frame::ProgramState {
  explicit RegisterState(const UserRegisterTwin& twin);

  const UserRegisterTwin& twin;
  char data[block::kMaxSize];
  qv::dialog::Dialog dialog;

  char data_root[qv::common::kDataRootWidth];
  char user_path[qv::common::kDataPathWidth];  // \QV\DTA\QVMAN00.DTA or QVMAP00.DTA

  // Declaration order, which is also the order of the close-all.
  qv::rf::RecordFile ini;    // C:\QV\PRG\QVMAN.INI
  qv::rf::RecordFile users;  // USUARIOS, open for update for the whole run

  // The stored form of the password typed for the store under way.
  char stored_password[10];
  qv::common::Maintenance maintenance;
};

class UserRegister : qv::common::RegisterScreen {
 public:
  explicit UserRegister(RegisterState& s)
      : RegisterScreen(s.dialog, s.return_code, block::kKind), s_(s), t_(s.twin) {}

  // UserRegisterMain.
  void Run();

 private:
  char* db() { return s_.data; }
  // The operation's own screen with its kind, unless a failed form call is
  // ending the run.
  void Show(char kind);

  // main.cc
  void Dispatch();
  // general.cc
  void General();
  // user_screen.cc
  void ReadUser();
  void UnlockUser();
  void ReportStatus(qv::rf::Status status);
  // store.cc
  void InsertUser();
  void ChangeUser();
  void DeleteUser();

  RegisterState& s_;
  const UserRegisterTwin& t_;
};

// A message of kind "X" on the register's one screen ("SHOW-GERAL"); the
// operation's own screen follows it.
void Say(RegisterState& s, std::string_view utf8);

}  // namespace user_registers
