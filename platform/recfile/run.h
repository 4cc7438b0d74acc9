// Runs: the writes of one user action (a posting, a reversal, a stock entry,
// an invoice import, a register's store) made visible all together or not at
// all.
//
// A program opens a run before the first write of the action and commits it
// after the last:
//
//   rf::Run run;                   // begins the run
//   ... writes, rewrites, deletes of any indexed and relative files ...
//   if (!run.Commit().ok()) { ... say why; nothing of the run is on file ... }
//   // leaving the scope without a commit rolls every file back
//
// Between the begin and the commit:
//   * every write, rewrite and delete of every indexed and relative file of
//     the process becomes visible to other processes, and to a restart after
//     a crash, together at the commit, or not at all; a process killed at any
//     point of the run or of its commit leaves each file as before the run or
//     as after it, and all files the same way;
//   * reads in the process see the run's own writes; other processes see
//     every file as it stood before the run until the commit, and each file
//     either before or after the run while it commits;
//   * record locks taken during the run are held to its end, whatever the
//     program's unlocks and closes say; a close inside the run keeps the
//     file's writes in the run;
//   * line-sequential files are not part of a run (a listing, an export or a
//     log is written as ever); nor is an open for output, which re-creates
//     its file at once (refused with 9/065 for a local indexed file the run
//     has written).
// A run that ends without its commit (a refusal found late, a failed form
// call, an error status) rolls back every write made in it. A run never spans
// a form call that waits for the user: the checks and the questions come
// first, then the run.
//
// Runs do not nest: a Run made while another is open joins it (the inner
// Commit does nothing, the inner Abort aborts the whole run, and the outer
// Commit then answers "30": nothing of the run is on file); the outermost
// one commits.
//
// How (docs/recfile.md, "Runs"):
//   * local indexed files: the first write of a run on a file opens a
//     transaction on its connection, which every open of the file in the
//     process then uses, and which stays with the run when the program
//     closes the file. A file that another process is writing is waited for
//     briefly (at most 2 seconds), then the write fails with 9/065 and the
//     program rolls the run back. At the commit, a run over two files or more
//     writes one journal of its operations (C:\QV\JNL), commits each file,
//     and wipes the journal; a process that opens a file or begins a run
//     first replays every journal whose owner is gone;
//   * relative files: a run's writes are held in the process by slot (its
//     reads see them) and written at the commit;
//   * server files: a run is one transaction on the process's connection.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/recfile/status.h"

namespace qv::rf {

// Opens the run of this process ("00"); inside a run, joins it.
Status BeginRun();
// Commits the run opened by the outermost BeginRun: "00" when every write of
// the run is on file (or, should a file fail at its own commit after another
// committed, in the journal that the next open replays); otherwise the
// failure's status, with every write of the run rolled back. Inside a joined
// run it only leaves it ("00").
Status CommitRun();
// Rolls back every write of the run (of the whole run, when called inside a
// joined one) and ends it.
void AbortRun();
// Whether a run is open in this process.
bool InRun();
// Calls `after` once the run has committed, in the order given (at once when
// no run is open); a run rolled back drops it uncalled. For the calls to
// programs outside the system that a run owes (an audit line, a stock-log
// line, a hand-over), which must never happen for writes that did not land.
void OnCommit(std::function<void()> after);

// A run for one scope: begins at construction; rolled back at destruction
// unless committed.
class Run {
 public:
  Run();
  ~Run();
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  Status Commit();
  void Abort();
  bool open() const { return open_; }

 private:
  bool open_ = false;
  std::uint64_t serial_ = 0;  // which run of the process this one is, or joined
};

}  // namespace qv::rf
