// Action "D", ReadUser; action "J", UnlockUser; and ShowReadError for the
// open and the close of the user file.
//
// Only a class "0" read shows a record. A read that fails otherwise than "not
// on file" leaves nothing of the record on the block and says why; the name
// then counts as not read, so the next change or delete reads it again.
#include <cstring>

#include "common/passwords/passwords.h"
#include "launcher/user_registers/register.h"
#include "launcher/user_registers/user_rules.h"

namespace user_registers {

void UserRegister::ReadUser() {
  // One lock at a time: the record held before is let go first.
  s_.users.Unlock();
  char* rec = s_.users.record();
  std::memset(rec, ' ', t_.record_length);
  std::memcpy(rec + block::kRecordUser, db() + block::kUser, 10);
  const qv::rf::Status read = s_.users.ReadKey(/*lock=*/true);
  if (read.ok()) {
    UserToScreen(t_, rec, db());
    return Show(block::kStateOnFile);
  }
  if (read.invalid_key()) {
    std::memcpy(db() + block::kPassword, qv::passwords::kUnset, qv::passwords::kWidth);
    return Show(block::kStateNotOnFile);
  }
  if (auto text = ReadRefusalText(t_, read)) Say(s_, *text);
  Show(block::kStateGeneral);
}

// The status is not tested.
void UserRegister::UnlockUser() {
  s_.users.Unlock();
  Show(block::kStateGeneral);
}

void UserRegister::ReportStatus(qv::rf::Status status) {
  if (!t_.shows_read_error || status.ok()) return;
  d_.PutMessage("");
  if (auto text = ShowReadErrorText(t_, status)) Say(s_, *text);
}

}  // namespace user_registers
