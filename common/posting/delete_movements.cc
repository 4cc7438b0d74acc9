/*
 * Takes back the account lines of one posting by pairing each recorded operation code with the
 * line key at the same index. For a usable slot the path is built first, then the account is
 * looked up, and only after that is the movement file opened, so a code without an account never
 * reaches an open for update. Both file objects belong to the caller and are reused from slot to
 * slot, each helper closing what it opened. A failure is collected under its operation code and
 * does not end the walk.
 */
#include "common/posting/delete_movements.h"

#include <cstring>

#include "common/records/account_movement_record.h"
#include "common/records/operation_account_record.h"
#include "common/records/posting_record.h"
#include "platform/sys/digits.h"

namespace qv::posting {

namespace ps = records::posting;
namespace mv = records::movement;

namespace {

enum class AccountCheck { kOnFile, kGone, kFailed };

AccountCheck CheckAccount(rf::RecordFile& accounts, const char* code6) {
  if (!accounts.Open(rf::OpenMode::kInput, rf::LockMode::kManual).ok()) {
    // An account file that is not there counts the same as an account that is not there. The test
    // is made before Close, while the status is still that of the open.
    const bool missing = accounts.status().is(rf::st::kMissingFile);
    accounts.Close();
    return missing ? AccountCheck::kGone : AccountCheck::kFailed;
  }
  accounts.set_key_of_reference(0);
  std::memset(accounts.record(), ' ', records::kOperationAccountRecordLength);
  std::memcpy(accounts.record(), code6, ps::kOperationCodeWidth);
  const rf::Status read = accounts.ReadKey();
  accounts.Close();
  if (read.ok()) return AccountCheck::kOnFile;
  return read.invalid_key() ? AccountCheck::kGone : AccountCheck::kFailed;
}

enum class LineDelete { kDeleted, kNotOnFile, kFailed };

LineDelete DeleteLine(rf::RecordFile& movements, const char* path100, const char* key12,
                const StepRetry& retry) {
  movements.set_path(std::string_view(path100, 100));
  if (!movements.Open(rf::OpenMode::kUpdate, rf::LockMode::kManual).ok()) {
    movements.Close();
    return LineDelete::kFailed;
  }
  movements.set_key_of_reference(0);
  std::memset(movements.record(), ' ', records::kAccountMovementRecordLength);
  std::memcpy(movements.record(), key12, mv::kKeyWidth);
  const rf::Status read = ReadLockedWithRetry(movements, retry);
  // Covers the read that did not succeed; after a good read it holds kFailed, which only a
  // successful Delete turns into kDeleted.
  LineDelete out = read.invalid_key() ? LineDelete::kNotOnFile : LineDelete::kFailed;
  if (read.ok()) {
    if (movements.Delete().ok()) out = LineDelete::kDeleted;
    movements.Unlock();
  }
  movements.Close();
  return out;
}

}  // namespace

DeletedMovements DeletePostingMovements(rf::RecordFile& accounts, rf::RecordFile& movements,
                                        const char* root50, const char* posting252,
                                        const StepRetry& retry) {
  DeletedMovements out;
  for (int n = 0; n < 3; ++n) {
    // For n = 1 the code is read at posting offset 126 and its key at 150, the two lists running
    // in parallel.
    const char* code = posting252 + ps::kOperationCodes.offset + ps::kOperationCodeWidth * n;
    const char* key = posting252 + ps::kMovementKeys.offset + ps::kMovementKeyWidth * n;
    if (std::memcmp(code, "000000", ps::kOperationCodeWidth) == 0 ||
        sys::IsAllZeros(key, ps::kMovementKeyWidth)) {
      break;
    }
    char path[100];
    if (!records::BuildMovementPath(root50, std::string_view(code, ps::kOperationCodeWidth),
                                    path)) {
      continue;
    }
    const AccountCheck account = CheckAccount(accounts, code);
    if (account == AccountCheck::kGone) continue;
    const std::string named(code, ps::kOperationCodeWidth);
    if (account == AccountCheck::kFailed) {
      out.not_deleted.push_back(named);
      continue;
    }
    switch (DeleteLine(movements, path, key, retry)) {
      case LineDelete::kDeleted: ++out.deleted; break;
      case LineDelete::kNotOnFile: break;
      case LineDelete::kFailed: out.not_deleted.push_back(named); break;
    }
  }
  return out;
}

}  // namespace qv::posting
