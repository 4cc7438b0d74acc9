// The benchmark's table: per phase our rate, the peer's, and ours over the
// peer's, then, when the server backend ran, its rate and its rate over the
// peer's; then the failures any side met.
#pragma once

#include <ostream>
#include <vector>

#include "bench/phases.h"

namespace qv::bench {

// `peer` is empty when the peer did not run, `server` when the server backend
// did not. Returns false when any side counted a failed operation (the
// figures are then not to be trusted).
bool PrintReport(std::ostream& out, const std::vector<PhaseResult>& ours,
                 const std::vector<PhaseResult>& peer,
                 const std::vector<PhaseResult>& server = {});

// 1234567.8 -> "1 234 568": whole operations per second, grouped by blanks.
std::string GroupedRate(double rate);

}  // namespace qv::bench
