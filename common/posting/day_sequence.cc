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
  std::memcpy(rec + 37, "00", 2);
  rf::Status s = f.Start(rf::Relation::kGreater, records::kPostingPrimeKeyLength);
  std::int64_t last = 0;
  if (s.error()) out.failed = true, out.failure = s;
  while (s.ok()) {
    s = f.ReadNext();
    if (s.error()) {
      out.failed = true, out.failure = s;
      break;
    }
    if (!s.ok() || std::memcmp(rec, key, sizeof key) != 0) break;
    sys::ReadDigits(rec + 37, 2).ToInt64(&last);
  }
  out.next = static_cast<int>(last) + 1;
  return out;
}

}  // namespace qv::posting
