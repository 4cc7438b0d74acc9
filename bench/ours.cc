/*
 * Runs a workload through the record-file handler and turns each timed phase into a PhaseResult.
 * RunOurs writes the file under one output open, reopens it for update, and passes the same
 * RecordFile and its record area through helpers for keyed reads, full passes and per-step
 * operations. Phase order matters: the reads need the written records, and the run phases need the
 * file the delete phase emptied. A failed operation is counted in its phase and the sequence goes
 * on; a failed open ends it.
 */
#include "bench/ours.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>

#include "platform/recfile/recfile.h"
#include "platform/recfile/run.h"

namespace qv::bench {
namespace {

using qv::rf::Status;

// Times one phase and keeps the first failure of it.
class PhaseClock {
 public:
  // Timing starts here, so whatever a caller does before Stop counts in the phase.
  explicit PhaseClock(const char* name) : start_(std::chrono::steady_clock::now()) {
    result_.name = name;
  }
  void Fail(std::uint64_t step, const std::string& what) {
    // Every failure raises the count, but only the one that finds it at zero leaves its text.
    if (result_.errors++ == 0) result_.first_error = "step " + std::to_string(step) + " " + what;
  }
  void Check(std::uint64_t step, Status s) {
    if (!s.ok()) Fail(step, "status " + s.text());
  }
  PhaseResult Stop(std::uint64_t operations) {
    // The time is taken first, so filling in the result is not measured.
    const auto elapsed = std::chrono::steady_clock::now() - start_;
    result_.operations = operations;
    result_.nanoseconds = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count());
    return result_;
  }

 private:
  std::chrono::steady_clock::time_point start_;
  PhaseResult result_;
};

bool Same(const char* record, int offset, const std::string& expected) {
  return std::memcmp(record + offset, expected.data(), expected.size()) == 0;
}

// Random reads by one key; each read must bring the record of that step
// (for the description, a record with that description).
PhaseResult ReadRandom(const Workload& w, rf::RecordFile& f, const char* name, int key) {
  PhaseClock clock(name);
  f.set_key_of_reference(key);
  for (std::uint32_t step = 0; step < w.count(); ++step) {
    // The order array turns the step into a record index, so reads jump about the file while
    // errors still name the step.
    const std::uint32_t j = w.order[step];
    bool right = false;
    Status s;
    if (key == 0) {
      std::memcpy(f.record() + kPlateOffset, w.plates[j].data(), kPlateLength);
      s = f.ReadKey();
      // The field compared is not the one just placed as the key, so a match shows that the read
      // brought the record.
      right = Same(f.record(), kFleetOffset, w.fleets[j]);
    } else if (key == 1) {
      std::memcpy(f.record() + kFleetOffset, w.fleets[j].data(), kFleetLength);
      s = f.ReadKey();
      right = Same(f.record(), kPlateOffset, w.plates[j]);
    } else {
      std::memcpy(f.record() + kDescriptionOffset, w.descriptions[j].data(), kDescriptionLength);
      s = f.ReadKey();
      // Several records may share a description, so the plate and fleet that come back are not
      // fixed.
      right = Same(f.record(), kDescriptionOffset, w.descriptions[j]);
    }
    clock.Check(step + 1, s);
    // Checked only after a good status, so a step adds at most one failure.
    if (s.ok() && !right) clock.Fail(step + 1, "wrong record");
  }
  return clock.Stop(w.count());
}

// A pass from the lowest key to the end; it must meet every record once.
PhaseResult ReadThrough(const Workload& w, rf::RecordFile& f, const char* name, int key,
                        int offset, int length) {
  PhaseClock clock(name);
  f.set_key_of_reference(key);
  // Zero bytes make the lowest key, so the start lands on the first record in this key's order.
  std::memset(f.record() + offset, 0, static_cast<std::size_t>(length));
  clock.Check(0, f.Start(rf::Relation::kNotLess));
  std::uint64_t records = 0;
  for (;;) {
    const Status s = f.ReadNext();
    // The end is the normal way out and is tested first, so it is not counted as a failure.
    if (s.at_end()) break;
    if (!s.ok()) {
      // Another bad status ends the pass, as retrying might never finish. If it comes after 10 of
      // 100 records, step 11 is reported and the short count below adds a second error.
      clock.Check(records + 1, s);
      break;
    }
    ++records;
  }
  if (records != w.count()) clock.Fail(records, "pass met " + std::to_string(records) + " records");
  return clock.Stop(records);
}

// One operation per step of the workload (a write, a rewrite, a delete);
// with `in_runs`, kRunLength of them a run (rf::Run), each run's commit
// timed with it.
template <typename StepFn>
PhaseResult Steps(const Workload& w, const char* name, bool in_runs, StepFn step) {
  PhaseClock clock(name);
  // Without runs the whole workload is one batch. With a run length of 4, 10 steps would go as
  // 0-3, 4-7 and 8-9, the minimum below cutting the last.
  const std::uint32_t per = in_runs ? kRunLength : w.count();
  for (std::uint32_t first = 0; first < w.count(); first += per) {
    // Scoped to one batch, so each run is gone before the next is made.
    std::optional<rf::Run> run;
    if (in_runs) run.emplace();
    const std::uint32_t end = std::min<std::uint32_t>(w.count(), first + per);
    for (std::uint32_t i = first; i < end; ++i) clock.Check(i + 1, step(i));
    // The commit comes even after failed steps. Its failure is reported under the batch's last
    // step, since end equals that step's number counted from 1.
    if (run) clock.Check(end, run->Commit());
  }
  return clock.Stop(w.count());
}

}  // namespace

