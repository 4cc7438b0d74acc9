/*
 * Carries out the marked reversals: a marked row is turned back into a posting key, read with lock
 * and handed to the caller's undo inside a run of its own, so one posting's failure does not take
 * back those already committed. Failures gather in ReversalNotes, which lists the postings in one
 * message ahead of the update texts.
 */
#include "common/posting/reversal_loop.h"

#include <cstring>

#include "common/edited_numbers/edited_number.h"
#include "common/file_status/file_status.h"
#include "common/records/posting_record.h"
#include "common/records/reversal_candidate_record.h"
#include "platform/recfile/run.h"
#include "platform/sys/text.h"

namespace qv::posting {

namespace cd = records::candidate;

void ReversalNotes::NotReversed(const char* c) {
  std::string_view code(c + cd::kCode, cd::kCodeWidth);
  // For a blank code npos + 1 wraps to 0, which gives an empty text.
  code = code.substr(0, code.find_last_not_of(' ') + 1);
  postings_.push_back(sys::ToUtf8(code) + " " +
                      edit::EditDateSlashes(std::string_view(c + cd::kDate, 8)) + " S" +
                      std::string(c + cd::kDaySequence, 2));
}

std::vector<std::string> ReversalNotes::Messages() const {
  std::vector<std::string> out;
  if (!postings_.empty()) {
    std::string m = "Lançamentos não estornados: ";
    for (std::size_t i = 0; i < postings_.size(); ++i) {
      if (i > 0) m += ", ";
      m += postings_[i];
    }
    out.push_back(m);
  }
  out.insert(out.end(), updates_.begin(), updates_.end());
  return out;
}

void ForEachMarkedPosting(rf::RecordFile& work, rf::RecordFile& postings,
                          std::string_view plate9, ReversalNotes& notes, const UndoPosting& undo) {
  char candidate[records::kReversalCandidateLength];
  common::ReadPass pass;
  while (pass.Next(work)) {
    std::memcpy(candidate, work.record(), sizeof candidate);
    if (candidate[cd::kMark] == '0') continue;
    // Declared inside the loop, so a `continue` or a false undo drops this posting's changes
    // alone.
    rf::Run run;  // rolled back unless committed
    postings.set_key_of_reference(records::kPostingKeyPrime);
    char* p = postings.record();
    std::memset(p, ' ', records::kPostingRecordLength);
    std::memcpy(p, plate9.data(), 9);
    std::memcpy(p + 9, candidate, cd::kKeyWidth);
    const rf::Status read = postings.ReadKey(/*lock=*/true);
    // A posting no longer on file is passed over without a note; any other failed read, such as a
    // lock, is noted.
    if (read.invalid_key()) continue;
    if (!read.ok()) {
      notes.NotReversed(candidate);
      continue;
    }
    char posting[records::kPostingRecordLength];
    // The undo works from a copy, as the record area changes with further use of `postings`.
    std::memcpy(posting, p, sizeof posting);
    // A false result adds no note here, so the undo has to record its own failure.
    if (undo(candidate, posting)) {
      const rf::Status committed = run.Commit();
      if (!committed.ok()) {
        notes.UpdateNotMade(common::FileFailureText(committed, common::FileStep::kStore));
        notes.NotReversed(candidate);
      }
    }
    postings.Unlock();
  }
  if (pass.failed()) notes.UpdateNotMade(pass.FailureText());
}

bool DeleteReversedPosting(rf::RecordFile& postings, const char* posting,
                           ReversalNotes& notes) {
  postings.set_key_of_reference(records::kPostingKeyPrime);
  // Refilled from the copy, so the delete does not depend on what the record area has held since
  // the locked read.
  postings.SetRecord(std::string_view(posting, records::kPostingRecordLength));
  const rf::Status deleted = postings.Delete();
  if (deleted.ok()) return true;
  notes.UpdateNotMade(common::FileFailureText(deleted, common::FileStep::kStore));
  return false;
}

}  // namespace qv::posting
