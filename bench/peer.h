// Runs the GnuCOBOL peer (peer_bench.cob) on the keys file and reads the
// rates it measured itself.
//
// The peer prints, per phase, "PEER <phase> <operations> <nanoseconds>", and
// for a phase with failures "PEER-ERROR <phase> <step> <status>" and
// "PEER-ERRORS <phase> <count>". Its standard error passes through.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "bench/phases.h"

namespace qv::bench {

// Starts `program` with the keys file and the data file, in `folder` (so that
// whatever the peer's file handler leaves beside its files lands there too),
// and waits for it. False, with `why`, when it cannot be started, ends with a
// failure, or leaves out a phase.
bool RunPeer(const std::string& program, const std::string& keys_path,
             const std::string& data_path, const std::string& folder,
             std::vector<PhaseResult>* results, std::string* why);

// Reads the peer's output into results in the order of kPhases; false, with
// `why`, when a phase is missing.
bool ParsePeerOutput(std::string_view output, std::vector<PhaseResult>* results, std::string* why);

}  // namespace qv::bench
