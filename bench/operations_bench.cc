// operations_bench [--operations N] [--movements N] [benchmark options]
//
// The vehicle operations at a realistic scale:
//   * one posting of QVMAN81 (the credit movement, the month record, the
//     financing record rolled forward and stored) on an account of 100,000
//     movements; the goal: under 5 ms. The posting is run as the user runs
//     it, through the loader, its screens answered from a dialog script; the
//     financing record is put back between iterations (untimed);
//   * the operation listing of QVMAN41 ("P") over 20,000 operation records
//     of 2,000 vehicles, beside one sequential read of the operation file,
//     in prime-key order and in the operation-code order the listing reads
//     in; the goal: the listing within 3x of the read.
// Not a test: run by hand or through the `bench_operations` target.
//
// Measured on the shared build machine (load average 12 to 22, other builds
// running): a posting 10 to 13 ms of processor time and 70 to 80 ms in all,
// so the 5 ms goal is not met; as for the parts posting, nearly all of it is
// the whole module call (the library loaded, the screen session, six data
// files opened and closed, each close checkpointing its log) and the three
// synced writes, while the posting's own reads are a handful whatever the
// account's size. The listing, six runs on four processors of a quieter
// machine since its detail lines are written in place and passes on a
// duplicates key read ahead without copying: 17.7 / 24.2 / 36.4 ms (min /
// median / max), 1.95 / 2.43 / 3.24 times the read in prime-key order and
// 1.45 / 1.67 / 2.09 times the read in operation-code order. The run
// includes loading the module, its screen calls and the hand-off of the
// spool to the print program.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/records/account_movement_record.h"
#include "common/records/operation_account_record.h"
#include "common/records/vehicle_financing_record.h"
#include "common/records/vehicle_operation_record.h"
#include "platform/forms/forms.h"
#include "platform/loader/loader.h"
#include "platform/recfile/recfile.h"
#include "platform/sys/dates.h"
#include "platform/sys/paths.h"

