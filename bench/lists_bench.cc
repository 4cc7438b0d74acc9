// lists_bench [--keep FOLDER] [--small]
//
// The lists module QVMAN15 over the posting benchmark's generated fleet
// (bench/posting_data.h: 2,000 vehicles, 20,000 items, 1,000,000 postings;
// --small: 200, 2,000 and 100,000), every vehicle of type "1" so that the
// selection of the run (every garage, fuel and type ticked) takes it. Each
// option runs once through the loader and the scripted front end, from its
// "INICIA" to the module's return, beside one sequential read of the files
// and key ranges it touches:
//   "1", "2"  the item file;
//   "3"       the item file, the postings of the item DIESEL-S10, one vehicle
//             read per posting;
//   "6"       the vehicle file, the operations file;
//   "8"       the vehicle file (no entry file);
//   "K"       the vehicle file and the whole posting file, one item read per
//             posting.
// The goal is each option within 3x its read. Prints one line per option:
// the module's time, the read's time and their ratio. Generating the fleet
// takes minutes; --keep FOLDER keeps it for the next run. Not a test: run by
// hand or through the `bench_lists` target.
#include <stdlib.h>
#include <unistd.h>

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
#include "common/records/vehicle_operation_record.h"
#include "common/records/vehicle_record.h"
#include "platform/forms/forms.h"
#include "platform/loader/loader.h"
#include "platform/recfile/recfile.h"
#include "platform/sys/paths.h"

