// The short, bounded wait for a record that another run holds for one step.
//
// Runs hold a tank day, a ledger day, a month record or a previous posting
// for milliseconds, between their read and their rewrite; a posting that
// meets such a lock tries again for about a second before it gives up and
// says which update it did not make. Records a user holds at a screen
// (vehicle, item) are never waited for: they answer "Registro bloqueado" at
// once.
#pragma once

#include "platform/recfile/recfile.h"

namespace qv::posting {

struct StepRetry {
  int attempts = 100;  // reads in all
  int pause_ms = 10;   // between two reads
};

// True for the status of a record locked by another holder (9/068).
bool IsRecordLocked(rf::Status s);

// Reads the record whose key stands in the file's record area, by the key of
// reference, with lock; a record locked elsewhere is read again, with the
// key put back, until it reads or the attempts are used up. Returns the last
// status.
rf::Status ReadLockedWithRetry(rf::RecordFile& file, const StepRetry& retry);

}  // namespace qv::posting
