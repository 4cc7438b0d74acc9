/*
 * Drives a program's screens through one control block, which it owns, and one data block, which
 * the caller owns. The first call resets both blocks and fills in the fixed control fields; later
 * calls change only the control value and the procedure name, so StartDialog must come first.
 * After each call the error code is read back from the control block, and later failures are
 * turned into the leave code that ends the caller's loop.
 */
#include "common/dialog/dialog.h"

#include <cstdio>
#include <cstring>

#include "platform/forms/control_block.h"
#include "platform/forms/forms.h"
#include "platform/sys/fields.h"
#include "platform/sys/text.h"

namespace qv::dialog {
namespace {

namespace cb = qv::forms;

// The control block's character fields; everything else is binary.
struct TextSpan {
  int offset;
  int length;
};
constexpr TextSpan kTextFields[] = {
    {cb::kReservedTextAt, cb::kReservedTextLength},
    {cb::kTextBeforeControlValueAt, cb::kTextBeforeControlValueLength},
    {cb::kControlValueAt, 1},
    {cb::kProcedureAt, cb::kProcedureLength},
    {cb::kTextBeforeDefinitionAt, cb::kTextBeforeDefinitionLength},
    {cb::kDefinitionAt, cb::kDefinitionLength}};

}  // namespace

// Only the pointer is kept: the data block must outlive this object and be long enough for the
// action and message offsets in the setup.
Dialog::Dialog(DialogSetup setup, char* data, int data_length)
    : setup_(std::move(setup)), data_(data), data_length_(data_length) {}

void Dialog::ClearControlBlock() {
  // Zeros go in first for the binary fields, then blanks over the text spans; the other order
  // would wipe the blanks.
  control_.fill('\0');
  for (const TextSpan& t : kTextFields) std::memset(control_.data() + t.offset, ' ', t.length);
}

bool Dialog::StartDialog(const std::function<void(char* data)>& init) {
  ClearControlBlock();
  if (init) {
    // The block is not blanked beforehand here, so the initializer must set every byte the program
    // relies on.
    init(data_);
  } else {
    std::memset(data_, ' ', data_length_);
  }
  char* c = control_.data();
  cb::PutBinary(c, cb::kDataVersionAt, cb::kDataVersionLength, setup_.data_version);
  cb::PutBinary(c, cb::kControlVersionAt, cb::kControlVersionLength, cb::kControlBlockVersion);
  c[cb::kControlValueAt] = setup_.first_control;
  qv::sys::PutBytes(c, cb::kDefinitionAt, cb::kDefinitionLength, setup_.definition);
  return_code_ = cb::FormsRun(c, data_, data_length_);
  const int error = error_code();
  if (error != 0) {
    WriteErrorLine(error);
    return false;
  }
  return true;
}

void Dialog::SetProcedure(std::string_view name) {
  qv::sys::PutBytes(control_.data(), cb::kProcedureAt, cb::kProcedureLength, name);
}

// Failure is judged by the control block's error code, not by rc, which is kept and returned
// either way.
int Dialog::AfterLaterCall(int rc) {
  return_code_ = rc;
  const int error = error_code();
  if (error != 0) {
    WriteErrorLine(error);
    set_action(setup_.leave_code);
  }
  return return_code_;
}

int Dialog::CallDialog() {
  control_[cb::kControlValueAt] = 'C';
  return AfterLaterCall(cb::FormsRun(control_.data(), data_, data_length_));
}

int Dialog::CallWithControl(char control_value) {
  control_[cb::kControlValueAt] = control_value;
  return_code_ = cb::FormsRun(control_.data(), data_, data_length_);
  return return_code_;
}

int Dialog::CallDialog(std::string_view procedure) {
  SetProcedure(procedure);
  return CallDialog();
}

void Dialog::PutMessage(std::string_view utf8) {
  if (setup_.message_offset == kNoMessageField) return;
  qv::sys::PutText(data_ + setup_.message_offset, setup_.message_width, utf8);
}

int Dialog::ShowMessage(std::string_view utf8) {
  // The name stays in the control block, so the caller must set its own procedure again before a
  // plain CallDialog().
  SetProcedure("MENSAGEM");
  if (setup_.message_offset != kNoMessageField) {
    PutMessage(utf8);
    return CallDialog();
  }
  // Without a field in the data block the text is built in a local buffer of the same configured
  // width, and the data block is left alone.
  std::string text(setup_.message_width, ' ');
  qv::sys::PutText(text.data(), text.size(), utf8);
  control_[cb::kControlValueAt] = 'C';
  return AfterLaterCall(cb::FormsMessage(control_.data(), text.data(), static_cast<int>(text.size())));
}

int Dialog::error_code() const {
  return static_cast<int>(cb::GetBinary(control_.data(), cb::kErrorCodeAt, cb::kErrorCodeLength));
}

void WriteErrorLine(int code) {
  // Code 12 gives "Dialog Error00012".
  std::printf("Dialog Error%05d\n", code);
  std::fflush(stdout);
}

}  // namespace qv::dialog
