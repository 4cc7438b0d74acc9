// The main of the benchmarks that run over the generated posting fleet
// (posting_data.h): [--keep FOLDER] [--small] [benchmark options]. The
// fleet is generated under a fresh workstation root (QV_HOME), or kept in
// FOLDER and used again; --small makes a tenth of everything. Then the
// registered benchmarks run, with `size` telling them the fleet's counts.
#pragma once

#include "bench/posting_data.h"

namespace bench {

int RunOnPostingFleet(int argc, char** argv, PostingDataSize* size);

}  // namespace bench
