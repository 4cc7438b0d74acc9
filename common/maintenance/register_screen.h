// RegisterScreen: the form calls a register's routines make, in one place, so
// that every register names them alike and keeps the run-time's return code
// as its own after each. A register's routine class derives from it and calls
// the form visibly at the call site: Call("SHOW-GERAL"), Message(text).
#pragma once

#include <string_view>

#include "common/dialog/dialog.h"

namespace qv::common {

class RegisterScreen {
 protected:
  // `return_code` is the program's (its ProgramState's); `state_at` the
  // offset of the screen-state field in the data block.
  RegisterScreen(dialog::Dialog& dialog, int& return_code, int state_at)
      : d_(dialog), return_code_(return_code), state_at_(state_at) {}

  void Call(std::string_view procedure) { return_code_ = d_.CallDialog(procedure); }
  void Message(std::string_view utf8) { return_code_ = d_.ShowMessage(utf8); }
  void SetState(char state) { d_.data()[state_at_] = state; }
  // Sets the next action code unless a failed form call has just put the
  // leave code there.
  void Next(char code) {
    if (!leaving()) d_.set_action(code);
  }

  // The action code is the leave code: the user chose it, or a form call
  // failed.
  bool leaving() const { return d_.leaving(); }
  // The last form call failed (the action code is then the leave code).
  bool failed() const { return d_.error_code() != 0; }

  dialog::Dialog& d_;
  int& return_code_;

 private:
  int state_at_;
};

}  // namespace qv::common
