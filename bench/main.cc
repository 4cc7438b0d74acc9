// recfile_bench [COUNT] [--peer PROGRAM] [--server CONNINFO] [--growth] [--memory]
//               [--close]
//
// Runs the record-file workload (COUNT records, 100000 by default) through
// our handler and, when PROGRAM (the built peer_bench) is given, through
// GnuCOBOL's indexed files, and prints both rates per operation. With a
// server (CONNINFO, or $QV_BENCH_SERVER: a libpq connection string of a
// PostgreSQL server whose user may create databases) the workload also runs
// on the handler's server backend, in a database of its own that is dropped
// at the end, and its rates are printed beside the others. --growth adds our
// rates at 10,000, 100,000 and 1,000,000 records; --memory the peak resident
// size of the process with twelve files open; --close the time a close takes
// after rewrites in one open, and the next open's (growth.h). The memory
// figure is taken first, before the workload of the comparison is made; the
// closes last, on a file of COUNT records of their own. All files
// live in a temporary folder that is removed at the end.
#include <stdlib.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>

#include "bench/growth.h"
#include "bench/ours.h"
#include "bench/peer.h"
#include "bench/report.h"
#include "bench/server.h"
#include "bench/workload.h"

namespace {

// The peer keeps its keys in a table of this many entries.
constexpr std::uint32_t kPeerMaxRecords = 1'000'000;

int Usage() {
  std::cerr << "usage: recfile_bench [COUNT] [--peer PROGRAM] [--server CONNINFO] [--growth]"
               " [--memory] [--close]\n";
  return 2;
}

struct TempFolder {
  std::filesystem::path path;
  ~TempFolder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::uint32_t count = 100'000;
  std::string peer_program;
  const char* server_setting = std::getenv("QV_BENCH_SERVER");
  std::string server = server_setting != nullptr ? server_setting : "";
  bool growth = false;
  bool memory = false;
  bool closes = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--peer" && i + 1 < argc) {
      // The peer runs in a folder of its own: a path given relative to
      // where the benchmark started is made whole before it goes there.
      peer_program = std::filesystem::absolute(argv[++i]).string();
      continue;
    }
    if (arg == "--server" && i + 1 < argc) {
      server = argv[++i];
      continue;
    }
    if (arg == "--growth") {
      growth = true;
      continue;
    }
    if (arg == "--close") {
      closes = true;
      continue;
    }
    if (arg == "--memory") {
      memory = true;
      continue;
    }
    if (arg.empty() || arg[0] == '-') return Usage();
    const auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), count);
    if (ec != std::errc() || end != arg.data() + arg.size() || count == 0 ||
        count > qv::bench::kMaxRecords) {
      std::cerr << "recfile_bench: the record count must be 1 to " << qv::bench::kMaxRecords
                << "\n";
      return Usage();
    }
  }

  TempFolder temp;
  std::string pattern = (std::filesystem::temp_directory_path() / "qv-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::cerr << "recfile_bench: cannot make a temporary folder: " << std::strerror(errno) << "\n";
    return 1;
  }
  temp.path = pattern;
  std::filesystem::create_directory(temp.path / "peer");
  // The handler maps system paths under QV_HOME; ours is a host path, but a
  // workstation root of our own keeps the run away from any real tree.
  ::setenv("QV_HOME", temp.path.c_str(), 1);

  std::cout << "Record-file benchmark: " << count << " records of " << qv::bench::kRecordLength
            << " bytes, keys 9 (prime), 9, 20 with duplicates; " << ::sysconf(_SC_NPROCESSORS_ONLN)
            << " processors\n";
  const char* sync = std::getenv("QV_RECFILE_SYNC");
  const std::string durability = sync != nullptr && *sync != '\0'
                                     ? std::string("QV_RECFILE_SYNC=") + sync
                                     : std::string("the handler's default (QV_RECFILE_SYNC unset)");
  std::cout << "durability: ours " << durability << "; peer GnuCOBOL's defaults";
  if (!server.empty()) std::cout << "; server synchronous commit (the server's fsync)";
  std::cout << "\n";
  if (memory) {
    std::string why;
    if (!qv::bench::RunMemory(std::cout, temp.path.string(), 20'000, &why)) {
      std::cerr << "recfile_bench: " << why << "\n";
      return 1;
    }
  }
  const qv::bench::Workload workload = qv::bench::MakeWorkload(count);

  std::vector<qv::bench::PhaseResult> peer;
  if (peer_program.empty()) {
    std::cout << "peer: not run (no --peer program; cobc may be missing)\n";
  } else if (count > kPeerMaxRecords) {
    std::cout << "peer: not run (it holds at most " << kPeerMaxRecords << " records)\n";
  } else {
    const std::string keys_path = (temp.path / "keys.txt").string();
    std::string why;
    if (!qv::bench::WriteKeysFile(workload, keys_path)) {
      std::cerr << "recfile_bench: cannot write " << keys_path << "\n";
      return 1;
    }
    std::cout << "peer: GnuCOBOL indexed files, running..." << std::endl;
    if (!qv::bench::RunPeer(peer_program, keys_path, (temp.path / "peer" / "VEICULOS.DAT").string(),
                            (temp.path / "peer").string(), &peer, &why)) {
      std::cerr << "recfile_bench: peer: " << why << "\n";
      return 1;
    }
  }

  std::cout << "ours: record-file handler, running..." << std::endl;
  std::vector<qv::bench::PhaseResult> ours;
  std::string why;
  if (!qv::bench::RunOurs(workload, (temp.path / "VEICULOS.DTA").string(), &ours, &why)) {
    std::cerr << "recfile_bench: ours: " << why << "\n";
    return 1;
  }
  std::vector<qv::bench::PhaseResult> on_server;
  if (server.empty()) {
    std::cout << "server: not run (no --server or QV_BENCH_SERVER)\n";
  } else {
    std::cout << "server: record-file handler on PostgreSQL, running..." << std::endl;
    if (!qv::bench::RunServer(workload, server, temp.path.string(), &on_server, &why)) {
      std::cerr << "recfile_bench: server: " << why << "\n";
      return 1;
    }
  }
  std::cout << "\n";
  const bool clean = qv::bench::PrintReport(std::cout, ours, peer, on_server);
  if (growth && !qv::bench::RunGrowth(std::cout, temp.path.string(), &why)) {
    std::cerr << "recfile_bench: growth: " << why << "\n";
    return 1;
  }
  if (closes && !qv::bench::RunCloses(std::cout, temp.path.string(), count, &why)) {
    std::cerr << "recfile_bench: " << why << "\n";
    return 1;
  }
  return clean ? 0 : 1;
}