rf::FileDescriptor VehicleShape() {
  rf::FileDescriptor d;
  d.select_name = "VEICULOS";
  d.organization = rf::Organization::kIndexed;
  d.record_length = kRecordLength;
  // The position in this list is the key number ReadRandom and ReadThrough are given: 0 plate, 1
  // fleet, 2 description.
  d.keys = {rf::Key({{kPlateOffset, kPlateLength}}), rf::Key({{kFleetOffset, kFleetLength}}),
            rf::Key({{kDescriptionOffset, kDescriptionLength}}, true)};
  return d;
}

// Results are appended, so when the second open fails the write phase is already in the list.
bool RunOurs(const Workload& w, const std::string& data_path, std::vector<PhaseResult>* results,
             std::string* why) {
  rf::RecordFile f(VehicleShape());
  f.set_path(data_path);

  // Both sides create the file with open output and do the rest in one
  // open for update, outside the timed phases.
  Status s = f.Open(rf::OpenMode::kOutput);
  if (!s.ok()) {
    *why = "open output: status " + s.text();
    return false;
  }
  const auto write = [&](std::uint32_t i) {
    FillRecord(w, i, false, f.record());
    return f.Write();
  };
  const auto rewrite = [&](std::uint32_t step) {
    FillRecord(w, w.order[step], true, f.record());
    return f.Rewrite();
  };
  const auto erase = [&](std::uint32_t step) {
    // Only the prime key is set; the rest of the area keeps what earlier steps left.
    std::memcpy(f.record() + kPlateOffset, w.plates[w.order[step]].data(), kPlateLength);
    return f.Delete();
  };
  results->push_back(Steps(w, "write", false, write));
  f.Close();

  s = f.Open(rf::OpenMode::kUpdate, rf::LockMode::kManual);
  if (!s.ok()) {
    *why = "open for update: status " + s.text();
    return false;
  }
  results->push_back(ReadRandom(w, f, "read-prime", 0));
  results->push_back(ReadRandom(w, f, "read-alt1", 1));
  results->push_back(ReadRandom(w, f, "read-alt2", 2));
  results->push_back(ReadThrough(w, f, "next-prime", 0, kPlateOffset, kPlateLength));
  results->push_back(ReadThrough(w, f, "next-alt1", 1, kFleetOffset, kFleetLength));
  results->push_back(ReadThrough(w, f, "next-alt2", 2, kDescriptionOffset, kDescriptionLength));
  results->push_back(Steps(w, "rewrite", false, rewrite));
  results->push_back(Steps(w, "delete", false, erase));
  // With the records deleted, the same unique plates and fleets can be written again.
  results->push_back(Steps(w, "write-run", true, write));
  results->push_back(Steps(w, "rewrite-run", true, rewrite));
  results->push_back(Steps(w, "delete-run", true, erase));
  f.Close();
  return true;
}

}  // namespace qv::bench
