// The figures the benchmark prints when asked, beside the comparison:
//
//   growth: our handler's rate on every phase at 10,000, 100,000 and
//     1,000,000 records, each beside its ratio to the 100,000-record rate (a
//     cost that grows linearly keeps every ratio between 0.5 and 2);
//   memory: the peak resident size of the process once it has twelve files
//     open at once, as a posting run has, each written, passed through and
//     read at random;
//   close: how long a close takes after 300, 2,000 and 20,000 rewrites at
//     random in one open of a file of the workload's records, the next open
//     of the file (at once, and after a second) and the first rewrite
//     through it.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace qv::bench {

// Runs the growth series in files under `folder`; false with `why` when a
// run could not open its file.
bool RunGrowth(std::ostream& out, const std::string& folder, std::string* why);

// Opens twelve files of `records` records each under `folder`, works on all
// of them while they stay open, and prints the process's peak resident size.
bool RunMemory(std::ostream& out, const std::string& folder, int records, std::string* why);

// Times the closes on a file of `records` records under `folder`.
bool RunCloses(std::ostream& out, const std::string& folder, std::uint32_t records,
               std::string* why);

}  // namespace qv::bench
