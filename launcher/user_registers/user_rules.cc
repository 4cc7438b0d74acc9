/*
 * Works on record bytes, block bytes and file statuses, with no file access or state of its own.
 * For a store, ApplyProtectedRule must run on the block before the record is built from it, and
 * StoredFormOfTyped before KeepStoredPassword, which picks between its result and the password on
 * file. For a failed read, ReadRefusalText may fall back on ShowReadErrorText; an empty optional
 * means there is no message to show.
 */
#include "launcher/user_registers/user_rules.h"

#include <cstdio>
#include <cstring>

#include "common/file_status/file_status.h"
#include "common/passwords/passwords.h"
#include "launcher/user_registers/layout.h"

namespace user_registers {

namespace pw = qv::passwords;

bool IsProtectedAccount(const char* user10) {
  return std::memcmp(user10, "ADMIN     ", 10) == 0 || std::memcmp(user10, "SUPERVISOR", 10) == 0;
}

void ApplyProtectedRule(const UserRegisterTwin& twin, char* b) {
  const char flag = IsProtectedAccount(b + block::kUser) ? '1' : '0';
  if (twin.admin_flag_at >= 0) b[twin.admin_flag_at] = flag;
  // Rights count from 1: right 21 is byte 192 + 21 - 1 = 212 of the block.
  if (twin.protected_right > 0) b[block::kRights + twin.protected_right - 1] = flag;
}

void UserToScreen(const UserRegisterTwin& twin, const char* record, char* b) {
  std::memcpy(b + block::kUser, record + block::kRecordUser, 10);
  std::memcpy(b + block::kPassword, pw::kUnset, pw::kWidth);
  std::memcpy(b + block::kRights, record + block::kRecordRights, twin.right_count);
}

bool StoredFormOfTyped(const char* user10, const char* typed10, char* stored10) {
  if (pw::IsUnset(typed10)) {
    std::memcpy(stored10, pw::kUnset, pw::kWidth);
    return true;
  }
  return pw::EncodePassword(user10, typed10, stored10);
}

void KeepStoredPassword(char* record, const char* stored_record, const char* stored_form10) {
  // The record still carries the typed field here, so the test must precede the copy that
  // overwrites it.
  const char* from = pw::IsUnset(record + block::kRecordPassword)
                         ? stored_record + block::kRecordPassword
                         : stored_form10;
  std::memcpy(record + block::kRecordPassword, from, pw::kWidth);
}

std::optional<std::string> ShowReadErrorText(const UserRegisterTwin& twin,
                                             qv::rf::Status status) {
  const int number = status.runtime_error();
  if (number < 0 || number == 65 || number == 68) return std::nullopt;
  // Three digits and the terminator.
  char digits[4];
  std::snprintf(digits, sizeof digits, "%03d", number);
  return std::string("Erro de leitura - arquivo: ") + twin.file_label + " status: " + digits;
}

std::optional<std::string> ReadRefusalText(const UserRegisterTwin& twin, qv::rf::Status status) {
  // Tested first because ShowReadErrorText returns nothing for 68.
  if (status.runtime_error() == 68) return qv::common::RuntimeErrorText(68);
  if (twin.shows_read_error) return ShowReadErrorText(twin, status);
  return qv::common::FileFailureText(status, qv::common::FileStep::kRead);
}

}  // namespace user_registers
