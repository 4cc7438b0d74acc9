// The user registers QVMAN17 and QVMAP25: one program, run with the
// parameters of one twin (user_twins.h). Files, in run order:
//   user_register.cc  working storage, start and end of a run, the dispatch
//                     and the screen steps of each action code
//   user_store.cc     insert, change and delete on the user file
//   user_rules.cc     the rules over records and values
//   qvman17.cc, qvmap25.cc  the two entry points
//
// A run: the data root; the first screen; the user file opened for update
// for the whole run; the action codes until "Z"; the file closed.
//
//   "A"  ShowUserScreen  kind "1", the screen again
//   "D"  ReadUser        the block's user read with lock: kind "4" and the
//                        user's rights, the password "0000000000"; kind "3"
//                        when not on file (the screen's rights stay); on a
//                        lock or a failure nothing of the record, its reason
//                        (kind "X"), then kind "1"
//   "F"  InsertUser      protected rule, a new record; "Registro já existe"
//                        for a user on file
//   "G"  ChangeUser      protected rule, the held record rewritten (the block
//                        user read with lock first when the block names
//                        another); "Registro inexistente" for a user gone
//   "H"  DeleteUser      as "G", deleting; "ADMIN" and "SUPERVISOR" never,
//                        silently
//   "J"  UnlockUser      the lock released
//   "Z"  leave; any other code runs ShowUserScreen
//
// A store that did not take effect says why (kind "X"), then the screen
// with kind "1". No change is audited.
#pragma once

#include "common/dialog/dialog.h"
#include "common/frame.h"
#include "launcher/user_registers/user_block.h"
#include "launcher/user_registers/user_store.h"
#include "launcher/user_registers/user_twins.h"
#include "platform/recfile/recfile.h"

namespace user_registers {

struct UserRegisterState : qv::frame::ProgramState {
  explicit UserRegisterState(const UserRegisterTwin& twin);

  const UserRegisterTwin& twin;
  char block[block::kMaxSize];
  qv::dialog::Dialog dialog;

  // Declared in this order, which the close-all follows.
  qv::rf::RecordFile ini;    // C:\QV\PRG\QVMAN.INI
  qv::rf::RecordFile users;  // USUARIOS

  char data_root[50];
  char user_file[100];
  char user_key[10];  // the block's user at "D"
  HeldUser held;
};

// The program: the run of one register.
void RunUserRegister(UserRegisterState& s);

}  // namespace user_registers