namespace {

namespace fs = std::filesystem;
namespace rec = qv::records;
using Clock = std::chrono::steady_clock;

double Seconds(const std::function<void()>& f) {
  const auto start = Clock::now();
  f();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Reads a whole file, or a key range of it, in key order.
long ReadAll(const qv::rf::FileDescriptor& d, const char* path) {
  qv::rf::RecordFile f(d);
  f.set_path(path);
  long n = 0;
  if (!f.Open(qv::rf::OpenMode::kInput).ok()) return 0;
  while (f.ReadNext().ok()) ++n;
  f.Close();
  return n;
}

void TypeOneVehicles() {
  qv::rf::RecordFile f(rec::VehicleFileDescriptor());
  f.set_path("C:\\QV\\DTA\\QVMAN01.DTA");
  f.Open(qv::rf::OpenMode::kUpdate);
  while (f.ReadNext().ok()) {
    f.record()[rec::vehicle::kVehicleType.offset] = '1';
    f.Rewrite();
  }
  f.Close();
}

std::string Selection() {
  std::string s;
  for (int g = 1; g <= 6; ++g) s += "  set GARAGEM" + std::to_string(g) + " 1\n";
  for (int f = 1; f <= 7; ++f) s += "  set COMBUSTIVEL" + std::to_string(f) + " 1\n";
  for (int t = 1; t <= 5; ++t) s += "  set TIPO" + std::to_string(t) + " 1\n";
  return s + "  set TIPO_ZERO 1\n  set TIPO_ACIMA_ZERO 1\n";
}

double RunOption(const fs::path& root, char option, const std::string& extra) {
  std::string script = "expect INICIA\n" + Selection() + extra + "  action " +
                       std::string(1, option) + "\n";
  if (option == '6' || option == 'K') script += "expect MENSAGEM\n";
  script += "expect INICIA\n  action 0\n";
  const fs::path script_path = root / "script.txt";
  std::ofstream(script_path) << script;
  setenv("QV_DIALOG_SCRIPT", script_path.c_str(), 1);
  setenv("QV_SCRIPT_FAILURE", "error", 1);
  unsetenv("QV_TRANSCRIPT");
  fs::remove_all(root / "C/QV/TMP/IMPRESSOS");
  qv::forms::ResetForms();
  return Seconds([] { qv::loader::CallProgram("C:\\QV\\PRG\\QVMAN15", {}); });
}

}  // namespace

int main(int argc, char** argv) {
  std::string keep;
  bool small = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--keep") == 0 && i + 1 < argc) keep = argv[++i];
    if (std::strcmp(argv[i], "--small") == 0) small = true;
  }
  fs::path root = keep.empty() ? fs::temp_directory_path() / ("qv-lists-bench-" + std::to_string(getpid()))
                               : fs::path(keep);
  fs::create_directories(root);
  setenv("QV_HOME", root.c_str(), 1);
  qv::sys::ResetPathSettings();
  const fs::path programs = fs::path(QV_PRG_DIR);
  if (!fs::exists(root / "C/QV/DTA/QVMAN05.DTA")) {
    bench::PostingDataSize size;
    if (small) {
      size.vehicles = 200;
      size.items = 2000;
      size.postings = 100000;
      size.days = 40;
    }
    bench::WritePostingData(size);
    TypeOneVehicles();
  }
  for (int t = 1; t <= 5; ++t) {
    std::ofstream(root / ("C/QV/DTA/TAB0" + std::to_string(t) + ".INI")) << "001 NENHUM\r\n";
  }
  fs::create_directories(root / "C/QV/PRG");
  for (const char* f : {"QVMAN15.so", "QVMAN15.qvf", "QVIMP.so"}) {
    fs::copy_file(programs / f, root / "C/QV/PRG" / f, fs::copy_options::overwrite_existing);
  }
  const char* veh = "C:\\QV\\DTA\\QVMAN01.DTA";
  const char* itm = "C:\\QV\\DTA\\QVMAN02.DTA";
  const char* pst = "C:\\QV\\DTA\\QVMAN05.DTA";
  const char* ops = "C:\\QV\\DTA\\QVMAN10.DTA";
  auto fuel_postings = [&] {
    // The postings of DIESEL-S10 on its alternate key, one vehicle read each.
    qv::rf::RecordFile p(rec::PostingFileDescriptor());
    p.set_path(pst);
    qv::rf::RecordFile v(rec::VehicleFileDescriptor());
    v.set_path(veh);
    p.Open(qv::rf::OpenMode::kInput);
    v.Open(qv::rf::OpenMode::kInput);
    std::memset(p.record(), ' ', p.record_length());
    std::memcpy(p.record() + 9, "DIESEL-S10          ", 20);
    p.set_key_of_reference(rec::kPostingKeyItem);
    if (p.Start(qv::rf::Relation::kEqual).ok()) {
      while (p.ReadNext().ok() && std::memcmp(p.record() + 9, "DIESEL-S10", 10) == 0) {
        std::memcpy(v.record(), p.record(), 9);
        v.ReadKey();
      }
    }
    p.Close();
    v.Close();
  };
  auto all_postings_with_items = [&] {
    qv::rf::RecordFile p(rec::PostingFileDescriptor());
    p.set_path(pst);
    qv::rf::RecordFile i(rec::ItemFileDescriptor());
    i.set_path(itm);
    p.Open(qv::rf::OpenMode::kInput);
    i.Open(qv::rf::OpenMode::kInput);
    while (p.ReadNext().ok()) {
      std::memcpy(i.record(), p.record() + 9, 20);
      i.ReadKey();
    }
    p.Close();
    i.Close();
  };
  struct Row {
    char option;
    std::string extra;
    std::function<void()> read;
  };
  const std::vector<Row> rows = {
      {'1', "", [&] { ReadAll(rec::ItemFileDescriptor(), itm); }},
      {'2', "", [&] { ReadAll(rec::ItemFileDescriptor(), itm); }},
      {'3', "  set CODIGO DIESEL-S10\n", [&] {
         ReadAll(rec::ItemFileDescriptor(), itm);
         fuel_postings();
       }},
      {'6', "  set CODIGO \"\"\n  set DATA_INICIAL 01032024\n", [&] {
         ReadAll(rec::VehicleFileDescriptor(), veh);
         ReadAll(rec::VehicleOperationDescriptor(), ops);
       }},
      {'8', "", [&] { ReadAll(rec::VehicleFileDescriptor(), veh); }},
      {'K', "  set DATA_INICIAL 01012024\n  set DATA_FINAL 15032024\n", [&] {
         ReadAll(rec::VehicleFileDescriptor(), veh);
         all_postings_with_items();
       }},
  };
  std::printf("option   module s   read s   ratio (goal <= 3)\n");
  for (const Row& r : rows) {
    const double read = Seconds(r.read);
    const double module = RunOption(root, r.option, r.extra);
    std::printf("  %c     %8.3f  %8.3f   %5.2f\n", r.option, module, read, module / read);
  }
  if (keep.empty()) fs::remove_all(root);
  return 0;
}
