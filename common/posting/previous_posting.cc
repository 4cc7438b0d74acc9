#include "common/posting/previous_posting.h"

#include <cstring>
#include <string>

#include "common/records/item_record.h"
#include "common/records/posting_record.h"
#include "common/records/vehicle_record.h"
#include "platform/sys/dates.h"

namespace qv::posting {

namespace ps = records::posting;
namespace vh = records::vehicle;
using sys::Wide;

LinkFigures FuelLinkFigures(const Wide& new_reading, const Wide& previous_reading,
                            const Wide& quantity, std::int64_t days) {
  // The distance as the five digits of 522 hold it: its low-order digits.
  char held[vh::kForecast522.width];
  sys::StoreLast(held, sizeof held, (new_reading - previous_reading).abs());
  const Wide distance = sys::ReadDigits(held, sizeof held);
  LinkFigures f;
  f.per_day = days != 0 ? distance / Wide(days) : distance;
  f.per_litre = quantity.zero() ? Wide(0) : distance * Wide(1000000) / quantity;
  const Wide max527 = Wide::Pow10(vh::kForecast527.width) - Wide(1);
  if (f.per_litre > max527) f.per_litre = max527;
  return f;
}

namespace {

// The running best: item code, date and sequence of the latest other
// posting met so far.
class Best {
 public:
  explicit Best(std::string_view new_key) : new_key_(new_key) {}

  // The latest of the vehicle's postings of one item code, other than the
  // new posting: the keys run by date, then sequence, within the code, so it
  // is the last of them, or the one before it when the last is the new
  // posting. It is read from the end of the code's keys, in one positioning
  // and a read or two, however many postings the vehicle has of the item.
  // False on a failure.
  bool Scan(rf::RecordFile& f, std::string_view item20, rf::Status* failure) {
    char* rec = f.record();
    f.set_key_of_reference(records::kPostingKeyPrime);
    std::memset(rec, ' ', records::kPostingRecordLength);
    std::memcpy(rec, new_key_.data(), 9);
    std::memcpy(rec + 9, item20.data(), 20);
    rf::Status s = f.Start(rf::Relation::kNotGreater, 29);
    if (s.invalid_key()) return true;  // nothing at or below the code
    if (s.error()) return *failure = s, false;
    while (s.ok()) {
      s = f.ReadPrevious();
      if (s.error()) return *failure = s, false;
      if (!s.ok() || std::memcmp(rec, new_key_.data(), 9) != 0 ||
          std::memcmp(rec + 9, item20.data(), 20) != 0) {
        break;
      }
      if (std::memcmp(rec, new_key_.data(), 39) == 0) continue;  // the new posting
      const std::string_view date(rec + 29, 8), seq(rec + 37, 2);
      if (date > date_ || (date == date_ && seq > seq_)) {
        std::memcpy(key_, rec, 39);
        date_ = std::string(date);
        seq_ = std::string(seq);
        found_ = true;
      }
      break;  // every earlier posting of the code is older
    }
    return true;
  }

  bool found() const { return found_; }
  const char* key() const { return key_; }

