// The benchmark's table: per phase our rate, the peer's, and ours over the
// peer's; then the failures either side met.
#pragma once

#include <ostream>
#include <vector>

#include "bench/phases.h"

namespace qv::bench {

// `peer` is empty when the peer did not run. Returns false when either side
// counted a failed operation (the figures are then not to be trusted).
bool PrintReport(std::ostream& out, const std::vector<PhaseResult>& ours,
                 const std::vector<PhaseResult>& peer);

// 1234567.8 -> "1 234 568": whole operations per second, grouped by blanks.
std::string GroupedRate(double rate);

}  // namespace qv::bench
