// forecast_bench [--keep FOLDER] [--postings N] [benchmark options]
//
// The maintenance forecast QVMAN13 at fleet scale: 2,000 vehicles, 20,000
// items, N postings (1,000,000 by default) and 300 routines of 100
// services, each with three items. Two runs of the module, loaded through
// the loader and answered from a dialog script, as the wizard makes them:
//   BM_FleetForecast  the fleet forecast of every garage up to 30 days on,
//                     with its three sections, handed to the print program;
//   BM_FuelCsv30Days  the daily fuel CSV of every vehicle over 30 days.
// BM_SequentialRead is the yardstick: one sequential read of the records
// the two runs touch (vehicles, routines, relations, items, postings). The
// goal is each run within 3x of it.
//
// Generating the files takes a while (a million postings most of all);
// --keep FOLDER keeps them for the next run (the runs only read them). Not a
// test: run by hand or through the `bench_forecast` target.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "common/records/item_record.h"
#include "common/records/posting_record.h"
#include "common/records/routine_record.h"
#include "common/records/service_item_record.h"
#include "common/records/service_record.h"
#include "common/records/vehicle_record.h"
#include "platform/forms/forms.h"
#include "platform/loader/loader.h"
#include "platform/recfile/recfile.h"
#include "platform/sys/dates.h"
#include "platform/sys/digits.h"

