// The phases of the record-file benchmark, in the order both sides run them,
// and what one side measured for a phase.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qv::bench {

struct Phase {
  const char* name;   // as the peer prints it
  const char* label;  // for the table
};

inline constexpr std::array<Phase, 9> kPhases = {{
    {"write", "write"},
    {"read-prime", "read by prime key (random)"},
    {"read-alt1", "read by fleet number (random)"},
    {"read-alt2", "read by description (random)"},
    {"next-prime", "read next, prime key order"},
    {"next-alt1", "read next, fleet number order"},
    {"next-alt2", "read next, description order"},
    {"rewrite", "rewrite (random)"},
    {"delete", "delete (random)"},
}};

// Our writes, rewrites and deletes once more, inside runs of kRunLength
// operations each (rf::Run), as a program's action makes them; each is put
// beside the peer's phase of the same operation.
inline constexpr std::uint32_t kRunLength = 1000;
struct RunPhase {
  const char* label;
  std::size_t peer_phase;  // index in kPhases of the same operation
};
inline constexpr std::array<RunPhase, 3> kRunPhases = {{
    {"write, runs of 1,000", 0},
    {"rewrite, runs of 1,000", 7},
    {"delete, runs of 1,000", 8},
}};

struct PhaseResult {
  std::string name;
  std::uint64_t operations = 0;
  std::uint64_t nanoseconds = 0;
  std::uint64_t errors = 0;     // operations that failed or met the wrong record
  std::string first_error;      // "step 12 status 23", for the report

  double rate() const {
    return nanoseconds == 0 ? 0.0 : static_cast<double>(operations) * 1e9 / static_cast<double>(nanoseconds);
  }
};

}  // namespace qv::bench
