/*
 * Describes the selected-code work file as indexed on its link code alone, so a listing can look
 * up one code directly.
 */
#include "common/records/selected_code_record.h"

namespace qv::records {

rf::FileDescriptor SelectedCodeDescriptor() {
  rf::FileDescriptor d;
  d.select_name = "QVMAP06V";
  d.organization = rf::Organization::kIndexed;
  d.record_length = kSelectedCodeLength;
  d.keys = {rf::Key({{selected_code::kLinkCode, selected_code::kLinkCodeWidth}})};
  d.has_status_item = false;
  return d;
}

}  // namespace qv::records
