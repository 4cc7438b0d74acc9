// Runs the workload through our handler on its server backend: the data
// file's records on a PostgreSQL server, in a database the run makes for
// itself and drops at the end.
#pragma once

#include <string>
#include <vector>

#include "bench/phases.h"
#include "bench/workload.h"

namespace qv::bench {

// `conninfo` names the server (a libpq connection string without password;
// the user must be allowed to create databases). `folder` is the run's
// temporary folder, which becomes the data root. One result per phase, as
// RunOurs gives them; false, with `why`, when the server cannot be used.
bool RunServer(const Workload& w, const std::string& conninfo, const std::string& folder,
               std::vector<PhaseResult>* results, std::string* why);

}  // namespace qv::bench
