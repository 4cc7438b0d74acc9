/*
 * Describes the selection work file, whose single key lacks the duplicates flag, so a title number
 * occurs in it once.
 */
#include "common/records/payment_selection_record.h"

namespace qv::records {

rf::FileDescriptor PaymentSelectionDescriptor() {
  rf::FileDescriptor d;
  d.select_name = "QVMAP04";
  d.organization = rf::Organization::kIndexed;
  d.record_length = kPaymentSelectionLength;
  d.keys = {rf::Key({{selection::kNumber, 6}})};
  d.has_status_item = false;
  return d;
}

}  // namespace qv::records
