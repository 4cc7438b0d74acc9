// payables_bench [benchmark options]
//
// The payables programs on title files of 10,000 and 100,000 titles, each
// step run whole through the loader from a dialog script, as a user's
// step reaches them: the entry reserving a new number and releasing it;
// reading a title with its texts, altering it and storing it again; the
// settlement searching one title by number and settling it; and a payment
// run of one due date (twenty titles on every date, so that a run by date
// reads the same key range whatever the file holds); and a payment run with
// the link as its only field, which reads the whole file and selects the
// titles of one link in fifty, none of them marked (so every run selects
// the same); and the settlement's browse on an amount no title has, which
// reads the whole file. The goals: every step under 100 ms on 100,000
// titles but the run by link and the browse, the payment run of one date
// within 20% between the two files. Not a test: run by hand or through the
// `bench_payables` target. Generating the files takes a while (committed
// writes).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/records/payable_title_record.h"
#include "platform/loader/loader.h"
#include "platform/sys/dates.h"
#include "platform/sys/paths.h"
#include "tests/support/temp_workstation.h"
#include "tests/support/test_records.h"

namespace {

namespace rec = qv::records;
constexpr int kPerDate = 20;

std::string Date(int day) {
  return qv::sys::DateOfDay(qv::sys::DayNumber("20240401") + day);
}

std::string Title(int n) {
  std::string r(rec::kPayableTitleLength, '0');
  char number[7];
  std::snprintf(number, sizeof number, "%06d", n);
  rec::NewTitleImage(r.data(), number);
  r.replace(rec::title::kSupplier.offset, 6, "000001");
  r.replace(rec::title::kIssueDate.offset, 8, "20240301");
  r.replace(rec::title::kDueDate.offset, 8, Date((n - 1) / kPerDate));
  r.replace(rec::title::kAmount.offset, 11, "00000010000");
  char link[5];
  std::snprintf(link, sizeof link, "%04d", 1 + n % 50);
  r.replace(rec::title::kLink.offset, 4, link);
  return r;
}

// One workstation per file size, kept for every benchmark of that size.
class Workstation {
 public:
  explicit Workstation(int titles) : ws_("payables-bench") {
    ws_.FixClock("20240315", "103000");
    ws_.Write("C/QV/PRG/QVMAN.INI", "C:\r\n");
    for (const char* name : {"QVMAP01.so", "QVMAP01.qvf", "QVMAP04.so", "QVMAP04.qvf",
                             "QVMAP04A.so", "QVMANAU.so"}) {
      ws_.Install(name);
    }
    std::vector<std::string> records;
    for (int n = 1; n <= titles; ++n) records.push_back(Title(n));
    qv::testing::PutRecords(rec::PayableTitleDescriptor(), "C:\\QV\\DTA\\QVMAN15.DTA", records);
  }
  // The marking program's marks from `marks` (empty: none), or, with no
  // marks at all, every record marked.
  void Marks(const char* marks) {
    if (marks == nullptr) return ws_.Set("QV_QVMAP04A_MARKS", "");
    ws_.Set("QV_QVMAP04A_MARKS", ws_.Write("C/QV/TMP/MARKS.TXT", marks).string());
  }
  int Run(const char* program, const std::string& script) {
    // The workstation made last is the current one; a run of another one
    // makes its own tree current first.
    ws_.Set("QV_HOME", ws_.root().string());
    qv::sys::ResetPathSettings();
    ws_.UseScript(script);
    char user[10] = {'B', 'E', 'N', 'C', 'H', ' ', ' ', ' ', ' ', ' '};
    return qv::loader::CallProgram(std::string("C:\\QV\\PRG\\") + program, {{user, 10}});
  }

 private:
  qv::testing::TempWorkstation ws_;
};

// The workstations of the run. main removes them before the process's
// statics go: removing a tree still uses the forms run-time and the
// record-file handler.
std::map<int, std::unique_ptr<Workstation>>& Workstations() {
  static std::map<int, std::unique_ptr<Workstation>> all;
  return all;
}

Workstation& For(int titles) {
  auto& w = Workstations()[titles];
  if (!w) w = std::make_unique<Workstation>(titles);
  return *w;
}

std::string DayMonthYear(const std::string& ymd) {
  return ymd.substr(6, 2) + ymd.substr(4, 2) + ymd.substr(0, 4);
}

void BM_EntryReserveAndRelease(benchmark::State& state) {
  Workstation& w = For(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    w.Run("QVMAP01", "expect ROTINA0\n  action A\nexpect ROTINA1\n  action F\n"
                     "expect ROTINA0\n  action Z\n");
  }
}

void BM_EntryReadAlterStore(benchmark::State& state) {
  const int titles = static_cast<int>(state.range(0));
  Workstation& w = For(titles);
  int n = 0;
  for (auto _ : state) {
    char number[7];
    std::snprintf(number, sizeof number, "%06d", 1 + (n++ * 7919) % titles);
    w.Run("QVMAP01", std::string("expect ROTINA0\n  set TITULO.NUMERO ") + number +
                         "\n  action 1\nexpect ROTINA4\n  set TITULO.VALOR 100,00\n  action X\n"
                         "expect FINAL2\n  action C\nexpect ROTINA0\n  action Z\n");
  }
}

void BM_SettleOneByNumber(benchmark::State& state) {
  const int titles = static_cast<int>(state.range(0));
  Workstation& w = For(titles);
  int n = 0;
  for (auto _ : state) {
    char number[7];
    std::snprintf(number, sizeof number, "%06d", titles - (n++ % titles));
    w.Run("QVMAP04", std::string("expect ROTINA\n  set F_NUMERO ") + number +
                         "\n  action B\nexpect MOSTRA-TITULO\n  action P\n"
                         "expect ROTINA\n  action Z\n");
  }
}

void BM_PaymentRunOfOneDueDate(benchmark::State& state) {
  const int titles = static_cast<int>(state.range(0));
  Workstation& w = For(titles);
  int day = 0;
  for (auto _ : state) {
    // A date whose twenty titles are still unpaid: each run pays its own.
    const std::string due = DayMonthYear(Date(day++ % (titles / kPerDate)));
    w.Run("QVMAP04", "expect ROTINA\n  set F_VENCIMENTO " + due +
                         "\n  action L\nexpect ROTINA\n  action Z\n");
  }
}

void BM_PaymentRunByLinkOnly(benchmark::State& state) {
  Workstation& w = For(static_cast<int>(state.range(0)));
  w.Marks("");
  for (auto _ : state) {
    w.Run("QVMAP04", "expect ROTINA\n  set F_VINCULO 0007\n  action L\nexpect ROTINA\n  action Z\n");
  }
  w.Marks(nullptr);
}

// The settlement's browse on an amount alone that no title has: the whole
// file read to its end, nothing shown.
void BM_BrowseByAnAmountNoTitleHas(benchmark::State& state) {
  Workstation& w = For(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    w.Run("QVMAP04", "expect ROTINA\n  set F_VALOR 999,99\n  action B\nexpect ROTINA\n  action Z\n");
  }
}

BENCHMARK(BM_EntryReserveAndRelease)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EntryReadAlterStore)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SettleOneByNumber)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaymentRunOfOneDueDate)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaymentRunByLinkOnly)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BrowseByAnAmountNoTitleHas)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Workstations().clear();
  return 0;
}
