// A log file under the data root that several workstations append lines to
// (the audit log, the stock-movement log, the payables record): the data root
// read from QVMAN.INI, the log's folder made when missing, and the line
// written with one write to a descriptor opened for appending, so that lines
// from several processes never interleave; with `sync` the data is on disk
// before the call returns. A symbolic link at the log's path (or at its
// companion's, below) is never written through: the line is not written (1),
// and the file the link names stays as it is.
//
// Such a log can be asked afterwards whether a call reached it. A caller that
// must make a call exactly once, even across a crash (common/owed), hands the
// stand-in an id before the call; the append then goes, under an exclusive
// lock on the log, in two steps:
//   1. one entry "offset length id" (54 bytes with its CRLF) is added to the
//      log's companion <log without extension>.IDS: where the line will begin
//      and how long it is;
//   2. the line is appended to the log.
// Every append writes its entry, with a blank id when none was handed over.
// A call of an id has reached the log when its last entry's line lies whole in
// the log and the entry after it (if any) begins at or past that line's end:
// a line that was never appended leaves the next entry at the same offset,
// so a process killed between the two steps is told apart from one killed
// after them. The entry is written, not synced: after a power loss a call
// whose entry was lost while its line was kept is made once more (at least
// once, never lost).
#pragma once

#include <string>
#include <string_view>

#include "platform/recfile/recfile.h"

namespace qv::common {

// `folder_suffix` and `file_suffix` follow the data root (\QV\LOG and
// \QV\LOG\QVMANAU.LOG). `id` is the caller's id of this call, or empty.
// Returns 0, or 1 when the line was not written whole (also when the log's
// lock could not be had within two seconds: then nothing is written).
int AppendDataLog(rf::RecordFile& ini, char* root50, std::string_view folder_suffix,
                  std::string_view file_suffix, const std::string& line, bool sync,
                  std::string_view id = {});

// 1 when the call appended under `id` is whole in the log, 0 when it is not,
// -1 when that cannot be told (the companion or the log cannot be read).
int DataLogHas(std::string_view file_suffix, std::string_view id);

// While held, the synced appends to the log at `file_suffix` are written
// without their sync, which the release then makes once for all of them (a
// caller making many calls in a row pays one sync: common/owed). A line
// written while held is in the operating system's hands at once, so a
// killed process loses none of it; only a power loss before the release can.
// Holding returns 0; the release returns 0 once every log appended to while
// held is synced, 1 when one could not be.
int HoldDataLogSyncs(std::string_view file_suffix, bool hold);

// The two entries a stand-in exports to take part (they are looked up by
// these names in the called library itself): the id of the next call, and
// the question whether a call of an id reached the log (1 yes, 0 no, -1
// cannot tell). A third entry holds the log's syncs (1) and releases them
// (0), as HoldDataLogSyncs.
inline constexpr char kCallIdEntry[] = "qv_call_id";
inline constexpr char kHasCallEntry[] = "qv_has_call";
inline constexpr char kHoldSyncEntry[] = "qv_hold_sync";
using CallIdEntry = void (*)(const char* id, int length);
using HasCallEntry = int (*)(const char* id, int length);
using HoldSyncEntry = int (*)(int hold);

}  // namespace qv::common

// In a stand-in's source, after its includes: defines the three entries for
// the log at LOG_SUFFIX and qv_take_call_id(), which the stand-in's call passes to
// AppendDataLog (the id handed over for this call, then forgotten).
#define QV_KEEPS_CALL_IDS(LOG_SUFFIX)                                                          \
  namespace {                                                                                 \
  ::std::string qv_next_call_id_;                                                             \
  ::std::string qv_take_call_id() {                                                           \
    ::std::string id;                                                                         \
    id.swap(qv_next_call_id_);                                                                \
    return id;                                                                                \
  }                                                                                           \
  }                                                                                           \
  extern "C" __attribute__((visibility("default"))) void qv_call_id(const char* id, int n) { \
    qv_next_call_id_.assign(id, n);                                                           \
  }                                                                                           \
  extern "C" __attribute__((visibility("default"))) int qv_has_call(const char* id, int n) { \
    return ::qv::common::DataLogHas(LOG_SUFFIX, ::std::string_view(id, n));                   \
  }                                                                                           \
  extern "C" __attribute__((visibility("default"))) int qv_hold_sync(int hold) {             \
    return ::qv::common::HoldDataLogSyncs(LOG_SUFFIX, hold != 0);                             \
  }
