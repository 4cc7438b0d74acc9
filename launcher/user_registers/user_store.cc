/*
 * Reads, inserts, rewrites and deletes user records, with HeldUser carrying the locked record from
 * one call to the next. ReadHeldUser fills it; a change or delete goes through HoldBlockUser,
 * which reuses it when the block names the same user and otherwise reads again. A status that is
 * not ok ends the operation and goes back to the caller.
 */
#include "launcher/user_registers/user_store.h"

#include <cstring>
#include <string_view>

#include "launcher/user_registers/user_rules.h"

namespace user_registers {
namespace {

using qv::rf::Status;

// A password that cannot be computed stores nothing: the store is refused as
// a failed write.
Status NotComputed() { return Status::Of(qv::rf::st::kIoError); }

// The held record when the block still names it; otherwise the block's user
// read with lock first.
Status HoldBlockUser(const UserRegisterTwin& twin, qv::rf::RecordFile& users, const char* b,
                     HeldUser& held) {
  // All ten bytes count, so a name retyped after the read leads to a fresh locked read.
  if (held.held && std::memcmp(held.record + block::kRecordUser, b + block::kUser, 10) == 0) {
    return Status{};
  }
  return ReadHeldUser(twin, users, b + block::kUser, held);
}

}  // namespace

Status ReadHeldUser(const UserRegisterTwin& twin, qv::rf::RecordFile& users, const char* user10,
                    HeldUser& held) {
  if (held.held) users.Unlock();
  // Cleared before the read, so a failed one leaves no earlier record for a later change to use.
  held.held = false;
  char* rec = users.record();
  std::memset(rec, ' ', twin.record_length);
  std::memcpy(rec + block::kRecordUser, user10, 10);
  const Status read = users.ReadKey(/*lock=*/true);
  if (read.ok()) {
    std::memcpy(held.record, rec, twin.record_length);
    held.held = true;
  }
  return read;
}

Status InsertUserRecord(const UserRegisterTwin& twin, qv::rf::RecordFile& users, const char* b) {
  char record[block::kMaxRecord];
  if (!ScreenToUser(twin, b, /*held_record=*/nullptr, record)) return NotComputed();
  users.SetRecord(std::string_view(record, twin.record_length));
  return users.Write();
}

Status ChangeUserRecord(const UserRegisterTwin& twin, qv::rf::RecordFile& users, const char* b,
                        HeldUser& held) {
  const Status read = HoldBlockUser(twin, users, b, held);
  if (!read.ok()) return read;
  char record[block::kMaxRecord];
  if (!ScreenToUser(twin, b, held.record, record)) return NotComputed();
  users.SetRecord(std::string_view(record, twin.record_length));
  const Status rewrote = users.Rewrite();
  // A second change of the same user skips the read, so the copy must match what is now on file.
  if (rewrote.ok()) std::memcpy(held.record, record, twin.record_length);
  return rewrote;
}

Status DeleteUserRecord(const UserRegisterTwin& twin, qv::rf::RecordFile& users, const char* b,
                        HeldUser& held) {
  const Status read = HoldBlockUser(twin, users, b, held);
  if (!read.ok()) return read;
  users.SetRecord(std::string_view(held.record, twin.record_length));
  const Status deleted = users.Delete();
  if (deleted.ok()) {
    users.Unlock();
    // Left set, this would let a later change of the same name skip its read and work from the
    // deleted record.
    held.held = false;
  }
  return deleted;
}

}  // namespace user_registers
