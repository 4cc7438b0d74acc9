#include "common/posting/day_sequence.h"

#include <cstring>

#include "common/records/posting_record.h"
#include "platform/sys/digits.h"

namespace qv::posting {

DaySequence NextDaySequence(rf::RecordFile& f, std::string_view plate9, std::string_view code20,
                            std::string_view date8) {
  DaySequence out;
  char key[37];
  std::memcpy(key, plate9.data(), 9);
  std::memcpy(key + 9, code20.data(), 20);
  std::memcpy(key + 29, date8.data(), 8);
  f.set_key_of_reference(records::kPostingKeyPrime);
  char* rec = f.record();
  std::memset(rec, ' ', records::kPostingRecordLength);
  std::memcpy(rec, key, sizeof key);
  // The keys of the day run by sequence: the highest is the last of them,
  // read from the end of the day's keys in one positioning and one read.
  rf::Status s = f.Start(rf::Relation::kNotGreater, sizeof key);
  std::int64_t last = 0;
  if (s.error()) out.failed = true, out.failure = s;
  if (s.ok()) {
    s = f.ReadPrevious();
    if (s.error()) {
      out.failed = true, out.failure = s;
    } else if (s.ok() && std::memcmp(rec, key, sizeof key) == 0 &&
               std::memcmp(rec + 37, "00", 2) > 0) {
      sys::ReadDigits(rec + 37, 2).ToInt64(&last);
    }
  }
  out.next = static_cast<int>(last) + 1;
  return out;
}

}  // namespace qv::posting