namespace {

namespace rec = qv::records;
namespace fs = std::filesystem;

constexpr int kVehicles = 2000;
constexpr int kItems = 20000;
constexpr int kServices = 100;
constexpr int kRoutinesPerService = 3;
// Written YYYYMMDD, while the dialog scripts write DDMMYYYY. The posting dates and the scripts'
// DATA_LIMITE values are laid out around this day, so changing it means changing the scripts and
// generating the files again.
constexpr char kToday[] = "20240301";
long long g_postings = 1000000;
fs::path g_root;

std::string Pad(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}
// The result is exactly width characters long, so replacing a field of that width never moves the
// fields after it.
std::string Num(long long v, int width) {
  std::string s(width, '0');
  qv::sys::StoreLast(s.data(), width, v);
  return s;
}
// The letter, six digits and two blanks fill the 9-byte key: vehicle 42 is V000042 followed by two
// blanks.
std::string Plate(int n) { return Pad("V" + Num(n, 6), 9); }
std::string ServiceCode(int n) { return Pad("SRV" + Num(n, 4), 20); }
std::string ItemCode(int n) { return Pad("P-" + Num(n, 6), 20); }

void Put(qv::rf::RecordFile& f, const std::string& r) {
  f.SetRecord(r);
  f.Write();
}

// Writes the files through C:\QV paths, so main must have set QV_HOME and created the folders
// first. All values derive from loop counters and kToday, which makes every generation with the
// same N identical.
void Generate() {
  qv::rf::RecordFile vehicles(rec::VehicleFileDescriptor());
  vehicles.set_path("C:\\QV\\DTA\\QVMAN01.DTA");
  vehicles.Open(qv::rf::OpenMode::kUpdate);
  for (int n = 0; n < kVehicles; ++n) {
    std::string r(rec::kVehicleRecordLength, ' ');
    // The defaults go in first and the replacements after them; the other way round, the defaults
    // could overwrite the values set here.
    rec::InitNewVehicle(r.data());
    r.replace(0, 9, Plate(n));
    r.replace(9, 9, Pad("F" + Num(n, 6), 9));
    r.replace(18, 20, Pad("VEICULO " + std::to_string(n), 20));
    r.replace(38, 3, Num(n % 10, 3));
    r[265] = static_cast<char>('1' + n % 6);
    r.replace(333, 6, "000000");
    r.replace(380, 8, "01012023");
    r.replace(388, 8, Num(100000, 8));
    r.replace(396, 8, "31122023");
    // The two dates are 364 days apart, so the second figure exceeds the first by a whole amount
    // per day: 182,000 in all, or 500 a day, for n = 0, and 1,490 a day for n = 99.
    r.replace(404, 8, Num(100000 + 3640 * (50 + n % 100), 8));
    r.replace(412, 4, "0010");
    r.replace(416, 8, Num(2000000, 8));
    r.replace(522, 5, "00000");
    r.replace(527, 6, "000000");
    // Exactly one of the seven positions holds 1: the first for n = 0, the sixth for n = 5. When n
    // % 7 is 6 the mark goes to the fifth position, so the seventh stays 0 throughout.
    r.replace(533, 7, n % 7 == 6 ? "0000100" : std::string("0000000").replace(n % 7, 1, "1"));
    Put(vehicles, r);
  }
  vehicles.Close();

  qv::rf::RecordFile items(rec::ItemFileDescriptor());
  items.set_path("C:\\QV\\DTA\\QVMAN02.DTA");
  items.Open(qv::rf::OpenMode::kUpdate);
  for (int n = 0; n < kItems; ++n) {
    std::string r(rec::kItemRecordLength, ' ');
    rec::InitNewItem(r.data());
    r.replace(0, 20, ItemCode(n));
    r.replace(30, 50, Pad("PECA " + std::to_string(n), 50));
    // Only the first 60 items get a digit from 1 to 6, ten items for each digit; all others get 0.
    r[94] = n < 60 ? static_cast<char>('1' + n % 6) : '0';
    r.replace(121, 10, Num(105000, 10));
    r.replace(161, 10, Num(110000, 10));
    r.replace(480, 10, Num(100000, 10));
    for (int g = 1; g <= 6; ++g) r.replace(rec::ItemGarageField(g, rec::item::kGarageStock), 10, Num(50000, 10));
    Put(items, r);
  }
  items.Close();

  qv::rf::RecordFile services(rec::ServiceFileDescriptor());
  services.set_path("C:\\QV\\DTA\\QVMAN03.DTA");
  services.Open(qv::rf::OpenMode::kUpdate);
  qv::rf::RecordFile routines(rec::RoutineFileDescriptor());
  routines.set_path("C:\\QV\\DTA\\QVMAN04.DTA");
  routines.Open(qv::rf::OpenMode::kUpdate);
  qv::rf::RecordFile relations(rec::ServiceItemDescriptor());
  relations.set_path("C:\\QV\\DTA\\QVMAN07.DTA");
  relations.Open(qv::rf::OpenMode::kUpdate);
  // One loop feeds three open files: each service brings three routines and three relations, which
  // makes 100, 300 and 300 records.
  for (int s = 0; s < kServices; ++s) {
    std::string sv(rec::kServiceRecordLength, ' ');
    sv.replace(0, 20, ServiceCode(s));
    sv.replace(20, 50, Pad("SERVICO " + std::to_string(s), 50));
    sv.replace(71, 3, "H01");
    sv.replace(74, 5, "00150");
    Put(services, sv);
    for (int q = 0; q < kRoutinesPerService; ++q) {
      // Starts from zeros so that numeric fields left alone hold digits; the text fields therefore
      // have to be written explicitly, blanks included.
      std::string r(rec::kRoutineRecordLength, '0');
      r.replace(0, 20, ServiceCode(s));
      r.replace(20, 2, Num(q + 1, 2));
      r.replace(22, 40, Pad("ROTINA", 40));
      r[62] = q == 0 ? '1' : '4';
      // This value cycles with the service through 5000, 10000, 15000 and 20000, while the next
      // one grows with the routine: 90, 180 and 270.
      r.replace(63, 6, Num(5000 * (1 + s % 4), 6));
      r.replace(69, 6, Num(90 * (1 + q), 6));
      r.replace(75, 3, Num(s % 10, 3));
      r.replace(93, 20, std::string(20, ' '));
      Put(routines, r);
    }
    for (int i = 0; i < 3; ++i) {
      // The multipliers spread the items: service 2 gets items 74, 85 and 96. The highest index is
      // 3,685, so the modulo never wraps with the present constants.
      Put(relations, ServiceCode(s) + ItemCode((s * 37 + i * 11) % kItems) + Num(10000, 10));
    }
  }
  services.Close();
  routines.Close();
  relations.Close();

  qv::rf::RecordFile postings(rec::PostingFileDescriptor());
  postings.set_path("C:\\QV\\DTA\\QVMAN05.DTA");
  postings.Open(qv::rf::OpenMode::kUpdate);
  // Integer division rounds N down to a multiple of 2,000: 1,001,999 gives 500 postings per
  // vehicle, 1,000,000 in all, and an N below 2,000 gives none.
  const long long per_vehicle = g_postings / kVehicles;
  for (int v = 0; v < kVehicles; ++v) {
    for (long long p = 0; p < per_vehicle; ++p) {
      std::string r(rec::kPostingRecordLength, '0');
      r.replace(0, 9, Plate(v));
      const bool service = p % 2 == 0;
      // Even p posts a service and odd p an item, and each pair shares one date. With 500 postings
      // per vehicle, p = 0 and 1 fall on 29 February 2024, and p = 498 and 499 fall 250 days
      // before today.
      r.replace(9, 20, service ? ServiceCode(static_cast<int>(p / 2 % kServices))
                               : ItemCode(static_cast<int>((v + p) % kItems)));
      // A service and a part posting a day, back from today.
      r.replace(29, 8, qv::sys::DateOfDay(qv::sys::DayNumber(kToday) - 1 - p / 2));
      // Numbers the two postings of a day: 01 for the service, 02 for the part.
      r.replace(37, 2, Num(1 + p % 2, 2));
      r[40] = service ? '2' : '1';
      r.replace(43, 8, Num(100000 + p * 10, 8));
      r.replace(242, 10, "BENCH     ");
      Put(postings, r);
    }
  }
  postings.Close();
}

// Performs one complete module run: stores the dialog answers, points the front end at them and
// calls the program. The script must be closed before the call so that its buffered text has
// reached the file. All of this, the removal of old printed copies included, counts in the
// iteration's time.
void RunModule(const std::string& script) {
  const fs::path path = g_root / "script.txt";
  std::FILE* f = std::fopen(path.c_str(), "w");
  std::fwrite(script.data(), 1, script.size(), f);
  std::fclose(f);
  setenv("QV_DIALOG_SCRIPT", path.c_str(), 1);
  // The print program's numbered copies of earlier runs (a fleet forecast's
  // spool is about 100 MB) go first.
  fs::remove_all(g_root / "C/QV/TMP/IMPRESSOS");
  qv::forms::ResetForms();
  std::string factor = "0000010000";
  qv::loader::CallProgram("C:\\QV\\PRG\\QVMAN13", {{factor.data(), 10}});
}

// The opening and closing answers shared by both runs. Each benchmark puts its own screens between
// them, in the order the module shows them.
const std::string kRun = "expect INICIO\n  action 0\nexpect DESABILITAR\n  action 2\n";
const std::string kLeave = "expect DESABILITAR\n  action D\nexpect INICIO\n  action Z\n";

void BM_FleetForecast(benchmark::State& state) {
  for (auto _ : state) {
    RunModule(kRun +
              "expect ROTINA2\n  set COMBUSTIVEL 0\n  set DATA_LIMITE 31032024\n  action 0\n"
              "expect ROTINA4\n  set GARAGEM1 1\n  set GARAGEM2 1\n  set GARAGEM3 1\n"
              "  set GARAGEM4 1\n  set GARAGEM5 1\n  set GARAGEM6 1\n  action 0\n"
              "expect PROCESSAR\n  action 0\n" + kLeave);
  }
}

// Counting 1 March itself, 30 March closes a span of 30 days. Unlike the fleet forecast, this
// dialog meets a MENSAGEM screen before leaving.
void BM_FuelCsv30Days(benchmark::State& state) {
  for (auto _ : state) {
    RunModule(kRun +
              "expect ROTINA2\n  set COMBUSTIVEL 1\n  set DATA_LIMITE 30032024\n  action 0\n"
              "expect ROTINA4\n  set GARAGEM1 1\n  set GARAGEM2 1\n  action 0\n"
              "expect PROCESSAR\n  action 0\n"
              "expect MENSAGEM\n" + kLeave);
  }
}

void BM_SequentialRead(benchmark::State& state) {
  struct File {
    qv::rf::FileDescriptor d;
    const char* path;
  } files[] = {{rec::VehicleFileDescriptor(), "C:\\QV\\DTA\\QVMAN01.DTA"},
               {rec::RoutineFileDescriptor(), "C:\\QV\\DTA\\QVMAN04.DTA"},
               {rec::ServiceItemDescriptor(), "C:\\QV\\DTA\\QVMAN07.DTA"},
               {rec::ItemFileDescriptor(), "C:\\QV\\DTA\\QVMAN02.DTA"},
               {rec::PostingFileDescriptor(), "C:\\QV\\DTA\\QVMAN05.DTA"}};
  long long records = 0;
  for (auto _ : state) {
    // Reset in each iteration so the counter describes a single pass: 1,022,600 records with the
    // default N.
    records = 0;
    for (File& f : files) {
      qv::rf::RecordFile file(f.d);
      file.set_path(f.path);
      file.Open(qv::rf::OpenMode::kInput);
      while (file.ReadNext().ok()) ++records;
      file.Close();
    }
  }
  state.counters["records"] = static_cast<double>(records);
}

// Benchmarks run in the order they are registered, so the yardstick comes first. One iteration
// each, since a single run already covers the whole fleet.
BENCHMARK(BM_SequentialRead)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FleetForecast)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FuelCsv30Days)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

