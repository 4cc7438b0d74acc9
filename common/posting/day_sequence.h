// The day sequence of a new posting: one more than the highest sequence of
// the postings of the same vehicle, item (or service) and date, "01" for the
// first: the sequence of the day's last key, read without lock, when it is
// above "00". The callers refuse a sequence above 98 with "Lançamentos
// excederam limite do dia" (kLastDaySequence); a read that fails with a
// status above "2" is `failed`, and the posting is refused with that
// status's text. The file is open.
#pragma once

#include <string_view>

#include "platform/recfile/recfile.h"

namespace qv::posting {

inline constexpr int kLastDaySequence = 98;

struct DaySequence {
  int next = 0;
  bool failed = false;
  rf::Status failure;
};

DaySequence NextDaySequence(rf::RecordFile& postings, std::string_view plate9,
                            std::string_view code20, std::string_view date8);

}  // namespace qv::posting
