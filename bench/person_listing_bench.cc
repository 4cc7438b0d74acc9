// person_listing_bench [--persons N] [--no-print] [benchmark options]
//
// The listing of every person ("I" of the person register QVMAP20) over a
// person file of 100,000 persons, beside one sequential read of the same
// file. The goal: the listing within 3x of the read. The listing is run as
// the user runs it, through the loader, its two screens answered from a
// dialog script: start-up, the pass, the spool written and handed to the
// print program, whose unattended copy is removed between iterations
// (untimed). Not a test: run by hand or through the `bench_persons` target.
//
// Measured on the shared build machine (loaded, 100,000 persons): the read
// 62 ms, the listing 228 ms, 3.7x; without the print program (--no-print)
// about 3.2x. The pass itself is the read's; the rest is the spool's one
// write call per line (the line-sequential writer) and the print program's
// synced copy, so the goal waits on a buffered spool writer.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/records/person_record.h"
#include "platform/forms/forms.h"
#include "platform/loader/loader.h"
#include "platform/recfile/recfile.h"
#include "platform/sys/paths.h"

namespace {

namespace fs = std::filesystem;
constexpr char kPersonFile[] = "C:\\QV\\DTA\\QVMAN12.DTA";
int g_persons = 100000;
fs::path g_home;

void MakePersons() {
  qv::rf::RecordFile f(qv::records::PersonFileDescriptor());
  f.set_path(kPersonFile);
  f.Open(qv::rf::OpenMode::kOutput);
  for (int i = 1; i <= g_persons; ++i) {
    char code[7], name[41];
    std::snprintf(code, sizeof code, "%06d", i);
    std::snprintf(name, sizeof name, "PESSOA %-33d", (i * 7919) % g_persons);
    qv::records::NewPersonRecord(f.record(), code);
    std::memcpy(f.record() + 20, name, 40);
    std::memcpy(f.record() + 60, "RUA DAS FLORES 120             ", 30);
    std::memcpy(f.record() + 110, "CAMPINAS                      ", 30);
    std::memcpy(f.record() + 150, "19 3222-1000   ", 15);
    f.Write();
  }
  f.Close();
}

void BM_SequentialRead(benchmark::State& state) {
  for (auto _ : state) {
    qv::rf::RecordFile f(qv::records::PersonFileDescriptor());
    f.set_path(kPersonFile);
    f.Open(qv::rf::OpenMode::kInput);
    int n = 0;
    while (f.ReadNext().ok()) ++n;
    f.Close();
    benchmark::DoNotOptimize(n);
  }
  state.counters["persons"] = g_persons;
}

void BM_PersonListing(benchmark::State& state) {
  char user[10];
  std::memcpy(user, "BENCH     ", 10);
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(g_home / "prints");
    fs::create_directories(g_home / "prints");
    qv::forms::ResetForms();
    state.ResumeTiming();
    qv::loader::CallProgram("C:\\QV\\PRG\\QVMAP20", {{user, 10}});
  }
  state.counters["persons"] = g_persons;
}

BENCHMARK(BM_SequentialRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PersonListing)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--persons") g_persons = std::atoi(argv[i + 1]);
  }
  char tmpl[] = "/tmp/qv-person-bench-XXXXXX";
  g_home = mkdtemp(tmpl);
  for (const char* d : {"C/QV/PRG", "C/QV/TMP", "C/QV/DTA"}) fs::create_directories(g_home / d);
  // --no-print leaves the print program out, to see the hand-off's share.
  bool print = true;
  for (int i = 1; i < argc; ++i) print = print && std::string(argv[i]) != "--no-print";
  for (const char* f : {"QVMAP20.so", "QVMAP20.qvf", "QVIMP.so"}) {
    if (!print && std::string(f) == "QVIMP.so") continue;
    fs::copy_file(fs::path(QV_PRG_DIR) / f, g_home / "C/QV/PRG" / f);
  }
  std::ofstream(g_home / "C/QV/PRG/QVMAN.INI") << "C:\r\n";
  std::ofstream(g_home / "script.txt")
      << "expect DESABILITAR\n  action I\nexpect DESABILITAR\n  action Z\n";
  setenv("QV_HOME", g_home.c_str(), 1);
  setenv("QV_DIALOG_SCRIPT", (g_home / "script.txt").c_str(), 1);
  setenv("QV_PRINT_DIR", (g_home / "prints").c_str(), 1);
  qv::sys::ResetPathSettings();
  MakePersons();

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(g_home);
  return 0;
}
