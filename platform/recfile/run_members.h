// Inside the record-file handler: the stores that take part in the run of
// the process (run.h), and the journal that makes a run over several local
// files all or nothing.
//
// A store joins the run at its first write in it (JoinRun) and the run owns
// the part from then on. At the commit the run asks every part to Prepare
// (the last writes of its own transaction, among them the run's id), writes
// the journal of the local parts when there is more than one, commits each
// part, writes the relative files' slots, removes the journal, and then
// calls each part's End. A rolled-back run calls Rollback and End.
//
// The journal holds the run's id and, per file, the operations the run made
// on it in their order, with its length and a checksum over the whole. Each
// process writes its journals over one file of its own in the workstation's
// journal folder (C:\QV\JNL), locked with an open-file lock for the
// process's life, and wipes the journal once every file holds the run. Any
// process that opens a file or begins a run first takes up the journal files
// whose owner is gone (ReplayOrphanedRuns): a complete journal is replayed,
// each indexed file whose stored run id is not the journal's getting the
// operations again in one transaction, each relative file its slots; then the
// file is removed, as is one that holds no complete journal (its owner was
// killed while writing it, before any file committed). Replaying twice
// changes nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/recfile/recfile.h"

namespace qv::rf::runs {

// One operation of a run on one file, as the journal keeps it.
struct Operation {
  enum Kind : char {
    kInsert = 'I',   // indexed: the record written
    kUpdate = 'U',   // indexed: the record rewritten (by its prime key)
    kErase = 'E',    // indexed: the prime key deleted
    kSlot = 'W',     // relative: the slot's bytes (record and CR LF, or zeros)
  };
  Kind kind = kInsert;
  std::uint32_t slot = 0;  // relative: the record number
  std::string bytes;
};

// What the journal holds of one file.
struct FileEntry {
  enum Kind : char { kIndexed = 'X', kRelative = 'R' };
  Kind kind = kIndexed;
  std::string host_path;
  std::vector<Operation> ops;
};

class Member {
 public:
  virtual ~Member() = default;
  // The part's last step before the journal: stores the run's id in its
  // transaction where it has one, and says whether its transaction still
  // stands.
  virtual Status Prepare(const std::string& run_id) = 0;
  // The part's journal entry; nullptr for a part whose own commit is atomic
  // by itself and that replay cannot ask (the server's transaction).
  virtual const FileEntry* Entry() const = 0;
  virtual Status Commit() = 0;
  virtual void Rollback() = 0;
  // After the commit or the rollback, whichever it was.
  virtual void End() {}
};

// The part joined under `key` ("sqlite:" / "relative:" + the host path,
// "server:" + the connection), or nullptr; always nullptr outside a run.
Member* FindMember(const std::string& key);
// Hands a part to the open run (a run must be open).
Member* JoinRun(const std::string& key, std::unique_ptr<Member> part);
// Calls `at_end` when the run ends (committed or rolled back), after every
// part's End; at once when no run is open. For the record locks that the run
// holds to its end.
void AtRunEnd(std::function<void()> at_end);

// Replays the journals of runs whose owner is gone (see the top). Cheap when
// there are none: one stat of the journal folder.
void ReplayOrphanedRuns();

// The journal folder's host path.
std::string JournalFolder();

// For tests that stop a commit half way: called at each step of a commit with
// the number of parts committed so far (0 once the journal is written).
void SetCommitStepHook(void (*hook)(int committed));

// The replay of one file's operations, by the store that knows the file's
// kind: "00" when the file holds the run (replayed now or committed before).
Status ReplayIndexed(const FileEntry& entry, const std::string& run_id);
Status WriteSlots(const FileEntry& entry);

}  // namespace qv::rf::runs
