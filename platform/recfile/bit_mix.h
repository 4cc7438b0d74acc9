// The finalising mix of the record-file handler's hashes (lock keys, lock
// bytes, record checksums): every input bit reaches every output bit, so
// that inputs differing in one byte spread over the whole range.
#pragma once

#include <cstdint>

namespace qv::rf {

inline std::uint64_t MixBits(std::uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ull;
  h ^= h >> 33;
  return h;
}

}  // namespace qv::rf
