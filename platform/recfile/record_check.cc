/*
 * Sums a record's bytes into 64 bits, and tests a stored record's length, checksum and keys in
 * that order, stopping at the first mismatch.
 */
#include "platform/recfile/record_check.h"

#include <cstring>

#include "platform/recfile/bit_mix.h"

namespace qv::rf {
namespace {

constexpr std::uint64_t kMul1 = 0x9e3779b97f4a7c15ull;
constexpr std::uint64_t kMul2 = 0xc2b2ae3d27d4eb4full;

// r must stay within 1 to 63, since a shift by 64 is undefined.
std::uint64_t Rotl(std::uint64_t v, int r) { return (v << r) | (v >> (64 - r)); }

}  // namespace

// Stored sums depend on these constants and steps, so changing either makes existing records and
// journals fail their checks.
std::int64_t RecordSum(std::string_view bytes) {
  // Two lanes of 8-byte words, so that a record of 500 bytes costs some
  // sixty multiplications; every byte changes every bit of the result.
  std::uint64_t a = kMul2 ^ bytes.size();
  std::uint64_t b = kMul1 + bytes.size();
  const char* p = bytes.data();
  std::size_t n = bytes.size();
  while (n >= 16) {
    std::uint64_t w1, w2;
    std::memcpy(&w1, p, 8);
    std::memcpy(&w2, p + 8, 8);
    a = Rotl(a ^ (w1 * kMul1), 31) * kMul2;
    b = Rotl(b ^ (w2 * kMul2), 29) * kMul1;
    p += 16;
    n -= 16;
  }
  std::uint64_t tail = 0;
  if (n >= 8) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    a = Rotl(a ^ (w * kMul1), 31) * kMul2;
    p += 8;
    n -= 8;
  }
  // Here n is 0 to 7 and the unread bytes of tail stay zero: 29 bytes leave 5 after one round of
  // 16 and one word of 8.
  std::memcpy(&tail, p, n);
  b = Rotl(b ^ ((tail ^ n) * kMul2), 29) * kMul1;
  return static_cast<std::int64_t>(MixBits(a ^ Rotl(b, 17)));
}

Status CheckStoredRecord(const FileDescriptor& d, std::string_view record, bool has_sum,
                         std::int64_t sum, const std::string_view* keys) {
  const Status damaged = Status::Runtime(rt::kCorrupt);
  // The length comes first because the key comparison below reads the record at descriptor offsets
  // without bounds checks.
  if (static_cast<int>(record.size()) != d.record_length) return damaged;
  if (has_sum && RecordSum(record) != sum) return damaged;
  for (std::size_t k = 0; k < d.keys.size(); ++k) {
    const std::string_view value = keys[k];
    // Segments lie end to end in the key value: lengths 3 and 5 compare its bytes 0-2, then 3-7.
    std::size_t at = 0;
    for (const KeySegment& seg : d.keys[k].segments) {
      const std::size_t len = static_cast<std::size_t>(seg.length);
      if (value.size() < at + len ||
          std::memcmp(value.data() + at, record.data() + seg.offset, len) != 0) {
        return damaged;
      }
      at += len;
    }
    if (at != value.size()) return damaged;
  }
  return Status::Of(st::kOk);
}

}  // namespace qv::rf