// Takes out its own options, prepares the folder and environment, generates the files if needed,
// and only then starts the benchmarks. The order matters, because generation and the module runs
// both depend on the environment set here.
int main(int argc, char** argv) {
  std::string keep;
  // The program name stays first, as benchmark::Initialize expects; an option not handled here is
  // passed on to it.
  std::vector<char*> rest = {argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--keep") == 0 && i + 1 < argc) {
      keep = argv[++i];
    } else if (std::strcmp(argv[i], "--postings") == 0 && i + 1 < argc) {
      g_postings = std::atoll(argv[++i]);
    } else {
      rest.push_back(argv[i]);
    }
  }
  // The process id keeps simultaneous runs in separate temporary folders.
  g_root = keep.empty() ? fs::temp_directory_path() / ("qv-forecast-bench-" + std::to_string(getpid()))
                        : fs::absolute(keep);
  for (const char* sub : {"C/QV/PRG", "C/QV/DTA", "C/QV/TMP"}) fs::create_directories(g_root / sub);
  for (const char* f : {"QVMAN13.so", "QVMAN13.qvf", "QVIMP.so"}) {
    // Overwriting lets a kept folder pick up the module as last built, while its data files stay.
    fs::copy_file(fs::path(QV_BENCH_PRG_DIR) / f, g_root / "C/QV/PRG" / f,
                  fs::copy_options::overwrite_existing);
  }
  setenv("QV_HOME", g_root.c_str(), 1);
  setenv("QV_TODAY", kToday, 1);
  setenv("QV_FRONTEND", "script", 1);
  setenv("QV_SCRIPT_FAILURE", "error", 1);
  // Created only after Generate returns, so an interrupted generation is not taken for a finished
  // one. A folder with the marker is used as it stands, whatever --postings says.
  const fs::path marker = g_root / "GENERATED";
  if (!fs::exists(marker)) {
    std::cerr << "generating the fleet in " << g_root << "\n";
    Generate();
    std::FILE* f = std::fopen(marker.c_str(), "w");
    if (f != nullptr) std::fclose(f);
  }
  int count = static_cast<int>(rest.size());
  benchmark::Initialize(&count, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Only the temporary folder is removed; one named with --keep stays for the next run.
  if (keep.empty()) fs::remove_all(g_root);
  return 0;
}
