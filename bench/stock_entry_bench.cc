// stock_entry_bench [--keep FOLDER] [benchmark options]
//
// One manual stock entry, as QVMAN06's entry makes it, over an item file of
// 20,000 items whose entered item has three years of ledger days: the item
// read with lock, the stock update, the ledger's name check, the rewrite,
// the ledger day, the stock-log line handed to QVMANPU (loaded, called and
// unloaded, as every entry does), the unlock and the close. The goal is
// under 5 ms per entry. Each iteration enters one unit into garage 1 on the
// same day, so the first creates the day record and the others update it.
//
// Generating the items and the ledger takes a little while; --keep FOLDER
// keeps them there for the next run (the runs change them). Not a test: run
// by hand or through the `bench_stock_entry` target.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "common/ledger/post_item_ledger.h"
#include "common/records/item_ledger_record.h"
#include "common/records/item_record.h"
#include "common/stock/stock_log.h"
#include "common/stock/stock_screen.h"
#include "common/stock/stock_update.h"
#include "platform/recfile/recfile.h"
#include "platform/sys/dates.h"
#include "platform/sys/digits.h"

namespace {

namespace rec = qv::records;
namespace it = qv::records::item;

constexpr int kItems = 20000;
constexpr int kLedgerDays = 3 * 365;
constexpr char kToday[] = "20240315";
constexpr char kItemPath[] = "C:\\QV\\DTA\\QVMAN02.DTA";
char g_root[50];

std::string Code(int n) {
  std::string c = "P-" + std::to_string(100000 + n);
  c.resize(20, ' ');
  return c;
}

void Generate() {
  qv::rf::RecordFile items(rec::ItemFileDescriptor());
  items.set_path(kItemPath);
  items.Open(qv::rf::OpenMode::kUpdate);
  for (int n = 0; n < kItems; ++n) {
    char r[rec::kItemRecordLength];
    rec::InitNewItem(r);
    std::memcpy(r, Code(n).data(), 20);
    std::string d = "PECA " + std::to_string(n);
    d.resize(50, ' ');
    std::memcpy(r + it::kDescription.offset, d.data(), 50);
    qv::sys::StoreLast(r + it::kTotalStock.offset, 10, 1000000);
    qv::sys::StoreLast(r + rec::ItemGarageField(1, it::kGarageStock), 10, 1000000);
    qv::sys::StoreLast(r + it::kAverageCost.offset, 10, 100000);
    std::memcpy(r + it::kLastEntryDate.offset, "20210101", 8);
    items.SetRecord(std::string_view(r, sizeof r));
    items.Write();
  }
  items.Close();
  qv::rf::RecordFile ledger(rec::ItemLedgerDescriptor());
  ledger.set_path("C:\\QV\\RAZ\\P-100000.DTA");
  ledger.Open(qv::rf::OpenMode::kUpdate);
  const std::int64_t first = qv::sys::DayNumber(kToday) - kLedgerDays;
  for (int d = 0; d < kLedgerDays; ++d) {
    char day[rec::kItemLedgerRecordLength];
    rec::InitLedgerDay(day, qv::sys::DateOfDay(first + d).c_str());
    qv::sys::StoreLast(day + rec::LedgerGarageField(1, rec::ledger::kFinalBalance), 10, 1000000);
    ledger.SetRecord(std::string_view(day, sizeof day));
    ledger.Write();
  }
  ledger.Close();
}

void BM_ManualStockEntry(benchmark::State& state) {
  qv::rf::RecordFile items(rec::ItemFileDescriptor());
  qv::rf::RecordFile ledger(rec::ItemLedgerDescriptor());
  items.set_path(kItemPath);
  char user[10];
  std::memcpy(user, "BENCH     ", 10);
  const std::string code = Code(0);
  int refused = 0;
  for (auto _ : state) {
    items.Open(qv::rf::OpenMode::kUpdate, qv::rf::LockMode::kManual);
    std::string why;
    if (qv::stock::ReadItemForMovement(items, code.data(), &why) != qv::stock::ItemRead::kRead) {
      ++refused;
      items.Close();
      continue;
    }
    char as_read[rec::kItemRecordLength], changed[rec::kItemRecordLength];
    std::memcpy(as_read, items.record(), sizeof as_read);
    std::memcpy(changed, as_read, sizeof changed);
    qv::stock::EditedEntry edited;
    const qv::stock::StockEntry entry{110000, 10000, kToday, '1', 10000,
                                      "FORNECEDOR BENCH              ", "5100000000     "};
    bool made = qv::stock::UpdateItemStock(changed, entry, &edited) &&
                qv::stock::LedgerNameUsable(g_root, as_read, &why);
    qv::ledger::LedgerMovement movement;
    movement.item_code = std::string_view(as_read, 20);
    movement.garage = '1';
    movement.date = kToday;
    movement.quantity = 10000;
    movement.unit_value = 110000;
    made = made && qv::stock::StoreItemMovement(items, ledger, g_root, as_read, changed, movement,
                                                "not made", &why);
    if (made) {
      char line[qv::stock::kStockLogLineWidth];
      qv::stock::StockLogFrame(line, '1', changed, ";REPOSIÇÃO MANUAL;");
      qv::stock::PutLogField(line, 91, edited.quantity);
      qv::stock::WriteStockLog(user, line);
      items.Unlock();
    } else {
      ++refused;
    }
    items.Close();
  }
  state.counters["items"] = kItems;
  state.counters["ledger_days"] = kLedgerDays;
  state.counters["refused"] = refused;
}

BENCHMARK(BM_ManualStockEntry)->Unit(benchmark::kMillisecond)->Iterations(500);

}  // namespace

int main(int argc, char** argv) {
  std::string keep;
  std::vector<char*> rest = {argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--keep") == 0 && i + 1 < argc) {
      keep = argv[++i];
    } else {
      rest.push_back(argv[i]);
    }
  }
  namespace fs = std::filesystem;
  const fs::path root =
      keep.empty() ? fs::temp_directory_path() / ("qv-stock-bench-" + std::to_string(getpid()))
                   : fs::absolute(keep);
  for (const char* sub : {"C/QV/PRG", "C/QV/DTA", "C/QV/RAZ", "C/QV/LOG"}) {
    fs::create_directories(root / sub);
  }
  fs::copy_file(fs::path(QV_BENCH_PRG_DIR) / "QVMANPU.so", root / "C/QV/PRG/QVMANPU.so",
                fs::copy_options::overwrite_existing);
  setenv("QV_HOME", root.c_str(), 1);
  setenv("QV_TODAY", kToday, 1);
  std::memset(g_root, ' ', sizeof g_root);
  g_root[0] = 'C';
  g_root[1] = ':';
  const fs::path marker = root / "GENERATED";
  if (!fs::exists(marker)) {
    std::cerr << "generating the items and the ledger in " << root << "\n";
    Generate();
    std::FILE* f = std::fopen(marker.c_str(), "w");
    if (f != nullptr) std::fclose(f);
  }
  int count = static_cast<int>(rest.size());
  benchmark::Initialize(&count, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (keep.empty()) fs::remove_all(root);
  return 0;
}
