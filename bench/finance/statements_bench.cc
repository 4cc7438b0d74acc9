// The statements' speed goals, measured, never tested: each within 3 times
// one sequential read of the movement files it reads.
//   * QVMAP08's statement of one account with 100,000 movements, every one in
//     the period (the spool written and handed over);
//   * QVMAP08's all-accounts summary (short form) over 1,000 accounts of 100
//     movements each.
// Each benchmark reports the plain read's time beside its own ("read_ms") and
// the ratio of the two ("ratio", the goal 3 or less). The read is only the
// movements': the statement's run also writes its listing (over 100,000
// lines on the spool) and hands it to the print program, which reads it and,
// unattended, writes its numbered copy; that work is inside the ratio's
// numerator and outside its baseline.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "common/records/account_movement_record.h"
#include "common/records/operation_account_record.h"
#include "common/records/person_record.h"
#include "platform/loader/loader.h"
#include "tests/support/temp_workstation.h"
#include "tests/support/test_records.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string Code(int i) {
  char c[7];
  std::snprintf(c, sizeof c, "%06d", i);
  return c;
}

std::string Line(int i) {
  std::string rec(qv::records::kAccountMovementRecordLength, ' ');
  char key[13];
  std::snprintf(key, sizeof key, "2024%02d%02d%04d", 1 + (i / 9999) % 12, 1, 1 + i % 9999);
  rec.replace(0, 12, key);
  rec.replace(12, 11, qv::testing::Digits(100 + i % 997, 11));
  rec[23] = i % 3 == 0 ? 'D' : 'C';
  rec.replace(24, 8, "DOC " + std::to_string(i % 1000));
  rec.replace(84, 6, "000000");
  rec[90] = '0';
  return rec;
}

class Workstation : public qv::testing::TempWorkstation {
 public:
  Workstation() : TempWorkstation("statements-bench", {"C/QV/PRG", "C/QV/TMP", "C/QV/DTA"}) {
    Write("C/QV/PRG/QVMAN.INI", "C:\r\n");
    for (const char* name : {"QVMAP08.so", "QVMAP08.qvf", "QVIMP.so"}) Install(name);
    qv::testing::PutRecords(qv::records::PersonFileDescriptor(), "C:\\QV\\DTA\\QVMAN12.DTA", {});
  }
  // The time of one run of QVMAP08 from the script.
  double RunMs(const std::string& script) const {
    UseScript(script);
    const auto t0 = Clock::now();
    qv::loader::CallProgram("C:\\QV\\PRG\\QVMAP08", {});
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  }
};

// One sequential read of the movement files of `codes`, as a statement reads.
double ReadMs(const std::vector<std::string>& codes) {
  const auto t0 = Clock::now();
  long long n = 0;
  for (const std::string& code : codes) {
    qv::rf::RecordFile f(qv::records::AccountMovementDescriptor());
    f.set_path("C:\\QV\\DTA\\MN" + code + ".DTA");
    f.Open(qv::rf::OpenMode::kInput);
    while (f.ReadNext().ok()) ++n;
    f.Close();
  }
  benchmark::DoNotOptimize(n);
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

void Report(benchmark::State& state, double run_ms, double read_ms) {
  state.counters["read_ms"] = read_ms;
  state.counters["ratio"] = run_ms / read_ms;
}

void BM_OneAccountStatement(benchmark::State& state) {
  Workstation home;
  std::vector<std::string> lines;
  for (int i = 0; i < 100000; ++i) lines.push_back(Line(i));
  qv::testing::PutRecords(qv::records::OperationAccountDescriptor(), "C:\\QV\\DTA\\QVMAN09.DTA",
                          {"000123FRETES" + std::string(50, ' ')});
  qv::testing::PutRecords(qv::records::AccountMovementDescriptor(), "C:\\QV\\DTA\\MN000123.DTA",
                          lines);
  const std::string script =
      "expect ROTINA\n  set CONTA 000123\n  action 0\nexpect LEITURA\n  set INICIO 01012024\n"
      "  set FIM 00000000\n  action 0\nexpect ROTINA\n  action F\n";
  double run = 0, read = 0;
  for (auto _ : state) {
    run = home.RunMs(script);
    read = ReadMs({"000123"});
    state.SetIterationTime(run / 1000);
  }
  Report(state, run, read);
}
BENCHMARK(BM_OneAccountStatement)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AllAccountsSummary(benchmark::State& state) {
  Workstation home;
  std::vector<std::string> accounts, codes;
  for (int a = 1; a <= 1000; ++a) {
    codes.push_back(Code(a));
    accounts.push_back(Code(a) + "CONTA" + std::string(51, ' '));
    std::vector<std::string> lines;
    for (int i = 0; i < 100; ++i) lines.push_back(Line(i));
    qv::testing::PutRecords(qv::records::AccountMovementDescriptor(),
                            "C:\\QV\\DTA\\MN" + Code(a) + ".DTA", lines);
  }
  qv::testing::PutRecords(qv::records::OperationAccountDescriptor(), "C:\\QV\\DTA\\QVMAN09.DTA",
                          accounts);
  const std::string script =
      "expect ROTINA\n  set CONTA 000000\n  action 0\nexpect LEITURA\n  set INICIO 01012024\n"
      "  set FIM 00000000\n  set DETALHE 0\n  action 0\nexpect ROTINA\n  action F\n";
  double run = 0, read = 0;
  for (auto _ : state) {
    run = home.RunMs(script);
    read = ReadMs(codes);
    state.SetIterationTime(run / 1000);
  }
  Report(state, run, read);
}
BENCHMARK(BM_AllAccountsSummary)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
