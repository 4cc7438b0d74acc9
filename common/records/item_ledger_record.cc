/*
 * Describes an item's ledger file and starts a day record in a caller's buffer.
 */
#include "common/records/item_ledger_record.h"

#include <cstring>

namespace qv::records {

rf::FileDescriptor ItemLedgerDescriptor() {
  rf::FileDescriptor d;
  d.select_name = kItemLedgerSelectName;
  d.organization = rf::Organization::kIndexed;
  d.record_length = kItemLedgerRecordLength;
  d.keys = {rf::Key({{ledger::kDateOffset, ledger::kDateWidth}})};
  d.has_status_item = true;
  return d;
}

void InitLedgerDay(char* rec, const char* date8) {
  // Also zeroes the date bytes, so the date is copied afterwards; exactly 8 characters are read
  // from date8.
  std::memset(rec, '0', kItemLedgerRecordLength);
  std::memcpy(rec + ledger::kDateOffset, date8, ledger::kDateWidth);
}

}  // namespace qv::records
