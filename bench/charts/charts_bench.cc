// The charts' speed goals, measured, never tested:
//   * a twelve-month chart drawn by the chart library (mostrargrafico, the
//     series, twelve points, the panel painted offscreen) in under 200 ms;
//   * the accumulation over 2,000 vehicles within 3 times one sequential
//     read of the vehicle file with one keyed totals read per vehicle.
// Each benchmark reports its goal beside its time ("goal_ms", "ratio").
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QWidget>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>

#include "charts/chart_selection/accumulation.h"
#include "charts/chart_selection/chart_selection.h"
#include "common/records/vehicle_monthly_totals_record.h"
#include "common/records/vehicle_record.h"
#include "platform/forms/host_areas.h"
#include "platform/loader/loader.h"
#include "tests/charts/chart_fixtures.h"
#include "tests/support/temp_workstation.h"
#include "tests/support/test_records.h"

namespace {

// Both benchmarks' helpers must agree on these two paths: Fleet writes the files, while PlainPass
// and BM_AccumulateFleet read them.
constexpr char kVehicles[] = "C:\\QV\\DTA\\QVMAN01.DTA";
constexpr char kTotals[] = "C:\\QV\\DTA\\QVMAN23.DTA";

// Builds the fixed-width block the chart entries take: handle in 8 digits, type and command in 5
// columns each, series in 2, text in 30, x and y in 12 each, then a NUL, 75 bytes in all. An empty
// command becomes five blanks. A handle above 99,999,999 would widen its field and shift all the
// others.
std::string Rec(std::uint32_t handle, const char* type, const char* command, const char* series,
                const std::string& text, const std::string& x, const std::string& y) {
  char head[32];
  std::snprintf(head, sizeof head, "%08u%-5s%-5s%s", handle, type, command, series);
  std::string r = head;
  std::string t = text;
  // Pads short text and cuts long text, so x starts at byte 50 either way.
  t.resize(30, ' ');
  r += t + x + y;
  r.push_back('\0');
  return r;
}

// Takes the block by value so the entry gets a writable buffer of its own, alive until the call
// returns. The length passed includes the closing NUL.
void Call(qv::loader::Library& lib, const char* entry, std::string rec) {
  lib.Call(entry, {{rec.data(), static_cast<int>(rec.size())}});
}

void BM_TwelveMonthChart(benchmark::State& state) {
  qv::testing::TempWorkstation home("charts-bench");
  home.Install("PLOTVIEW.so");
  QWidget window;
  window.resize(820, 640);
  auto* host = new QWidget(&window);
  host->setGeometry(10, 10, 800, 600);
  window.show();
  const std::uint32_t handle = qv::forms::RegisterHostArea(host);
  qv::loader::Library lib;
  lib.Load("C:\\QV\\PRG\\PLOTVIEW.DLL");
  const std::string zero = "000000000,00";
  for (auto _ : state) {
    // The chart is opened with a blank command and series 00, then series 01 is declared, and only
    // then do its points follow. Every iteration repeats the whole sequence.
    Call(lib, "mostrargrafico", Rec(handle, "barra", "", "00", "CUSTO TOTAL X DIA", zero, zero));
    Call(lib, "montargrafico", Rec(handle, "barra", "serie", "01", "CUSTO TOTAL X DIA", zero, zero));
    for (int m = 1; m <= 12; ++m) {
      char x[16], y[16];
      std::snprintf(x, sizeof x, "%09d,00", m);
      // Both values must come out 12 characters wide to fit the block: for m = 3, x is
      // 000000003,00 and y is 000000411,03.
      std::snprintf(y, sizeof y, "%09d,%02d", m * 137, m);
      Call(lib, "montargrafico", Rec(handle, "barra", "valor", "01", "MES", x, y));
    }
    // Grabbing the host renders it and its children into a pixmap, which brings the painting into
    // the measured time.
    benchmark::DoNotOptimize(host->grab());
  }
  lib.Unload();
  qv::forms::UnregisterHostArea(handle);
  state.counters["goal_ms"] = 200;
}
BENCHMARK(BM_TwelveMonthChart)->Unit(benchmark::kMillisecond)->Iterations(20);

class Fleet {
 public:
  Fleet() : home_("charts-bench") {
    std::vector<std::string> vehicles, totals;
    for (int i = 0; i < 2000; ++i) {
      char plate[16];
      // Zero padding makes text order equal numeric order, so the records are generated in
      // ascending plate order, BEN0000 to BEN1999.
      std::snprintf(plate, sizeof plate, "BEN%04d", i);
      vehicles.push_back(qvman20::testing::ChartVehicle(plate, "2019", "05"));
      totals.push_back(qvman20::testing::Totals(
          plate, {{1, 2025, 31, 1000, 2000, 1, 300, 400, 500, 600},
                  {2, 2025, 28, 1000, 2000, 1, 300, 400, 500, 600},
                  {3, 2025, 15, 1000, 2000, 1, 300, 400, 500, 600}}));
    }
    qv::testing::PutRecords(qv::records::VehicleFileDescriptor(), kVehicles, vehicles);
    qv::testing::PutRecords(qv::records::MonthlyTotalsDescriptor(), kTotals, totals);
  }

 private:
  qv::testing::TempWorkstation home_;
};

// One sequential read of the vehicle file with one keyed totals read per
// vehicle: the floor of any accumulation.
double PlainPass() {
  qv::rf::RecordFile v(qv::records::VehicleFileDescriptor());
  qv::rf::RecordFile t(qv::records::MonthlyTotalsDescriptor());
  v.set_path(kVehicles);
  t.set_path(kTotals);
  const auto start = std::chrono::steady_clock::now();
  v.Open(qv::rf::OpenMode::kInput);
  t.Open(qv::rf::OpenMode::kInput);
  while (v.ReadNext().ok()) {
    // The first 9 bytes of the vehicle record are the plate, copied to the start of the totals
    // record as the key for ReadKey.
    std::memcpy(t.record(), v.record(), 9);
    benchmark::DoNotOptimize(t.ReadKey());
  }
  v.Close();
  t.Close();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_AccumulateFleet(benchmark::State& state) {
  Fleet fleet;
  qv::rf::RecordFile v(qv::records::VehicleFileDescriptor());
  qv::rf::RecordFile t(qv::records::MonthlyTotalsDescriptor());
  v.set_path(kVehicles);
  t.set_path(kTotals);
  const std::string block = qvman20::testing::OpenChartBlock();
  const std::string code(9, ' ');
  qvman20::MonthTable table;
  double plain = 0;
  double ours = 0;
  for (auto _ : state) {
    // The baseline runs again in each iteration, next to the run it is compared with, and stays
    // out of the reported time because only s goes to SetIterationTime.
    plain += PlainPass();
    const auto start = std::chrono::steady_clock::now();
    qvman20::AccumulateMonthlyTotals(v, t, block.data(), code.data(), {15, 3, 2025}, &table);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ours += s;
    state.SetIterationTime(s);
  }
  state.counters["plain_ms"] = 1000 * plain / static_cast<double>(state.iterations());
  // A ratio of sums over all iterations: 0.5 s of ours against 0.2 s of plain passes gives 2.5.
  state.counters["ratio"] = ours / plain;
  state.counters["goal_ratio"] = 3;
}
BENCHMARK(BM_AccumulateFleet)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace

// The platform variable must be set before QApplication is built, since Qt picks its platform
// plugin there. The application object must also outlive the benchmarks, because widgets need it.
int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