 private:
  std::string_view new_key_;
  char key_[39] = {};
  std::string date_ = "00000000";
  std::string seq_ = "00";
  bool found_ = false;
};

}  // namespace

LinkResult FindLatestOtherPosting(rf::RecordFile& postings, rf::RecordFile& items,
                                  std::string_view key39, std::string_view similar10,
                                  char* found_key39, rf::Status* failure) {
  Best best(key39);
  const std::string_view item20 = key39.substr(9, 20);
  if (!best.Scan(postings, item20, failure)) return LinkResult::kFailed;

  if (similar10.find_first_not_of(' ') != std::string_view::npos) {
    // The similar group: every other item with the same similar code.
    char* irec = items.record();
    items.set_key_of_reference(records::kItemKeySimilar);
    std::memset(irec, ' ', records::kItemRecordLength);
    std::memcpy(irec + records::item::kSimilarCode.offset, similar10.data(), 10);
    rf::Status s = items.Start(rf::Relation::kNotLess, 10);
    if (s.error()) return *failure = s, LinkResult::kFailed;
    std::string codes;
    while (s.ok()) {
      s = items.ReadNext();
      if (s.error()) return *failure = s, LinkResult::kFailed;
      if (!s.ok() || std::memcmp(irec + records::item::kSimilarCode.offset, similar10.data(),
                                 10) != 0) {
        break;
      }
      if (std::memcmp(irec, item20.data(), 20) != 0) codes.append(irec, 20);
    }
    for (std::size_t at = 0; at < codes.size(); at += 20) {
      if (!best.Scan(postings, std::string_view(codes).substr(at, 20), failure)) {
        return LinkResult::kFailed;
      }
    }
  }
  if (!best.found()) return LinkResult::kNone;
  std::memcpy(found_key39, best.key(), 39);
  return LinkResult::kLinked;
}

LinkOutcome ResetNextPostingReading(rf::RecordFile& postings, rf::RecordFile& items,
                                    std::string_view key39, std::string_view similar10,
                                    const StepRetry& retry) {
  LinkOutcome out;
  out.result = FindLatestOtherPosting(postings, items, key39, similar10, out.previous_key,
                                      &out.status);
  if (out.result != LinkResult::kLinked) return out;
  postings.set_key_of_reference(records::kPostingKeyPrime);
  std::memset(postings.record(), ' ', records::kPostingRecordLength);
  std::memcpy(postings.record(), out.previous_key, 39);
  const rf::Status read = ReadLockedWithRetry(postings, retry);
  if (!read.ok()) {
    out.result = IsRecordLocked(read) ? LinkResult::kLocked : LinkResult::kFailed;
    out.status = read;
    return out;
  }
  std::memset(postings.record() + ps::kNextReading.offset, '0', ps::kNextReading.width);
  const rf::Status rewritten = postings.Rewrite();
  postings.Unlock();
  if (!rewritten.ok()) return {LinkResult::kFailed, rewritten, {}};
  return out;
}

LinkOutcome LinkPreviousPosting(rf::RecordFile& postings, rf::RecordFile& items,
                                const NewPosting& p, char* vehicle, const StepRetry& retry) {
  LinkOutcome out;
  // A fuel is linked to its own postings only.
  out.result = FindLatestOtherPosting(postings, items, p.key39,
                                      p.fuel ? std::string_view() : p.similar10,
                                      out.previous_key, &out.status);
  if (out.result == LinkResult::kFailed) return {LinkResult::kFailed, out.status, {}};
  if (out.result == LinkResult::kNone) return out;
  char best_key[39];
  std::memcpy(best_key, out.previous_key, 39);

  postings.set_key_of_reference(records::kPostingKeyPrime);
  std::memset(postings.record(), ' ', records::kPostingRecordLength);
  std::memcpy(postings.record(), best_key, 39);
  const rf::Status read = ReadLockedWithRetry(postings, retry);
  if (!read.ok()) {
    out.result = IsRecordLocked(read) ? LinkResult::kLocked : LinkResult::kFailed;
    out.status = read;
    return out;
  }
  char* rec = postings.record();
  const Wide previous_reading = sys::ReadDigits(rec + ps::kReading.offset, ps::kReading.width);
  const std::string previous_date(rec + ps::kDate.offset, 8);
  sys::StoreLast(rec + ps::kNextReading.offset, ps::kNextReading.width, p.reading);
  const rf::Status rewritten = postings.Rewrite();
  postings.Unlock();
  if (!rewritten.ok()) return {LinkResult::kFailed, rewritten, {}};
  out.result = LinkResult::kLinked;

  if (p.fuel) {
    const std::int64_t a = sys::DayNumber(previous_date);
    const std::int64_t b = sys::DayNumber(p.key39.substr(29, 8));
    const std::int64_t days = (a == 0 || b == 0) ? 0 : (a > b ? a - b : b - a);
    const LinkFigures f = FuelLinkFigures(p.reading, previous_reading, p.quantity, days);
    sys::StoreLast(vehicle + vh::kForecast522.offset, vh::kForecast522.width, f.per_day);
    sys::StoreLast(vehicle + vh::kForecast527.offset, vh::kForecast527.width, f.per_litre);
  }
  return out;
}

}  // namespace qv::posting
