// Write-backs of the local indexed files' logs on a thread of the process's
// own, so that the write whose commit fills a log, and the letting go of a
// kept connection, do not wait for the write-back's disk syncs
// (sqlite_store.cc says when one is asked for).
//
// The thread writes a log back through a connection of its own, as far as
// it can without waiting on any reader or writer, and never creates or
// removes a file; a log it cuts it starts again with a commit that leaves
// what the file holds as it was. A close of a file waits for the write-back
// asked for it, so that what a close always did (write back a large log,
// and at the last close the whole log) still happens then. The process
// waits for them all before it forks and when it exits; a child made by
// fork() starts with none.
#pragma once

#include <string>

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
// to read to rebuild the log's index. A writer's request goes before these,
// and one that finds the list full takes the place of one of them.
bool CutLogSoon(const std::string& host_path);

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
