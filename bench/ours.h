// Runs the workload through our record-file handler, on an indexed file at a
// host path, with the handler's own durability.
#pragma once

#include <string>
#include <vector>

#include "bench/phases.h"
#include "bench/workload.h"
#include "platform/recfile/recfile.h"

namespace qv::bench {

// The workload's file: its record, a unique prime key, a unique alternate
// key and an alternate key with duplicates.
rf::FileDescriptor VehicleShape();

// One result per phase of kPhases, in that order, then one per phase of
// kRunPhases (on the file emptied by the delete phase). False, with `why`, when the
// file cannot be opened; failed operations are counted in the results.
bool RunOurs(const Workload& w, const std::string& data_path, std::vector<PhaseResult>* results,
             std::string* why);

}  // namespace qv::bench