namespace {

namespace fs = std::filesystem;
namespace rec = qv::records;
constexpr char kOperationFile[] = "C:\\QV\\DTA\\QVMAN10.DTA";
constexpr char kFinancingFile[] = "C:\\QV\\DTA\\QVMAN17.DTA";
int g_operations = 20000;
int g_movements = 100000;
fs::path g_home;

// Stored period of vehicle V0000001: 10,00 fixed, 0,10 per km|h over 10,0
// to 15,0, 2,50 a day from 1 to 11 March 2024.
const char kFinancing[] =
    "V0000001 "
    "00000001000" "00000000010" "00000000250" "01032024" "11032024"
    "00000100" "00000150" "00000000" "00000" "00000000000";

void Open(qv::rf::RecordFile& f, const char* path) {
  f.set_path(path);
  f.Open(qv::rf::OpenMode::kOutput);
}

void MakeFiles() {
  qv::rf::RecordFile accounts(rec::OperationAccountDescriptor());
  Open(accounts, "C:\\QV\\DTA\\QVMAN09.DTA");
  for (int a = 1; a <= 50; ++a) {
    char line[63];
    std::snprintf(line, sizeof line, "%06dCONTA %-24d%06d%-20s", a, a, a * 10, "");
    accounts.SetRecord(std::string_view(line, 62));
    accounts.Write();
  }
  accounts.Close();

  qv::rf::RecordFile ops(rec::VehicleOperationDescriptor());
  Open(ops, kOperationFile);
  for (int i = 0; i < g_operations; ++i) {
    char line[69];
    std::snprintf(line, sizeof line, "V%07d %06d%08d%s0800000%-20s%-10s", i / 10 + 1,
                  i % 10 + 1, 20240101, i % 3 ? "00000000" : "20241231", "TURNO", "");
    ops.SetRecord(std::string_view(line, 68));
    ops.Write();
  }
  ops.Close();

  // The account's movements: 100 a day, the latest days before today.
  qv::rf::RecordFile mn(rec::AccountMovementDescriptor());
  Open(mn, "C:\\QV\\DTA\\MN000002.DTA");
  const std::int64_t today = qv::sys::DayNumber(qv::sys::Today());
  for (int i = 0; i < g_movements; ++i) {
    const std::string date = qv::sys::DateOfDay(today - 1 - i / 100);
    char line[92];
    std::snprintf(line, sizeof line, "%s%04d%011dC%-30s%-30s000020" "0", date.c_str(),
                  i % 100 + 1, 1000 + i, "V0000001", "CONTA 2");
    mn.SetRecord(std::string_view(line, 91));
    mn.Write();
  }
  mn.Close();
}

void PutFinancing() {
  qv::rf::RecordFile f(rec::VehicleFinancingDescriptor());
  f.set_path(kFinancingFile);
  f.Open(qv::rf::OpenMode::kOutput);
  f.SetRecord(std::string_view(kFinancing, 98));
  f.Write();
  f.Close();
}

void UseScript(const char* script) {
  std::ofstream(g_home / "script.txt") << script;
  qv::forms::ResetForms();
}

void BM_OnePosting(benchmark::State& state) {
  char vehicle[542];
  std::memset(vehicle, ' ', sizeof vehicle);
  std::memcpy(vehicle, "V0000001", 8);
  char code[] = "000002";
  char start[] = "01032024";
  for (auto _ : state) {
    state.PauseTiming();
    PutFinancing();
    UseScript("expect INICIO\n  action 0\nexpect FINAL\n  action P\nexpect MENSAGEM\n"
              "expect TERMINA\n");
    state.ResumeTiming();
    qv::loader::CallProgram("C:\\QV\\PRG\\QVMAN81.DLL",
                            {{vehicle, 542}, {code, 6}, {start, 8}});
  }
  state.counters["movements"] = g_movements;
}

// One pass over the operation file on `key` (0 the prime key, 1 the
// operation code, the order the listing reads in).
void ReadOperations(benchmark::State& state, int key) {
  for (auto _ : state) {
    qv::rf::RecordFile f(rec::VehicleOperationDescriptor());
    f.set_path(kOperationFile);
    f.Open(qv::rf::OpenMode::kInput);
    std::memset(f.record(), '0', f.record_length());
    f.set_key_of_reference(key);
    f.Start(qv::rf::Relation::kNotLess);
    int n = 0;
    while (f.ReadNext().ok()) ++n;
    f.Close();
    benchmark::DoNotOptimize(n);
  }
  state.counters["operations"] = g_operations;
}

void BM_SequentialRead(benchmark::State& state) { ReadOperations(state, 0); }
void BM_SequentialReadByCode(benchmark::State& state) { ReadOperations(state, 1); }

void BM_OperationListing(benchmark::State& state) {
  char vehicle[542];
  std::memset(vehicle, ' ', sizeof vehicle);
  std::memcpy(vehicle, "V0000001", 8);
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(g_home / "prints");
    fs::create_directories(g_home / "prints");
    UseScript("expect INICIA\n  action P\nexpect INICIA\n  action Z\n");
    state.ResumeTiming();
    qv::loader::CallProgram("C:\\QV\\PRG\\QVMAN41.DLL", {{vehicle, 542}});
  }
  state.counters["operations"] = g_operations;
}

BENCHMARK(BM_OnePosting)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SequentialRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SequentialReadByCode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OperationListing)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--operations") g_operations = std::atoi(argv[i + 1]);
    if (std::string(argv[i]) == "--movements") g_movements = std::atoi(argv[i + 1]);
  }
  char tmpl[] = "/tmp/qv-operations-bench-XXXXXX";
  g_home = mkdtemp(tmpl);
  for (const char* d : {"C/QV/PRG", "C/QV/TMP", "C/QV/DTA"}) fs::create_directories(g_home / d);
  for (const char* f : {"QVMAN41.so", "QVMAN41.qvf", "QVMAN81.so", "QVMAN81.qvf", "QVIMP.so"}) {
    fs::copy_file(fs::path(QV_PRG_DIR) / f, g_home / "C/QV/PRG" / f);
  }
  std::ofstream(g_home / "C/QV/PRG/QVMAN.INI") << "C:\r\n";
  setenv("QV_HOME", g_home.c_str(), 1);
  setenv("QV_DIALOG_SCRIPT", (g_home / "script.txt").c_str(), 1);
  setenv("QV_PRINT_DIR", (g_home / "prints").c_str(), 1);
  qv::sys::ResetPathSettings();
  MakeFiles();

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(g_home);
  return 0;
}
