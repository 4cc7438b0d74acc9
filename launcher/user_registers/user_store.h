// Insert, change and delete of a user record, on the user file that the
// register keeps open for update (manual locks) for its whole run. A small
// unit of its own, so that it can move onto the registers' shared
// maintenance routine once that routine can work on a file held open across
// the screen with its lock (it opens and closes the file per operation); the
// user registers audit nothing.
//
// HeldUser is the record the register holds under a lock: read with lock for
// the name in the block ("D"), kept across the screen until "J", another
// read, a delete or the end of the run. A change or a delete acts on that
// record when the block still names it, and otherwise reads the block's user
// with a lock first, so that nothing is stored over a record another
// workstation holds or under another user's read. An insert writes by key.
//
// Each operation returns the status of the step that decided it: "00" (or
// "02") when the store took effect, else the failing read's or store's
// status, the file left as it was.
#pragma once

#include "launcher/user_registers/user_block.h"
#include "launcher/user_registers/user_twins.h"
#include "platform/recfile/recfile.h"

namespace user_registers {

struct HeldUser {
  bool held = false;
  char record[block::kMaxRecord];  // as read under the lock, or as last stored
};

// The record of the block's user read with lock into `held`; the previous
// lock is released first. The file's record area is cleared before the read,
// so that a failed read leaves nothing of another record there.
qv::rf::Status ReadHeldUser(const UserRegisterTwin& twin, qv::rf::RecordFile& users,
                            const char* user10, HeldUser& held);

qv::rf::Status InsertUserRecord(const UserRegisterTwin& twin, qv::rf::RecordFile& users,
                                const char* block);
qv::rf::Status ChangeUserRecord(const UserRegisterTwin& twin, qv::rf::RecordFile& users,
                                const char* block, HeldUser& held);
qv::rf::Status DeleteUserRecord(const UserRegisterTwin& twin, qv::rf::RecordFile& users,
                                const char* block, HeldUser& held);

}  // namespace user_registers
