/*
 * Turns the command line into a fleet folder and a size, generates the data when the folder lacks
 * its marker file, and then hands the remaining arguments to the benchmark library. The
 * environment is set before generation because both the generator and the benchmarks work under
 * it.
 */
#include "bench/posting_fleet.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace bench {

int RunOnPostingFleet(int argc, char** argv, PostingDataSize* size) {
  std::string keep;
  std::vector<char*> rest = {argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--keep") == 0 && i + 1 < argc) {
      // A trailing --keep without a folder falls through to the library's arguments.
      keep = argv[++i];
    } else if (std::strcmp(argv[i], "--small") == 0) {
      *size = {200, 2000, 100000, 30, 40};
    } else {
      rest.push_back(argv[i]);
    }
  }
  namespace fs = std::filesystem;
  const fs::path root =
      keep.empty() ? fs::temp_directory_path() / ("qv-posting-bench-" + std::to_string(getpid()))
                   : fs::absolute(keep);
  fs::create_directories(root);
  setenv("QV_HOME", root.c_str(), 1);
  setenv("QV_TODAY", kPostingToday, 1);
  // Created only after generation returns, so a run that threw leaves none. It does not record the
  // size: use a kept folder with the same --small choice.
  const fs::path marker = root / "GENERATED";
  if (!fs::exists(marker)) {
    std::cerr << "generating the fleet in " << root << "\n";
    WritePostingData(*size);
    std::FILE* f = std::fopen(marker.c_str(), "w");
    if (f != nullptr) std::fclose(f);
  }
  int count = static_cast<int>(rest.size());
  benchmark::Initialize(&count, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (keep.empty()) fs::remove_all(root);
  return 0;
}

}  // namespace bench
