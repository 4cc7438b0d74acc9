// The form loop every program with screens shares: the first call of its
// screen definition (StartDialog), every later call (CallDialog), messages
// (ShowMessage) and the dispatch on the action code (dispatch.h).
//
// Per program: the definition's name, the data-block version, the first
// control value ("N" for the process's first screens, "S" for a module called
// while its caller's screens are open), the leave code, and where the action
// code and the message field lie in the data block (a program without a
// message field shows its messages through the run-time's message call).
//
// A forms failure writes the error line, "Dialog Error" followed at once by
// the error code as five digits, on the program's standard output. On the
// first call the program then stops (StartDialog returns false); on a later
// call the action code becomes the leave code, so that the loop ends at its
// next test.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/forms/control_block.h"

namespace qv::dialog {

inline constexpr int kNoMessageField = -1;

// How one program calls its screens.
struct DialogSetup {
  std::string definition;         // "C:\QV\PRG\QVMAN01"
  std::uint32_t data_version = 0;
  char first_control = 'S';
  char leave_code = 'Z';
  int action_offset = 0;
  int message_offset = 2;         // or kNoMessageField
  int message_width = 100;
};

class Dialog {
 public:
  // `data` is the program's data block; the Dialog keeps the control block.
  Dialog(DialogSetup setup, char* data, int data_length);

  // StartDialog. Clears the control block and sets the data block to its
  // starting values (`init`; all blanks when none), copies in the versions,
  // the control value and the definition's name, leaves the procedure name
  // blank and calls the run-time. False after a failure, when the error line
  // is written and the program must stop.
  bool StartDialog(const std::function<void(char* data)>& init = {});

  // Puts the procedure name into the control block, blank-filled to 32.
  void SetProcedure(std::string_view name);

  // CallDialog: runs the procedure set before. Returns the run-time's return
  // code, which the program keeps as its own. On a failure: the error line,
  // and the action code becomes the leave code.
  int CallDialog();
  int CallDialog(std::string_view procedure);

  // A later call with another control value and no procedure: "S" to serve
  // the program's open session again, "Q" to close it (the chart window).
  // Returns the run-time's return code; a failure is left to the caller
  // (error_code()), nothing is written and the action code is not touched.
  int CallWithControl(char control_value);

  // Puts a text (UTF-8) into the message field, converted, cut to the field's
  // width and blank-filled. The message kind is not touched.
  void PutMessage(std::string_view utf8);

  // ShowMessage: PutMessage, then "MENSAGEM" through CallDialog. A program
  // without a message field hands the text to the run-time's message call
  // instead, with the same failure handling.
  int ShowMessage(std::string_view utf8);

  char action() const { return data_[setup_.action_offset]; }
  void set_action(char code) { data_[setup_.action_offset] = code; }
  bool leaving() const { return action() == setup_.leave_code; }

  int error_code() const;       // of the last call
  int return_code() const { return return_code_; }
  const DialogSetup& setup() const { return setup_; }
  char* control() { return control_.data(); }
  const char* control() const { return control_.data(); }
  char* data() { return data_; }
  int data_length() const { return data_length_; }

 private:
  void ClearControlBlock();
  int AfterLaterCall(int rc);

  DialogSetup setup_;
  char* data_;
  int data_length_;
  std::array<char, qv::forms::kControlBlockLength> control_{};
  int return_code_ = 0;
};

// The error line, on the standard output, flushed.
void WriteErrorLine(int code);

}  // namespace qv::dialog
