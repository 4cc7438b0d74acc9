// What every posting run (the "INCLUIR" of a parts or a services posting)
// shares around its own checks and writes:
//   * RunMessages: the refusal that stopped the run, the store that failed,
//     and the updates that were not made, shown in that order once the run's
//     files are closed, so no message waits for the user while a record is
//     locked;
//   * the posting date as typed (DDMMYYYY) turned into its key form, refused
//     when it is not a calendar date;
//   * the run's files tested open before the first read;
//   * the vehicle read by plate with lock into the run's copy;
//   * the commit of the run's writes (rf::Run), which says why when it fails.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "common/dialog/dialog.h"
#include "platform/recfile/recfile.h"
#include "platform/recfile/run.h"

namespace qv::posting {

class RunMessages {
 public:
  // Records the refusal; false, so a check can `return Refuse(...)`.
  bool Refuse(std::string text);
  // A read that did not find its record (`missing`, "" for none) or failed
  // otherwise (the file-failure text, a lock "Registro bloqueado").
  bool RefuseRead(rf::Status s, const char* missing);
  // The first of `files` that is not open refuses with its status text.
  bool RefuseUnopened(std::initializer_list<const rf::RecordFile*> files);
  // A store that did not take effect: its status text.
  void StoreFailed(rf::Status s);
  // A warning that stops nothing.
  void Note(std::string text);
  // An update the run could not make. Said after everything else once the
  // writes have run to their end (EndWrites); a run that stopped at a failed
  // store says only why it stopped.
  void Later(std::string text);
  void EndWrites();
  // Commits `run` once every write has been made. True when the writes are
  // on file (the updates not made are then said, as EndWrites); false when
  // the commit failed: every write of the run is rolled back and only the
  // failure's text is said.
  bool Commit(rf::Run& run);

  // Shows every message in order through "MENSAGEM"; stops at a failed form
  // call (and shows nothing after one made before).
  void Show(dialog::Dialog& d, int* return_code) const;

 private:
  std::vector<std::string> texts_;  // shown at the end, in order
  std::vector<std::string> later_;  // updates not made
};

// The key form (YYYYMMDD) of a posting date typed DDMMYYYY; empty when it is
// not a calendar date.
std::string PostingDate(std::string_view ddmmyyyy);

// Reads the vehicle of `plate9` by plate with lock; on "00" the record is
// copied to `copy542`.
rf::Status ReadVehicleLocked(rf::RecordFile& vehicles, const char* plate9, char* copy542);

}  // namespace qv::posting
