// vehicle_register_bench [--keep FOLDER] [--small] [--runs N] [--only M|E|S]
//                        [--module FOLDER]
//
// The vehicle register QVMAN01 over the posting benchmark's generated fleet
// (bench/posting_data.h: 2,000 vehicles, 20,000 items, 1,000,000 postings;
// --small: 200, 2,000 and 100,000), run as the user runs it, through the
// loader and the scripted front end, from the general screen to the module's
// return:
//   "M"  the batch recalculation of every vehicle from its fuel postings,
//        beside one read of the posting file in key order with one item read
//        per posting (what the recalculation cannot do without);
//   "E"  the fleet export FROTA.CSV, beside one read of the vehicle file;
//   "S"  the search for a plate's start that fills the pick list.
// Each runs N times (3 by default); the line gives min / median / max in
// seconds. --module takes QVMAN01.so from FOLDER instead of the build's, to
// time another build of it on the same fleet. Generating the fleet takes
// minutes; --keep FOLDER keeps it for the next run. Not a test: run by hand
// or through the `bench_vehicle_register` target.
//
// Measured on the shared build machine (loaded, full size, one session, three
// runs each, alternating): the recalculation that wrote each vehicle's fuel
// postings to the work file, read them back, emptied and reopened it, and
// read the item of every posting took 17.7 / 21.7 / 26.2 s (min / median /
// max); sorting in memory and reading each item code once, 1.4 / 1.7 / 1.8 s,
// below the read of the postings with an item each (3.6 to 4.6 s). The fleet
// export took 14 ms, the search 1 ms.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/posting_data.h"
#include "common/records/item_record.h"
#include "common/records/posting_record.h"
#include "common/records/vehicle_record.h"
#include "platform/forms/forms.h"
#include "platform/loader/loader.h"
#include "platform/recfile/recfile.h"
#include "platform/sys/paths.h"

namespace {

namespace fs = std::filesystem;
namespace rec = qv::records;
using Clock = std::chrono::steady_clock;

constexpr char kVehicles[] = "C:\\QV\\DTA\\QVMAN01.DTA";
constexpr char kItems[] = "C:\\QV\\DTA\\QVMAN02.DTA";
constexpr char kPostings[] = "C:\\QV\\DTA\\QVMAN05.DTA";

double Seconds(const std::function<void()>& f) {
  const auto start = Clock::now();
  f();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void ReadVehicles() {
  qv::rf::RecordFile v(rec::VehicleFileDescriptor());
  v.set_path(kVehicles);
  v.Open(qv::rf::OpenMode::kInput);
  while (v.ReadNext().ok()) {
  }
  v.Close();
}

void ReadPostingsWithItems() {
  qv::rf::RecordFile p(rec::PostingFileDescriptor());
  p.set_path(kPostings);
  qv::rf::RecordFile i(rec::ItemFileDescriptor());
  i.set_path(kItems);
  p.Open(qv::rf::OpenMode::kInput);
  i.Open(qv::rf::OpenMode::kInput);
  while (p.ReadNext().ok()) {
    std::memcpy(i.record(), p.record() + rec::posting::kItemCode.offset, 20);
    i.ReadKey();
  }
  p.Close();
  i.Close();
}

double RunRegister(const fs::path& root, const std::string& script) {
  const fs::path script_path = root / "script.txt";
  std::ofstream(script_path) << script;
  setenv("QV_DIALOG_SCRIPT", script_path.c_str(), 1);
  setenv("QV_SCRIPT_FAILURE", "error", 1);
  unsetenv("QV_TRANSCRIPT");
  qv::forms::ResetForms();
  char user[10], factor[10];
  std::memcpy(user, "ADMIN     ", 10);
  std::memcpy(factor, "0000010000", 10);
  return Seconds([&] {
    const int code = qv::loader::CallProgram("C:\\QV\\PRG\\QVMAN01", {{user, 10}, {factor, 10}});
    if (code != 0) std::fprintf(stderr, "QVMAN01 returned %d\n", code);
  });
}

void PrintRuns(const char* what, std::vector<double> runs) {
  std::sort(runs.begin(), runs.end());
  std::printf("  %-34s %8.3f %8.3f %8.3f\n", what, runs.front(), runs[runs.size() / 2],
              runs.back());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  std::string keep;
  std::string only;
  fs::path module = fs::path(QV_PRG_DIR) / "QVMAN01.so";
  bool small = false;
  int runs = 3;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--keep") == 0 && i + 1 < argc) keep = argv[++i];
    else if (std::strcmp(argv[i], "--small") == 0) small = true;
    else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) runs = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) only = argv[++i];
    else if (std::strcmp(argv[i], "--module") == 0 && i + 1 < argc) {
      module = fs::path(argv[++i]) / "QVMAN01.so";
    }
  }
  if (runs < 1) runs = 1;
  const fs::path root =
      keep.empty() ? fs::temp_directory_path() / ("qv-vehicle-bench-" + std::to_string(getpid()))
                   : fs::absolute(keep);
  fs::create_directories(root);
  setenv("QV_HOME", root.c_str(), 1);
  setenv("QV_TODAY", bench::kPostingToday, 1);
  qv::sys::ResetPathSettings();
  if (!fs::exists(root / "GENERATED")) {
    bench::PostingDataSize size;
    if (small) size = {200, 2000, 100000, 30, 40};
    bench::WritePostingData(size);
    std::ofstream(root / "GENERATED") << "";
  }
  for (int t = 1; t <= 5; ++t) {
    std::ofstream(root / ("C/QV/DTA/TAB0" + std::to_string(t) + ".INI")) << "001 NENHUM\r\n";
  }
  fs::create_directories(root / "C/QV/PRG");
  fs::copy_file(module, root / "C/QV/PRG/QVMAN01.so", fs::copy_options::overwrite_existing);
  fs::copy_file(fs::path(QV_PRG_DIR) / "QVMAN01.qvf", root / "C/QV/PRG/QVMAN01.qvf",
                fs::copy_options::overwrite_existing);

  struct Row {
    const char* what;
    const char* option;
    std::function<double()> run;
  };
  const std::vector<Row> rows = {
      {"read: postings, an item each", "M", [] { return Seconds(ReadPostingsWithItems); }},
      {"M  batch recalculation", "M",
       [&] {
         return RunRegister(root,
                            "expect SHOW-GERAL\n  action M\n"
                            "expect INI-TELA3\n  set TOLERANCIA_LOTE 15\n  action G\n"
                            "expect SHOW-GERAL\n  action Z\n");
       }},
      {"read: vehicles", "E", [] { return Seconds(ReadVehicles); }},
      {"E  fleet export", "E",
       [&] {
         return RunRegister(root,
                            "expect SHOW-GERAL\n  action E\n"
                            "expect MENSAGEM\n"
                            "expect SHOW-GERAL\n  action Z\n");
       }},
      {"S  search \"V00\"", "S",
       [&] {
         return RunRegister(root,
                            "expect SHOW-GERAL\n  set PESQUISA V00\n  action A\n"
                            "expect SHOW-GERAL\n  action Z\n");
       }},
  };
  std::printf("%-36s %8s %8s %8s  (seconds, %d runs)\n", "", "min", "median", "max", runs);
  for (const Row& r : rows) {
    if (!only.empty() && only.find(r.option) == std::string::npos) continue;
    std::vector<double> times;
    for (int n = 0; n < runs; ++n) times.push_back(r.run());
    PrintRuns(r.what, times);
  }
  if (keep.empty()) fs::remove_all(root);
  return 0;
}
