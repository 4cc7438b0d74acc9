// services_bench [--keep FOLDER] [--small] [benchmark options]
//
// One confirmed run of the services posting over its files, on the
// generated fleet of posting_data.h (2,000 vehicles, 20,000 items,
// 1,000,000 postings) with one service and its hour type laid out beside
// it. Each iteration posts 2,50 hours at 40,00 for the next vehicle: the
// vehicle, three movements, the posting, the month slot. The goal is under
// 5 ms per run. Only the run is timed; what the dialogue puts in the block
// and the copies before "INCLUIR" is not. Not a test.
#include <benchmark/benchmark.h>

#include <cstring>
#include <iostream>
#include <string>
#include <string_view>

#include "bench/posting_data.h"
#include "bench/posting_fleet.h"
#include "common/posting/operations.h"
#include "common/posting/posting_vehicle.h"
#include "common/records/service_record.h"
#include "maintenance/services_posting/layout.h"
#include "maintenance/services_posting/services_posting.h"
#include "platform/recfile/recfile.h"

namespace {

bench::PostingDataSize g_size;

constexpr qv::frame::ItemDecl kItems[] = {{10}, {10}};

void PutServiceFiles() {
  std::string service(qv::records::kServiceRecordLength, ' ');
  service.replace(0, 20, "FREIO               ");
  service.replace(20, 17, "REVISAO DE FREIOS");
  service.replace(71, 8, "00100250");
  std::string hours(qv::records::kHourTypeRecordLength, ' ');
  hours.replace(0, 3, "001");
  hours.replace(33, 11, "00000004000");
  const struct {
    qv::rf::FileDescriptor d;
    const char* path;
    std::string record;
  } files[] = {{qv::records::ServiceFileDescriptor(), "C:\\QV\\DTA\\QVMAN03.DTA", service},
               {qv::records::HourTypeFileDescriptor(), "C:\\QV\\DTA\\QVMAN06.DTA", hours}};
  for (const auto& f : files) {
    qv::rf::RecordFile file(f.d);
    file.set_path(f.path);
    file.Open(qv::rf::OpenMode::kOutput);
    file.SetRecord(f.record);
    file.Write();
    file.Close();
  }
}

void BM_ConfirmedServicePosting(benchmark::State& state) {
  PutServiceFiles();
  char user[10], factor[10];
  std::memcpy(user, "BENCH     ", 10);
  std::memcpy(factor, "0000010000", 10);
  void* items[] = {user, factor};
  const int lengths[] = {10, 10};
  qv::frame::Params params(kItems, 2, items, lengths);
  qvman10::PostingState s;
  qvman10::ServicesPosting program(s, params);
  program.BuildPaths();
  int n = 0;
  int refused = 0;
  for (auto _ : state) {
    state.PauseTiming();
    char* db = s.data;
    qvman10::SetStartingValues(db);
    const std::string plate = bench::BenchPlate(n % g_size.vehicles);
    std::memcpy(db + qvman10::kPlate, plate.data(), 9);
    qv::posting::ReadPostingVehicle(s.vehicles, s.dialog, {}, s.vehicle, true);
    std::memcpy(db + qvman10::kServiceCode, "FREIO               ", 20);
    std::memcpy(s.service, "FREIO               ", 20);
    std::memcpy(db + qvman10::kHours, "00250", 5);
    std::memcpy(db + qvman10::kRate, "00000004000", 11);
    std::memcpy(db + qvman10::kDate, "15032024", 8);
    db[qvman10::kGarage] = db[qvman10::kSecondGarage] = '1';
    qv::posting::FindVehicleOperations(s.accounts, s.operations, s.dialog, qvman10::kSlotPlaces,
                                       &s.found);
    ++n;
    state.ResumeTiming();

    program.PostingRun();

    state.PauseTiming();
    if (std::string_view(db + qvman10::kMessage, 100).find_first_not_of(' ') !=
        std::string_view::npos) {
      if (refused++ == 0) {
        std::cerr << "run " << n << ": " << std::string(db + qvman10::kMessage, 60) << "\n";
      }
      std::memset(db + qvman10::kMessage, ' ', 100);
    }
    state.ResumeTiming();
  }
  state.counters["refused"] = refused;
}

BENCHMARK(BM_ConfirmedServicePosting)->Unit(benchmark::kMillisecond)->Iterations(500);

}  // namespace

int main(int argc, char** argv) { return bench::RunOnPostingFleet(argc, argv, &g_size); }
