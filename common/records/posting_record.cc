/*
 * Describes the posting file and sets a posting's warranty kind and limit together, from the first
 * source that applies.
 */
#include "common/records/posting_record.h"

#include <cstring>

#include "platform/sys/digits.h"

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

void SetWarrantyFields(char* rec, const char* date8, const char* reading8, bool fuel,
                       const char* vehicle333) {
  char* kind = rec + posting::kWarrantyKind.offset;
  char* limit = rec + posting::kWarrantyLimit.offset;
  // The bytes are compared as characters, so a blank date, sorting below "0", counts as none.
  if (std::memcmp(date8, "00000000", 8) > 0) {
    *kind = '1';
    std::memcpy(limit, date8, 8);
  } else if (sys::ReadDigits(reading8, 8) > 0) {
    *kind = '2';
    limit[0] = '0';
    // Seven of the eight digits are taken, which drops the tenth: 00123456, that is 12345.6, is
    // stored as 00012345.
    std::memcpy(limit + 1, reading8, 7);
  } else if (fuel) {
    *kind = '0';
    std::memcpy(limit, "000", 3);
    // The vehicle's digits are read in this branch only; 123456 gives the limit 00012345.
    std::memcpy(limit + 3, vehicle333, 5);
  } else {
    *kind = '0';
    std::memset(limit, '0', 8);
  }
}

}  // namespace qv::records
