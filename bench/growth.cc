/*
 * Produces three sets of figures about the record file handler: how its speed changes with file
 * size, how much memory many open files take, and what a close costs after many rewrites. Each
 * function builds its own workload, works in files under the given folder and prints to the
 * stream, so they share no state and can run in any order. The growth series leaves the work to
 * RunOurs and only tabulates its rates, while the other two drive RecordFile directly. A failure
 * that is detected ends the function with false and a reason in why.
 */
#include "bench/growth.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "bench/ours.h"
#include "bench/report.h"
#include "bench/workload.h"
#include "platform/recfile/recfile.h"
#include "platform/recfile/run.h"

namespace qv::bench {

// Collects one result list per record count and prints only when all three are in, because every
// ratio needs the middle run. The table relies on runs[1] being the 100,000-record run and on each
// list following the order of kPhases.
bool RunGrowth(std::ostream& out, const std::string& folder, std::string* why) {
  const std::uint32_t counts[] = {10'000, 100'000, 1'000'000};
  std::vector<std::vector<PhaseResult>> runs;
  for (std::uint32_t count : counts) {
    out << "growth: " << count << " records, running..." << std::endl;
    const Workload w = MakeWorkload(count);
    std::vector<PhaseResult> results;
    const std::string path = folder + "/GROWTH" + std::to_string(count) + ".DTA";
    if (!RunOurs(w, path, &results, why)) return false;
    // Removed before the next size starts, so the files do not pile up on the disk.
    std::remove(path.c_str());
    runs.push_back(std::move(results));
  }
  out << "\ngrowth of ours (ops/s, and the ratio to the 100 000-record rate)\n";
  char line[256];
  std::snprintf(line, sizeof line, "%-32s%14s%8s%14s%14s%8s\n", "operation", "10 000", "ratio",
                "100 000", "1 000 000", "ratio");
  out << line;
  for (std::size_t i = 0; i < kPhases.size(); ++i) {
    // If the base is 80,000 ops/s and the small file reaches 100,000, the first ratio prints as
    // 1.25.
    const double base = runs[1][i].rate();
    std::snprintf(line, sizeof line, "%-32s%14s%8.2f%14s%14s%8.2f\n", kPhases[i].label,
                  GroupedRate(runs[0][i].rate()).c_str(), runs[0][i].rate() / base,
                  GroupedRate(base).c_str(), GroupedRate(runs[2][i].rate()).c_str(),
                  runs[2][i].rate() / base);
    out << line;
  }
  return true;
}

bool RunMemory(std::ostream& out, const std::string& folder, int records, std::string* why) {
  constexpr int kFiles = 12;
  const Workload w = MakeWorkload(static_cast<std::uint32_t>(records));
  rf::FileDescriptor d = VehicleShape();
  d.select_name = "MEMORIA";
  std::vector<std::unique_ptr<rf::RecordFile>> files;
  for (int n = 0; n < kFiles; ++n) {
    auto f = std::make_unique<rf::RecordFile>(d);
    f->set_path(folder + "/MEM" + std::to_string(n) + ".DTA");
    if (!f->Open(rf::OpenMode::kUpdate).ok()) {
      *why = "memory: open: status " + f->status().text();
      return false;
    }
    files.push_back(std::move(f));
  }
  // Every file is written, then each is passed through and read at random
  // while all twelve stay open.
  for (auto& f : files) {
    for (std::uint32_t i = 0; i < w.count(); ++i) {
      // Fills the file's own record area in place, which is what Write then stores.
      FillRecord(w, i, false, f->record());
      f->Write();
    }
  }
  std::uint64_t read = 0;
  for (auto& f : files) {
    f->set_key_of_reference(0);
    std::memset(f->record(), 0, kPlateLength);
    f->Start(rf::Relation::kNotLess);
    while (f->ReadNext().ok()) ++read;
    f->set_key_of_reference(1);
    for (std::uint32_t step = 0; step < w.count(); ++step) {
      // Key 1 is the fleet number, placed at its offset in the record area before each ReadKey.
      // Going through w.order gives the random access. If every read succeeds, the total is 24
      // times the record count: two reads per record in each of twelve files.
      std::memcpy(f->record() + kFleetOffset, w.fleets[w.order[step]].data(), kFleetLength);
      if (f->ReadKey().ok()) ++read;
    }
  }
  // The peak covers the whole life of the process, so work done before this function counts too.
  // Linux reports it in kilobytes, hence the division by 1024.
  struct rusage usage {};
  ::getrusage(RUSAGE_SELF, &usage);
  out << "memory: " << kFiles << " files of " << records << " records open, " << read
      << " records read; peak resident size " << usage.ru_maxrss / 1024 << " MB\n";
  for (auto& f : files) f->Close();
  return true;
}

bool RunCloses(std::ostream& out, const std::string& folder, std::uint32_t records,
               std::string* why) {
  using Clock = std::chrono::steady_clock;
  const auto ms = [](Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
  };
  const Workload w = MakeWorkload(records);
  rf::RecordFile f(VehicleShape());
  f.set_path(folder + "/CLOSES.DTA");
  if (!f.Open(rf::OpenMode::kOutput).ok()) {
    *why = "close: open output: status " + f.status().text();
    return false;
  }
  {
    // The load is grouped in one run and committed before the file is closed; the block ends the
    // run's life before that close.
    rf::Run run;
    for (std::uint32_t i = 0; i < w.count(); ++i) {
      FillRecord(w, i, false, f.record());
      f.Write();
    }
    run.Commit();
  }
  f.Close();
  out << "\nclose of a file of " << records
      << " records after rewrites at random in one open (ms)\n";
  char line[256];
  std::snprintf(line, sizeof line, "%-10s%8s%12s%14s%12s\n", "rewrites", "pause", "close",
                "next open", "rewrite");
  out << line;
  // Carries on across all six cases instead of restarting, so each case rewrites the records that
  // come next in the random order.
  std::uint32_t step = 0;
  for (const int rewrites : {300, 2'000, 20'000}) {
    for (const int pause_ms : {0, 1'000}) {
      // Each timing starts on a file whose earlier log has had time to go.
      std::this_thread::sleep_for(std::chrono::seconds(1));
      if (!f.Open(rf::OpenMode::kUpdate, rf::LockMode::kManual).ok()) {
        *why = "close: open for update: status " + f.status().text();
        return false;
      }
      for (int i = 0; i < rewrites; ++i, ++step) {
        // The flag flips after every full pass over the records: with 1,000 records, steps 0 to
        // 999 pass true and steps 1,000 to 1,999 pass false. The first pass thus differs from the
        // load, which passed false.
        FillRecord(w, w.order[step % w.count()], step / w.count() % 2 == 0, f.record());
        f.Rewrite();
      }
      const Clock::time_point t0 = Clock::now();
      f.Close();
      const Clock::time_point t1 = Clock::now();
      std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms));
      // The pause falls between t1 and t2, so it enters none of the three timings: close is t0 to
      // t1, next open t2 to t3, first rewrite t3 to t4.
      const Clock::time_point t2 = Clock::now();
      f.Open(rf::OpenMode::kUpdate, rf::LockMode::kManual);
      const Clock::time_point t3 = Clock::now();
      FillRecord(w, w.order[0], false, f.record());
      const bool rewritten = f.Rewrite().ok();
      const Clock::time_point t4 = Clock::now();
      f.Close();
      if (!rewritten) {
        *why = "close: rewrite after the reopen: status " + f.status().text();
        return false;
      }
      std::snprintf(line, sizeof line, "%-10d%8d%12.2f%14.2f%12.2f\n", rewrites, pause_ms,
                    ms(t0, t1), ms(t2, t3), ms(t3, t4));
      out << line;
    }
  }
  return true;
}

}  // namespace qv::bench
