// The benchmark's workload: vehicle records of 542 bytes with a unique plate
// (prime key, bytes 0-8), a unique fleet number (alternate key, bytes 9-17)
// and a description (alternate key with duplicates, bytes 18-37), the shape of
// the vehicle file.
//
// Everything is generated from the record count alone, with our own small
// generators (never the standard distributions, whose results differ between
// libraries), so that every run and both sides of the comparison meet the
// same keys in the same order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv::bench {

inline constexpr int kRecordLength = 542;
inline constexpr int kPlateOffset = 0;
inline constexpr int kPlateLength = 9;
inline constexpr int kFleetOffset = 9;
inline constexpr int kFleetLength = 9;
inline constexpr int kDescriptionOffset = 18;
inline constexpr int kDescriptionLength = 20;
inline constexpr int kTailOffset = 38;

// The largest count the generators keep unique and in range.
inline constexpr std::uint32_t kMaxRecords = 10'000'000;

struct Workload {
  // In write order.
  std::vector<std::string> plates;        // "ABC1234  "
  std::vector<std::string> fleets;        // 9 digits
  std::vector<std::string> descriptions;  // 20 characters, about 8 records each
  // The record (0-based index) that the random phases visit at each step:
  // a permutation of 0..count-1.
  std::vector<std::uint32_t> order;

  std::uint32_t count() const { return static_cast<std::uint32_t>(plates.size()); }
};

Workload MakeWorkload(std::uint32_t count);

// Fills `record` (kRecordLength bytes) with record i: its keys and a tail of
// "0123456789" repeated, or "ABCDEFGHIJ" repeated for the rewrite phase.
void FillRecord(const Workload& w, std::uint32_t i, bool rewritten, char* record);

// The keys file that the peer reads: one line per record in write order,
// plate, fleet number, description, then the 8-digit 1-based number of the
// record visited at that step of the random phases. False when it cannot be
// written.
bool WriteKeysFile(const Workload& w, const std::string& path);

}  // namespace qv::bench
