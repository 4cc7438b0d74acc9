// history_bench [--keep FOLDER] [--small] [benchmark options]
//
// The two histories listing to the spool over generated posting files of two
// sizes: 100,000 and 1,000,000 postings (--small: 10,000 and 100,000).
// Each tree holds one vehicle per thousand postings (V0000001, ...), every
// vehicle with 1,000 postings of a pool of 1,000 items over 2023 and early
// 2024, and the item BENCH-ITEM with 1,000 postings of its own spread over
// the vehicles. An iteration is one whole run of the module through the
// loader and the scripted front end, from its first screen to its return:
//   QVMAN12 for V0000001, parts and supplies, the whole period (1,000 lines);
//   QVMAN14 for BENCH-ITEM, all vehicles (1,000 lines).
// The goal is under 0.25 s per listing, and the same time (within 20 %) on
// both sizes: a selection reads only its own key range. The print program
// stand-in keeps each listing in a folder emptied between iterations.
//
// Generating the trees takes minutes (1.1 million committed writes); --keep
// FOLDER keeps them there for the next run. Not a test: run by hand or
// through the `bench_history` target.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/records/item_record.h"
#include "common/records/posting_record.h"
#include "common/records/service_record.h"
#include "common/records/vehicle_record.h"
#include "platform/forms/forms.h"
#include "platform/loader/loader.h"
#include "platform/recfile/recfile.h"
#include "platform/sys/paths.h"

namespace {

namespace fs = std::filesystem;
namespace rec = qv::records;

fs::path g_root;
fs::path g_programs;
std::vector<int> g_sizes = {100000, 1000000};

std::string Digits(long long v, int width) {
  std::string s = std::to_string(v);
  if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), '0');
  return s.substr(s.size() - width);
}

