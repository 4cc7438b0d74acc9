// payables_listings_bench [benchmark options]
//
// The five payables listings on a title file of 100,000 titles, each run
// as QVMAP06 runs it (files opened for input, titles positioned, the
// listing written to the spool; the hand-off to the print program left
// out), against one sequential read of what it reads: the titles once, and
// for the listing by cost centre the titles once per cost centre taking
// postings (three here); the titles on the key each listing reads them by
// besides. The goal: every listing within 3x of its read.
// Not a test: run by hand or through the `bench_payables_listings` target.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/print_spool/print_spool.h"
#include "common/records/payable_title_record.h"
#include "common/records/person_record.h"
#include "common/records/selected_code_record.h"
#include "common/records/text_register_records.h"
#include "finance/payables_listings/listings.h"
#include "tests/support/temp_workstation.h"
#include "tests/support/test_records.h"

namespace {

namespace rec = qv::records;
namespace rf = qv::rf;
constexpr int kTitles = 100000;
constexpr int kCentres = 3;

std::string Title(int n) {
  std::string r(rec::kPayableTitleLength, '0');
  char number[7];
  std::snprintf(number, sizeof number, "%06d", n);
  rec::NewTitleImage(r.data(), number);
  char supplier[7];
  std::snprintf(supplier, sizeof supplier, "%06d", 1 + n % 50);
  r.replace(rec::title::kSupplier.offset, 6, supplier);
  r.replace(rec::title::kIssueDate.offset, 8, "20240301");
  r.replace(rec::title::kDueDate.offset, 8, n % 2 ? "20240401" : "20240402");
  r.replace(rec::title::kAmount.offset, 11, "00000010000");
  char centre[11];
  std::snprintf(centre, sizeof centre, "%010d", 100 * (1 + n % kCentres));
  r.replace(rec::title::kCostCentre1.offset, 10, centre);
  r.replace(rec::title::kCostCentre1Amount.offset, 11, "00000010000");
  r[rec::title::kSelection.offset] = '0';
  return r;
}

class Workstation {
 public:
  Workstation() : ws_("payables-listings-bench") {
    std::vector<std::string> titles;
    for (int n = 1; n <= kTitles; ++n) titles.push_back(Title(n));
    qv::testing::PutRecords(rec::PayableTitleDescriptor(), "C:\\QV\\DTA\\QVMAN15.DTA", titles);
    std::vector<std::string> centres;
    for (int c = 1; c <= kCentres; ++c) {
      std::string r(rec::kCostCentreLength, ' ');
      char code[11];
      std::snprintf(code, sizeof code, "%010d", 100 * c);
      r.replace(0, 10, code);
      r.replace(10, 6, "CENTRO");
      centres.push_back(r);
    }
    qv::testing::PutRecords(rec::CostCentreDescriptor(), "C:\\QV\\DTA\\QVMAN14.DTA", centres);
  }

 private:
  qv::testing::TempWorkstation ws_;
};

// The run's workstation, made at its first use. main removes it before the
// process's statics go: removing a tree still uses the forms run-time and
// the record-file handler.
std::unique_ptr<Workstation>& TheWorkstation() {
  static std::unique_ptr<Workstation> w;
  return w;
}

Workstation& Ws() {
  std::unique_ptr<Workstation>& w = TheWorkstation();
  if (!w) w = std::make_unique<Workstation>();
  return *w;
}

struct Files {
  Files()
      : titles(rec::PayableTitleDescriptor()), persons(rec::PersonFileDescriptor()),
        histories(rec::HistoryTextDescriptor()), links(rec::LinkTextDescriptor()),
        centres(rec::CostCentreDescriptor()), work(rec::SelectedCodeDescriptor()) {
    titles.set_path("C:\\QV\\DTA\\QVMAN15.DTA");
    persons.set_path("C:\\QV\\DTA\\QVMAN12.DTA");
    histories.set_path("C:\\QV\\DTA\\QVMAN13.DTA");
    links.set_path("C:\\QV\\DTA\\QVMAN18.DTA");
    centres.set_path("C:\\QV\\DTA\\QVMAN14.DTA");
    work.set_path(rec::kSelectedCodePath);
    work.Open(rf::OpenMode::kOutput);
    work.Close();
    for (rf::RecordFile* f : {&titles, &persons, &histories, &links, &centres, &work})
      f->Open(rf::OpenMode::kInput);
  }
  ~Files() {
    for (rf::RecordFile* f : {&titles, &persons, &histories, &links, &centres, &work}) f->CloseUnreported();
  }
  rf::RecordFile titles, persons, histories, links, centres, work;
};

void SequentialRead(benchmark::State& state) {
  Ws();
  const int passes = static_cast<int>(state.range(0));
  for (auto _ : state) {
    Files f;
    for (int p = 0; p < passes; ++p) {
      std::memset(f.titles.record(), '0', 6);
      f.titles.Start(rf::Relation::kNotLess);
      int n = 0;
      while (f.titles.ReadNext().ok()) ++n;
      benchmark::DoNotOptimize(n);
    }
  }
}
BENCHMARK(SequentialRead)->Arg(1)->Arg(kCentres)->Unit(benchmark::kMillisecond);

// One pass over the titles on the key a listing reads them by when it is not
// the number: the supplier's (the listing by supplier) and the due date's
// (the forecast).
void SequentialReadOnKey(benchmark::State& state) {
  Ws();
  const int key = static_cast<int>(state.range(0));
  for (auto _ : state) {
    Files f;
    std::memset(f.titles.record(), 0, f.titles.record_length());
    f.titles.set_key_of_reference(key);
    f.titles.Start(rf::Relation::kNotLess);
    int n = 0;
    while (f.titles.ReadNext().ok()) ++n;
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(SequentialReadOnKey)
    ->Arg(rec::title::kKeySupplier)
    ->Arg(rec::title::kKeyDueDate)
    ->Unit(benchmark::kMillisecond);

void Listing(benchmark::State& state) {
  Ws();
  const char kind = static_cast<char>('0' + state.range(0));
  for (auto _ : state) {
    Files f;
    qvmap06::ListingRun run{{&f.titles, &f.persons, &f.histories, &f.links, &f.centres, &f.work}, {}, {}};
    qvmap06::ReportOptions& o = run.options;
    o.kind = kind;
    o.order = qvmap06::AdjustedOrder(kind, '1');
    o.include_credits = o.include_debits = o.include_paid = '1';
    o.include_flagged = o.include_unflagged = o.include_open = '1';
    o.use_title_amount = true;
    o.export_file = std::string(80, ' ');
    o.report_title = std::string(80, ' ');
    std::memcpy(run.report_date, "15032024", 8);
    qv::common::PrintSpool spool;
    spool.Open();
    if (kind == '4' || qvmap06::PositionTitles(run, f.titles)) {
      switch (kind) {
        case '1': qvmap06::ListingByPosting(run, spool); break;
        case '2': qvmap06::DetailedListing(run, spool); break;
        case '3': qvmap06::SupplierListing(run, spool); break;
        case '4': qvmap06::CostCentreListing(run, spool); break;
        default: qvmap06::ForecastListing(run, spool); break;
      }
    }
  }
}
BENCHMARK(Listing)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  TheWorkstation().reset();
  return 0;
}
