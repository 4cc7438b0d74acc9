/*
 * Describes the account file to the record-file layer: the code is the one key without the
 * duplicates flag, so description and owner can repeat across accounts.
 */
#include "common/records/operation_account_record.h"

namespace qv::records {

rf::FileDescriptor OperationAccountDescriptor() {
  rf::FileDescriptor d;
  d.select_name = kOperationAccountSelectName;
  d.organization = rf::Organization::kIndexed;
  d.record_length = kOperationAccountRecordLength;
  d.keys = {rf::Key({{account::kCode, account::kCodeWidth}}),
            rf::Key({{account::kDescription, account::kDescriptionWidth}}, true),
            rf::Key({{account::kOwner, account::kOwnerWidth}}, true)};
  d.has_status_item = true;
  return d;
}

}  // namespace qv::records
