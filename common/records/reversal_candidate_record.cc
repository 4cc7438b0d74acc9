/*
 * Describes the reversal work file; its one key spans code, date and day sequence, 20 + 8 + 2 = 30
 * bytes.
 */
#include "common/records/reversal_candidate_record.h"

namespace qv::records {

rf::FileDescriptor ReversalCandidateDescriptor() {
  rf::FileDescriptor d;
  d.select_name = "QVMAN19";
  d.organization = rf::Organization::kIndexed;
  d.record_length = kReversalCandidateLength;
  d.keys = {rf::Key({{candidate::kCode, candidate::kKeyWidth}})};
  d.has_status_item = false;
  return d;
}

}  // namespace qv::records
