#include "common/records/posting_record.h"

namespace qv::records {

rf::FileDescriptor PostingFileDescriptor() {
  rf::FileDescriptor d;
  d.select_name = kPostingSelectName;
  d.organization = rf::Organization::kIndexed;
  d.record_length = kPostingRecordLength;
  d.keys = {
      rf::Key({{0, kPostingPrimeKeyLength}}),
      rf::Key({{posting::kItemCode.offset, posting::kItemCode.width}}, true),
  };
  d.has_status_item = true;
  return d;
}

}  // namespace qv::records
