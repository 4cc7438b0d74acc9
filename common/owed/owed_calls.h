// Calls to programs outside the system that a run owes: the audit line
// (QVMANAU), the stock-movement log line (QVMANPU), the amount handed to the
// payables library (QVMAN18). Such a call must never be made for writes that
// did not land, and never be lost for writes that did.
//
// A call is owed inside the run whose writes it reports: a record in the data
// root's \QV\DTA\QVPEND.DTA (an indexed file, one record per call, its key the
// call's id) is written with the run's writes and commits with them. Once the
// run has committed (rf::OnCommit) the calls are made in the order they were
// owed and their records deleted; a run rolled back leaves neither record nor
// call. Without an open run a call is owed, made and ended at once, so a
// process killed in between still leaves it owed. The calls of one batch to a
// log stand-in that can hold its syncs go to one load of it, and its log is
// synced once after them, before their records are deleted (owed_file.cc).
//
// A call a killed process owed is made at the next start (SettleOwedCalls):
//   * exactly once where the callee can be asked whether it already has the
//     call: the called library exports the entries of common/data_log (the
//     project's own log stand-ins do); the call is handed its id before it is
//     made, and at the start the callee is asked for that id first;
//   * at most once otherwise: the record is marked "being made" (committed)
//     before the call, and a record found so marked at a start is not made
//     again; the start says that the call may be missing instead.
// A call is ended only when it can be known to have been made: a callee that
// can be asked must answer the call with 0, and a library that cannot be
// loaded is not called; either leaves the call owed for the next start.
//
// Only one process makes owed calls of a data root at a time (an exclusive
// lock beside the file, \QV\DTA\QVPEND.lck): a start settling the data root
// and a run making its calls wait for each other, and whoever comes second
// finds the record gone and makes nothing.
//
// A HeldCall is owed from the first run that owes it until its owner makes
// it (the manual stock entry's hand-over when the user leaves): each run may
// change its items, and its owner holds a lock on it (\QV\DTA\QVPEND-<id>.lck)
// while it lives, so a start made meanwhile leaves it alone; when the owner
// dies first, the next start makes it with the items of its last run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/dialog/dialog.h"
#include "platform/loader/loader.h"
#include "platform/sys/exclusive_lock.h"

namespace qv::common {

// An outside call as its caller makes it: the library's system path (loaded,
// called by the entry named after it, unloaded) and its items by reference.
// The items' bytes are taken when the call is owed; what the callee writes
// back into them is never seen by the caller.
struct OutsideCall {
  std::string_view program;
  std::vector<loader::Item> items;
};

// Owes `call` to the open run and makes it once the run has committed;
// returns 0. Without a run: owes it, makes it and ends it at once, and
// returns the callee's return code (or the loader's own).
int CallOnceCommitted(const OutsideCall& call);

class HeldCall {
 public:
  HeldCall() = default;
  // The owner goes: a call still owed is made at the next start.
  ~HeldCall();
  HeldCall(const HeldCall&) = delete;
  HeldCall& operator=(const HeldCall&) = delete;

  // Owes the call with these items in the open run (alone when none is
  // open): the first time a new record, afterwards the same record with the
  // items replaced.
  void Owe(const OutsideCall& call);
  // Outside a run: owes the call with these items, makes it and ends it.
  // Returns the callee's return code (or the loader's own).
  int Make(const OutsideCall& call);
  bool owed() const { return !id_.empty(); }

 private:
  std::string root_;
  std::string id_;
  sys::ExclusiveLock owner_;
};

// At a start: makes every call owed on the data root whose process is gone,
// as the header says. Returns the texts (UTF-8) naming each call that may be
// missing, for the start to show; when a record of the file could not be
// read (a damaged record), the file-failure text of the read follows them,
// since the calls after it were not settled.
std::vector<std::string> SettleOwedCalls(const char* root50);

// A program's start: SettleOwedCalls, then each text shown through the
// dialog's message, the return code kept in `return_code`. False when a
// message call failed (the start then ends as after any forms failure).
bool SettleOwedCallsAndTell(dialog::Dialog& dialog, const char* root50, int* return_code);

}  // namespace qv::common
