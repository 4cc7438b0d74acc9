#include "finance/accounts/initial_block.h"

#include <cstring>

#include "common/records/operation_account_record.h"
#include "finance/accounts/layout.h"
#include "finance/accounts/register.h"
#include "platform/sys/digits.h"

namespace qvmap21 {

namespace account = qv::records::account;

void EmptyPickListRow(char* row36) {
  std::memcpy(row36, "000000", 6);
  std::memset(row36 + 6, ' ', kPickRowWidth - 6);
}

void SetStartingValues(char* data) {
  std::memset(data, ' ', kSize);
  std::memcpy(data + kPicked, "000000", 6);
  std::memcpy(data + kAccount + account::kCode, "000000", 6);
  std::memcpy(data + kAccount + account::kOwner, "000000", 6);
  for (int r = 0; r < kPickRows; ++r) EmptyPickListRow(data + kPickList + r * kPickRowWidth);
  std::memcpy(data + kCount, "000", 3);
}

// ClearPickList: every row emptied; the row count runs through the rows and
// is left one above them, at "101".
void AccountRegister::ClearPickList() {
  for (int r = 0; r < kPickRows; ++r) EmptyPickListRow(db() + kPickList + r * kPickRowWidth);
  qv::sys::StoreLast(db() + kCount, 3, kPickRows + 1);
}

}  // namespace qvmap21
