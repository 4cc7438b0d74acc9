// reversal_bench [--keep FOLDER] [--small] [benchmark options]
//
// The reversal of one marked posting by the parts reversal, over its files,
// on the generated fleet of posting_data.h (2,000 vehicles, 20,000 items,
// 1,000,000 postings). Before each iteration (not timed) a fuelling of 10
// litres of DIESEL-S10 two days ago is laid out for the next vehicle, from
// its garage, with its three movements appended to its operations' files,
// and the work file holds it as the one marked candidate. The run then gives
// back the vehicle, the item, the ledger day and the tank day, deletes the
// three movements and the posting and takes the month slot back. The goal
// is under 5 ms per run. Not a test.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "bench/posting_data.h"
#include "bench/posting_fleet.h"
#include "common/posting/movements.h"
#include "common/posting/posting_vehicle.h"
#include "common/records/account_movement_record.h"
#include "common/records/posting_record.h"
#include "common/records/reversal_candidate_record.h"
#include "common/records/vehicle_record.h"
#include "maintenance/parts_reversal/layout.h"
#include "maintenance/parts_reversal/parts_reversal.h"
#include "platform/recfile/recfile.h"
#include "platform/sys/dates.h"
#include "platform/sys/digits.h"

namespace {

namespace rec = qv::records;
namespace vh = qv::records::vehicle;

bench::PostingDataSize g_size;

constexpr qv::frame::ItemDecl kItems[] = {{10}};

std::string Digits(long long v, int width) {
  std::string out(width, '0');
  qv::sys::StoreLast(out.data(), width, qv::sys::Wide(v));
  return out;
}

// The posting of vehicle n, its movements appended; returns the posting.
std::string LayOutFuelling(int n, const char* vehicle, const std::string& date) {
  std::string p(rec::kPostingRecordLength, '0');
  p.replace(0, 39, std::string(vehicle, 9) + "DIESEL-S10          " + date + "90");
  p[39] = '0';
  p[40] = '1';
  p[41] = vehicle[vh::kGarage.offset];
  p.replace(70, 10, Digits(100000, 10));
  for (int at : {80, 90, 100, 110}) p.replace(at, 10, Digits(50000, 10));
  p.replace(182, 70, std::string(70, ' '));
  qv::rf::RecordFile lines(rec::AccountMovementDescriptor());
  for (int slot = 0; slot < 3; ++slot) {
    const std::string code = bench::BenchOperation(n, slot, g_size.accounts);
    lines.set_path("C:\\QV\\DTA\\MN" + code + ".DTA");
    lines.Open(qv::rf::OpenMode::kUpdate);
    std::string line = date + "0000" + Digits(1000, 11) + "D" + std::string(30, ' ') +
                       std::string(30, ' ') + "000000" + "0";
    lines.SetRecord(line);
    const qv::posting::AppendOutcome out = qv::posting::AppendMovement(lines);
    lines.Close();
    p.replace(120 + 6 * slot, 6, code);
    p.replace(138 + 12 * slot, 12, date + Digits(out.entry, 4));
  }
  qv::rf::RecordFile postings(rec::PostingFileDescriptor());
  postings.set_path("C:\\QV\\DTA\\QVMAN05.DTA");
  postings.Open(qv::rf::OpenMode::kUpdate);
  postings.SetRecord(p);
  postings.Write();
  postings.Close();
  return p;
}

// The audit library the run hands its lines to, from the program folder
// beside this binary, so that every run makes its audit call.
void InstallAuditLibrary() {
  namespace fs = std::filesystem;
  const fs::path from = fs::read_symlink("/proc/self/exe").parent_path() / "QVMANAU.so";
  const fs::path to = fs::path(std::getenv("QV_HOME")) / "C/QV/PRG";
  std::error_code ec;
  fs::create_directories(to, ec);
  fs::copy_file(from, to / "QVMANAU.so", fs::copy_options::overwrite_existing, ec);
}

void BM_ReverseOneMarkedFuelling(benchmark::State& state) {
  InstallAuditLibrary();
  char user[10];
  std::memcpy(user, "BENCH     ", 10);
  void* items[] = {user};
  const int lengths[] = {10};
  qv::frame::Params params(kItems, 1, items, lengths);
  qvman09::ReversalState s;
  qvman09::PartsReversal program(s, params);
  program.BuildPaths();
  const std::string date =
      qv::sys::DateOfDay(qv::sys::DayNumber(bench::kPostingToday) - 2);
  int n = 0;
  int refused = 0;
  for (auto _ : state) {
    state.PauseTiming();
    char* db = s.data;
    qvman09::SetStartingValues(db);
    const std::string plate = bench::BenchPlate(n % g_size.vehicles);
    std::memcpy(db + qvman09::kPlate, plate.data(), 9);
    qv::posting::ReadPostingVehicle(s.vehicles, s.dialog, {}, s.vehicle, false);
    const std::string posting = LayOutFuelling(n % g_size.vehicles, s.vehicle, date);
    qv::rf::RecordFile work(rec::ReversalCandidateDescriptor());
    work.set_path(rec::kReversalCandidatePath);
    work.Open(qv::rf::OpenMode::kOutput);
    work.SetRecord(posting.substr(9, 30) + std::string(90, ' ') + "1");
    work.Write();
    work.Close();
    ++n;
    state.ResumeTiming();

    program.ReversalRun();

    state.PauseTiming();
    if (std::string_view(db + qvman09::kMessage, 100).find_first_not_of(' ') !=
        std::string_view::npos) {
      if (refused++ == 0) {
        std::cerr << "run " << n << ": " << std::string(db + qvman09::kMessage, 80) << "\n";
      }
      std::memset(db + qvman09::kMessage, ' ', 100);
    }
    state.ResumeTiming();
  }
  state.counters["refused"] = refused;
}

BENCHMARK(BM_ReverseOneMarkedFuelling)->Unit(benchmark::kMillisecond)->Iterations(500);

}  // namespace

int main(int argc, char** argv) { return bench::RunOnPostingFleet(argc, argv, &g_size); }
