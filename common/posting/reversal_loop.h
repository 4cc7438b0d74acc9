// The loop of a reversal run, as the parts and the services reversal share
// it: the work file C:\QV\TMP\QVMAN19.TMP read in key order, every candidate
// whose mark is not "0" taken to its end before the next one is read.
//
// For each marked candidate the posting (the vehicle's plate + the
// candidate's 30-byte key) is read with lock from the posting file, open for
// update:
//   * not on file (reversed or deleted meanwhile): passed over, nothing said;
//   * held by another workstation, or failing otherwise: the candidate is
//     not reversed and is named at the end;
//   * read: `undo` runs with the candidate and the posting's bytes (a copy
//     it may change). The posting's lock is released after it, whatever it
//     did.
// Each candidate is one run (rf::Run), from the posting's read to its
// delete: every write of its reversal lands on file together, or none.
// `undo` answers true to commit the run; false (a master record held or not
// stored) rolls back whatever it wrote, and it has named the candidate. A
// commit that fails rolls back too: the candidate is named, with the
// failure's text among the updates not made.
// The work file has no status item: a status above "2" on it ends the loop
// (the handler reports it as every local file's); a failure of the file (a
// damaged candidate) is also among the updates not made, as its
// file-failure text, since the candidates after it were never reached.
//
// ReversalNotes gathers what the end of the run says: one message naming
// the postings not reversed ("Lançamentos não estornados: " and, per
// posting, its code, DD/MM/YYYY and S + sequence, ", " between), then one
// message per update not made, in the order met.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/recfile/recfile.h"

namespace qv::posting {

class ReversalNotes {
 public:
  // The candidate (121 bytes) not reversed.
  void NotReversed(const char* candidate);
  void UpdateNotMade(std::string utf8) { updates_.push_back(std::move(utf8)); }
  std::vector<std::string> Messages() const;

 private:
  std::vector<std::string> postings_;
  std::vector<std::string> updates_;
};

using UndoPosting = std::function<bool(const char* candidate, const char* posting)>;

void ForEachMarkedPosting(rf::RecordFile& work, rf::RecordFile& postings,
                          std::string_view plate9, ReversalNotes& notes, const UndoPosting& undo);

// The posting (252 bytes, as read) deleted by its key; false, with the
// failure's text among the notes, when the delete was refused.
bool DeleteReversedPosting(rf::RecordFile& postings, const char* posting,
                           ReversalNotes& notes);

}  // namespace qv::posting
