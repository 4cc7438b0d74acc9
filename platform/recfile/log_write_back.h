// Write-backs of the local indexed files' logs on a thread of the process's
// own, so that the write whose commit fills a log, and the letting go of a
// kept connection, do not wait for the write-back's disk syncs
// (sqlite_store.cc says when one is asked for).
//
// The thread writes a log back through a connection of its own, as far as
// it can without waiting on any reader or writer, and never creates or
// removes a file; a log it cuts it starts again with a commit that leaves
// what the file holds as it was. A close that keeps its connection hands
// the file's write-backs over to it (HandOverWriteBacks); a close that ends
// its connection waits for them, so that what a last close always did
// (write back the whole log) still happens then. The process waits for them
// all before it forks and when it exits; a child made by fork() starts with
// none.
#pragma once

#include <memory>
#include <string>

#include "platform/recfile/file_identity.h"

namespace qv::rf {

// Asks for the log of the indexed file at `host_path` to be written back
// soon. True when it is (or already was) asked for; false when it cannot be
// taken (as many files wait as are queued, or the process is ending): the
// caller then writes it back itself.
bool WriteBackSoon(const std::string& host_path);

// The same for a connection let go, and the log is then cut and started
// again with one page if no other connection reads or writes the file at
// that moment (otherwise it is written back as far as it can be and keeps
// its size), so that the next connection to the file has next to nothing
// to read to rebuild the log's index. Writers' requests and closes' handing
// over (below) go before these, and one of them that finds the list full
// takes the place of one of these.
bool CutLogSoon(const std::string& host_path);

// What the write-backs handed over by a closing connection left: the
// identity of the file once the last of them was done.
struct HandedWriteBack {
  bool done = false;   // the last of them is done (or was dropped)
  FileIdentity after;  // none when the file was gone then, or the cut dropped
};

// Hands the write-backs of the file at `host_path` to the thread at the
// close of a connection that is kept, so that the close waits for none of
// them: those already asked for or running, and a cut (as CutLogSoon) when
// `cut`, which goes after the writers' requests and before the let-gos'
// cuts. What it gives is filled in once the last of them is done; a cut
// that gives its place to a writer's request leaves it done with no
// identity. Nothing (nullptr) when there is nothing to hand over (no
// write-back of the file is asked for and no cut is wanted) or the thread
// takes no more: the caller then does without it.
std::shared_ptr<HandedWriteBack> HandOverWriteBacks(const std::string& host_path, bool cut);

// Whether `handed` is filled in (without waiting).
bool HandedWriteBacksDone(const HandedWriteBack& handed);

// Waits until `handed` is filled in and gives the file's identity then.
FileIdentity AwaitHandedWriteBacks(const HandedWriteBack& handed);

// Waits until no write-back of `host_path` is asked for or running.
void AwaitWriteBack(const std::string& host_path);

// Waits until no write-back is asked for or running.
void AwaitWriteBacks();

// Puts the thread's fork and exit handlers in place, once (the first
// write-back asked for does so too). A handler put in place after them runs
// before them at a fork: one that ends connections, whose closes wait for
// their files' write-backs, must come after these, since before a fork the
// thread finishes what is asked and then takes no more until the fork is
// made.
void InstallWriteBackHandlers();

}  // namespace qv::rf
