/*
 * Hands out title numbers by writing a placeholder record at once, so the unique prime key settles
 * which run gets a number. Reserve and Adopt set the flag and number that Holds and Release test,
 * and End clears both. The record area of the title file is working space here: Reserve overwrites
 * it, and so does Release while a number is held.
 */
#include "common/records/payable_numbering.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "common/records/payable_title_record.h"
#include "platform/sys/digits.h"

namespace qv::records {

namespace {

// The highest title number below 999999, 0 for none; -1 when the file
// answered with an error.
long HighestNumber(rf::RecordFile& titles, rf::Status& status) {
  titles.set_key_of_reference(title::kKeyNumber);
  // Searching below 999999 keeps a title with that very number from ending the numbering: with
  // 000041 and 999999 on file the result is 41.
  std::memcpy(titles.record() + title::kNumber.offset, title::kLastNumber, 6);
  status = titles.Start(rf::Relation::kLess);
  if (status.invalid_key()) return 0;
  if (!status.ok()) return -1;
  status = titles.ReadNext();
  if (status.at_end()) return 0;
  if (!status.ok()) return -1;
  std::int64_t n = 0;
  sys::ReadDigits(titles.record() + title::kNumber.offset, 6).ToInt64(&n);
  return static_cast<long>(n);
}

}  // namespace

ReserveOutcome TitleNumbering::Reserve(rf::RecordFile& titles) {
  // Call Release first if an unused number is held: End only forgets it and leaves its placeholder
  // on file.
  End();
  long last = HighestNumber(titles, status_);
  if (last < 0) return ReserveOutcome::kFailed;
  // The highest number is read once; after 41 the tries are 42, 43 and so on, and only a duplicate
  // key leads to another try.
  for (int attempt = 0; attempt < kReserveAttempts; ++attempt) {
    const long next = last + 1 + attempt;
    if (next > 999999) return ReserveOutcome::kRefused;
    char number[7];
    std::snprintf(number, sizeof number, "%06ld", next);
    PlaceholderTitle(titles.record(), std::string_view(number, 6));
    status_ = titles.Write();
    if (status_.ok()) {
      flag_ = '1';
      std::memcpy(number_, number, 6);
      return ReserveOutcome::kReserved;
    }
    if (!status_.is(rf::st::kDuplicateKey)) return ReserveOutcome::kFailed;
  }
  return ReserveOutcome::kRefused;
}

// The view must hold at least six characters, since six are copied whatever its size.
void TitleNumbering::Adopt(std::string_view number6) {
  flag_ = '1';
  std::memcpy(number_, number6.data(), 6);
}

void TitleNumbering::Release(rf::RecordFile& titles) {
  if (reserved()) {
    titles.set_key_of_reference(title::kKeyNumber);
    std::memcpy(titles.record() + title::kNumber.offset, number_, 6);
    if (titles.ReadKey(/*lock=*/true).ok()) {
      if (IsPlaceholderTitle(titles.record())) titles.Delete();
      titles.Unlock();
    }
  }
  End();
}

bool TitleNumbering::reserved() const {
  return flag_ == '1' && std::memcmp(number_, title::kNoNumber, 6) != 0;
}

bool TitleNumbering::Holds(std::string_view number6) const {
  return reserved() && number6.size() == 6 && std::memcmp(number_, number6.data(), 6) == 0;
}

void TitleNumbering::End() {
  flag_ = '0';
  std::memcpy(number_, title::kNoNumber, 6);
}

}  // namespace qv::records