std::string Pad(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

class Writer {
 public:
  Writer(const qv::rf::FileDescriptor& d, const std::string& path) : f_(d) {
    f_.set_path(path);
    if (!f_.Open(qv::rf::OpenMode::kUpdate).ok()) throw std::runtime_error("open " + path);
  }
  ~Writer() { f_.Close(); }
  void Write(const std::string& r) {
    f_.SetRecord(r);
    if (!f_.Write().ok()) throw std::runtime_error("write " + f_.path());
  }

 private:
  qv::rf::RecordFile f_;
};

std::string Plate(int v) { return "V" + Digits(v + 1, 7) + " "; }
std::string ItemCode(int i) { return Pad("ITEM" + Digits(i + 1, 4), 20); }

// YYYYMMDD of day d (0 to 419) from 1 January 2023, months of 30 days.
std::string Date(int d) {
  const int year = 2023 + d / 360;
  const int month = d % 360 / 30 + 1;
  const int day = d % 30 + 1;
  return Digits(year, 4) + Digits(month, 2) + Digits(day < 29 ? day : 28, 2);
}

std::string PostingRecord(const std::string& plate, const std::string& code, int day, int seq,
                          int n) {
  std::string r(rec::kPostingRecordLength, '0');
  r.replace(0, 39, plate + code + Date(day) + Digits(seq, 2));
  r[39] = '1';
  r[40] = '1';
  r[41] = static_cast<char>('1' + n % 6);
  r.replace(43, 8, Digits(100000 + n % 50000, 8));
  r.replace(51, 8, Digits(100500 + n % 50000, 8));
  r.replace(70, 10, Digits(10000 + n % 90000, 10));
  r.replace(90, 10, Digits(50000 + n % 1000, 10));
  r.replace(110, 10, Digits(50000 + n % 1000, 10));
  r.replace(182, 60, Pad("BENCH", 60));
  r.replace(242, 10, Pad("BENCH", 10));
  return r;
}

void Generate(const fs::path& root, int postings) {
  setenv("QV_HOME", root.c_str(), 1);
  qv::sys::ResetPathSettings();
  for (const char* d : {"C/QV/PRG", "C/QV/TMP", "C/QV/DTA"}) fs::create_directories(root / d);
  const int vehicles = postings / 1000;
  {
    Writer w(rec::VehicleFileDescriptor(), "C:\\QV\\DTA\\QVMAN01.DTA");
    for (int v = 0; v < vehicles; ++v) {
      std::string r(rec::kVehicleRecordLength, ' ');
      rec::InitNewVehicle(r.data());
      r.replace(0, 38, Plate(v) + Pad(Digits(v + 1, 6), 9) + Pad("VEICULO " + Digits(v, 6), 20));
      w.Write(r);
    }
  }
  {
    Writer w(rec::ItemFileDescriptor(), "C:\\QV\\DTA\\QVMAN02.DTA");
    for (int i = -1; i < 1000; ++i) {
      std::string r(rec::kItemRecordLength, ' ');
      rec::InitNewItem(r.data());
      const std::string code = i < 0 ? Pad("BENCH-ITEM", 20) : ItemCode(i);
      r.replace(0, 20, code);
      r.replace(20, 10, Pad(i < 0 ? "" : "G" + Digits(i / 10, 3), 10));
      r.replace(30, 50, Pad("PECA " + code, 50));
      w.Write(r);
    }
  }
  { Writer w(rec::ServiceFileDescriptor(), "C:\\QV\\DTA\\QVMAN03.DTA"); }
  Writer w(rec::PostingFileDescriptor(), "C:\\QV\\DTA\\QVMAN05.DTA");
  for (int v = 0; v < vehicles; ++v) {
    for (int i = 0; i < 1000; ++i) {
      w.Write(PostingRecord(Plate(v), ItemCode(i), (i * 7 + v) % 420, 1, v * 1000 + i));
    }
  }
  for (int k = 0; k < 1000; ++k) {
    // Never on V0000001, whose listing holds its own 1,000 postings.
    w.Write(PostingRecord(Plate(1 + k % (vehicles - 1)), Pad("BENCH-ITEM", 20), k % 420,
                          1 + k / 420, k));
  }
}

void Install(const fs::path& root) {
  for (const char* f : {"QVMAN12.so", "QVMAN12.qvf", "QVMAN14.so", "QVMAN14.qvf", "QVIMP.so"}) {
    fs::copy_file(g_programs / f, root / "C/QV/PRG" / f, fs::copy_options::overwrite_existing);
  }
}

const char kVehicleScript[] =
    "expect DESABILITAR\n  set PLACA V0000001\n  action 0\n"
    "expect ROTINA1\n  action 0\n"
    "expect ROTINA2\n  set COMBUSTIVEIS 0\n  set PECAS 1\n  set SERVICOS 0\n  action 0\n"
    "expect PROCESSAR\n  action 0\n"
    "expect DESABILITAR\n  action Z\n";
const char kItemScript[] =
    "expect DESABILITAR\n  set CODIGO BENCH-ITEM\n  action 0\n"
    "expect ROTINA1\n  action 0\nexpect ROTINA2\n  action 2\n"
    "expect ROTINA4\n  action 0\nexpect ROTINA5\n  action 0\n"
    "expect IMPRIMIR\n  action 0\n"
    "expect DESABILITAR\n  action Z\n";

void RunListing(benchmark::State& state, const char* program, const char* script) {
  const fs::path root = g_root / std::to_string(state.range(0));
  setenv("QV_HOME", root.c_str(), 1);
  qv::sys::ResetPathSettings();
  const fs::path script_path = root / "script.txt";
  std::ofstream(script_path) << script;
  const fs::path printed = root / "C/QV/TMP/IMPRESSOS";
  setenv("QV_DIALOG_SCRIPT", script_path.c_str(), 1);
  setenv("QV_SCRIPT_FAILURE", "error", 1);
  unsetenv("QV_TRANSCRIPT");
  std::size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(printed);
    qv::forms::ResetForms();
    state.ResumeTiming();
    char factor[10];
    std::memcpy(factor, "0000010000", 10);
    const int rc = qv::loader::CallProgram(std::string("C:\\QV\\PRG\\") + program,
                                           {{factor, 10}});
    state.PauseTiming();
    if (rc != 0) state.SkipWithError("the program did not end with 0");
    bytes = fs::file_size(root / "C/QV/TMP/QVIMP.LSP");
    state.ResumeTiming();
  }
  state.counters["postings"] = static_cast<double>(state.range(0));
  state.counters["spool_bytes"] = static_cast<double>(bytes);
}

void BM_VehicleHistory(benchmark::State& state) { RunListing(state, "QVMAN12", kVehicleScript); }
void BM_ItemHistory(benchmark::State& state) { RunListing(state, "QVMAN14", kItemScript); }

}  // namespace

int main(int argc, char** argv) {
  std::string keep;
  std::vector<char*> rest = {argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--keep") == 0 && i + 1 < argc) {
      keep = argv[++i];
    } else if (std::strcmp(argv[i], "--small") == 0) {
      g_sizes = {10000, 100000};
    } else {
      rest.push_back(argv[i]);
    }
  }
  g_programs = fs::canonical("/proc/self/exe").parent_path();
  g_root = keep.empty() ? fs::temp_directory_path() / ("qv-history-bench-" + std::to_string(getpid()))
                        : fs::absolute(keep);
  for (int size : g_sizes) {
    const fs::path root = g_root / std::to_string(size);
    if (!fs::exists(root / "GENERATED")) {
      std::cerr << "generating " << size << " postings in " << root << "\n";
      Generate(root, size);
      std::ofstream(root / "GENERATED") << size << "\n";
    }
    Install(root);
    benchmark::RegisterBenchmark("VehicleHistory", BM_VehicleHistory)
        ->Arg(size)->Unit(benchmark::kMillisecond)->Iterations(20);
    benchmark::RegisterBenchmark("ItemHistory", BM_ItemHistory)
        ->Arg(size)->Unit(benchmark::kMillisecond)->Iterations(20);
  }
  int count = static_cast<int>(rest.size());
  benchmark::Initialize(&count, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (keep.empty()) fs::remove_all(g_root);
  return 0;
}
