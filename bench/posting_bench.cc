// posting_bench [--keep FOLDER] [--small] [benchmark options]
//
// One confirmed run of the parts posting over its files: own-stock fuel
// drawn from a tank, three operations, a previous fuelling, on the generated
// fleet of posting_data.h (2,000 vehicles, 20,000 items, 1,000,000
// postings). Each iteration posts 50 litres for the next vehicle, at a
// reading 500 km on, so that every run passes every check and writes every
// record: tank output, stock, ledger day, three movements, the posting, the
// month slot, the previous posting, the vehicle. The goal is under 5 ms per
// run. Only the run is timed; reading the vehicle and its operations into
// the screen's fields, as the dialogue does before "INCLUIR", is not. The
// second benchmark makes each posting one run of the record-file handler
// (run.h): its writes go to every file together, at one commit.
//
// Generating the fleet takes a few minutes (a million committed writes);
// --keep FOLDER keeps it there and uses it again on the next run (the runs
// themselves change it). --small generates a tenth of everything, for a
// quick look. Not a test: run by hand or through the `bench_posting` target.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <iostream>
#include <string_view>
#include <string>
#include <vector>

#include "bench/posting_data.h"
#include "bench/posting_fleet.h"
#include "common/posting/operations.h"
#include "common/posting/posting_vehicle.h"
#include "common/records/item_record.h"
#include "common/records/vehicle_record.h"
#include "maintenance/parts_posting/layout.h"
#include "maintenance/parts_posting/parts_posting.h"
#include "platform/recfile/recfile.h"
#include "platform/recfile/run.h"
#include "platform/sys/digits.h"

namespace {

namespace vh = qv::records::vehicle;
namespace it = qv::records::item;

bench::PostingDataSize g_size;

constexpr qv::frame::ItemDecl kItems[] = {{10}, {10}};

// One posting per iteration; with `as_run` its writes are one run of the
// record-file handler (one commit for all its files).
void ConfirmedFuelPostings(benchmark::State& state, bool as_run) {
  char user[10], factor[10];
  std::memcpy(user, "BENCH     ", 10);
  std::memcpy(factor, "0000010000", 10);
  void* items[] = {user, factor};
  const int lengths[] = {10, 10};
  qv::frame::Params params(kItems, 2, items, lengths);
  qvman08::PostingState s;
  qvman08::PartsPosting program(s, params);
  program.BuildPaths();

  qv::rf::RecordFile item_file(qv::records::ItemFileDescriptor());
  item_file.set_path(s.items.path());
  int n = 0;
  int refused = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // What the dialogue leaves in the block and the working copies.
    char* db = s.data;
    qvman08::SetStartingValues(db);
    const std::string plate = bench::BenchPlate(n % g_size.vehicles);
    std::memcpy(db + qvman08::kPlate, plate.data(), 9);
    qv::posting::VehicleStepPlaces places;
    qv::posting::ReadPostingVehicle(s.vehicles, s.dialog, places, s.vehicle, true);
    std::memcpy(db + qvman08::kItemCode, "DIESEL-S10          ", 20);
    item_file.Open(qv::rf::OpenMode::kInput);
    std::memcpy(item_file.record(), db + qvman08::kItemCode, 20);
    item_file.ReadKey();
    std::memcpy(s.item, item_file.record(), sizeof s.item);
    item_file.Close();
    std::memcpy(db + qvman08::kQuantity, "0000500000", 10);
    std::memcpy(db + qvman08::kUnitValue, s.item + it::kAverageCost.offset, 10);
    std::memcpy(db + qvman08::kDate, "15032024", 8);
    const qv::sys::Wide reading =
        qv::sys::ReadDigits(s.vehicle + vh::kCurrentReading.offset, 8) + qv::sys::Wide(5000);
    qv::sys::StoreLast(db + qvman08::kReading, 8, reading);
    db[qvman08::kGarage] = db[qvman08::kVehicleGarage] = s.vehicle[vh::kGarage.offset];
    qv::posting::FindVehicleOperations(s.accounts, s.operations, s.dialog, {}, &s.found);
    ++n;
    state.ResumeTiming();

    if (as_run) {
      qv::rf::Run run;
      program.PostingRun();
      run.Commit();
    } else {
      program.PostingRun();
    }

    // A run that showed a message was refused or incomplete: counted, and
    // the first one said, since the figure would not be a posting's.
    state.PauseTiming();
    if (std::string_view(db + qvman08::kMessage, 100).find_first_not_of(' ') !=
        std::string_view::npos) {
      if (refused++ == 0) {
        std::cerr << "run " << n << ": " << std::string(db + qvman08::kMessage, 60) << "\n";
      }
      std::memset(db + qvman08::kMessage, ' ', 100);
    }
    state.ResumeTiming();
  }
  state.counters["vehicles"] = g_size.vehicles;
  state.counters["refused"] = refused;
}

void BM_ConfirmedFuelPosting(benchmark::State& state) { ConfirmedFuelPostings(state, false); }
void BM_ConfirmedFuelPostingAsOneRun(benchmark::State& state) {
  ConfirmedFuelPostings(state, true);
}

BENCHMARK(BM_ConfirmedFuelPosting)->Unit(benchmark::kMillisecond)->Iterations(500);
BENCHMARK(BM_ConfirmedFuelPostingAsOneRun)->Unit(benchmark::kMillisecond)->Iterations(500);

}  // namespace

int main(int argc, char** argv) { return bench::RunOnPostingFleet(argc, argv, &g_size); }
