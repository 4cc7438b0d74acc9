/*
 * Turns a vehicle's postings into fixed-width rows that can be marked for reversal, in one forward
 * pass over the prime key filtered by type. CandidateText formats the visible part of a row from
 * the posting's bytes; BuildReversalCandidates opens and closes both files itself and hands a
 * failure back in its result instead of showing it.
 */
#include "common/posting/reversal_candidates.h"

#include <cstring>

#include "common/edited_numbers/edited_number.h"
#include "common/records/posting_record.h"
#include "common/records/reversal_candidate_record.h"

namespace qv::posting {

namespace ps = records::posting;
namespace cd = records::candidate;

namespace {

std::string_view CutDescription(std::string_view d) {
  if (d.find_first_not_of(' ') == std::string_view::npos) return {};
  for (std::size_t i = 0; i + 3 <= d.size() && i < 48; ++i) {
    // Single and double blanks inside the text survive: "OLEO  MOTOR   X" gives "OLEO  MOTOR".
    if (d.compare(i, 3, "   ") == 0) return d.substr(0, i);
  }
  return d;
}

}  // namespace

std::string CandidateText(std::string_view description50, const char* p) {
  std::string t(CutDescription(description50));
  t += ' ';
  t += edit::EditDateSlashes(std::string_view(p + ps::kDate.offset, 8));
  t += " S";
  t.append(p + ps::kDaySequence.offset, 2);
  t += ' ';
  // Ten digits with four decimals: 0000125000 shows as 12,5000.
  t += edit::EditDigits(p + ps::kQuantity.offset, 10, 4, edit::kQuantityMask);
  t += " G";
  t += p[ps::kGarage.offset];
  // The longest text is 50 + 31 = 81 bytes, so this only pads.
  t.resize(cd::kTextWidth, ' ');
  return t;
}

CandidateBuild BuildReversalCandidates(rf::RecordFile& postings, rf::RecordFile& work,
                                       const CandidateSelection& sel) {
  CandidateBuild out;
  // Opening for output and closing leaves the file empty, so rows of an earlier build are gone
  // even when the postings cannot be opened.
  work.Open(rf::OpenMode::kOutput);
  work.Close();
  const rf::Status opened = postings.Open(rf::OpenMode::kInput, rf::LockMode::kManual);
  work.Open(rf::OpenMode::kUpdate);
  const bool all = sel.code20.find_first_not_of(' ') == std::string_view::npos;
  if (!opened.ok()) {
    // No posting file: nothing to list.
    if (!opened.is(rf::st::kMissingFile)) out.failed = true, out.failure = opened;
  } else {
    postings.set_key_of_reference(records::kPostingKeyPrime);
    char* rec = postings.record();
    std::memset(rec, ' ', records::kPostingRecordLength);
    std::memcpy(rec, sel.plate9.data(), 9);
    std::memcpy(rec + ps::kItemCode.offset, sel.code20.data(), 20);
    std::memset(rec + ps::kDate.offset, '0', 10);
    rf::Status s = postings.Start(rf::Relation::kGreater, records::kPostingPrimeKeyLength);
    if (s.error()) out.failed = true, out.failure = s;
    while (s.ok()) {
      s = postings.ReadNext();
      if (s.error()) {
        out.failed = true, out.failure = s;
        break;
      }
      if (!s.ok() || std::memcmp(rec, sel.plate9.data(), 9) != 0) break;
      // Keys run by code within the plate, so the first other code ends the pass; another type can
      // sit between wanted postings and is only skipped.
      if (!all && std::memcmp(rec + ps::kItemCode.offset, sel.code20.data(), 20) != 0) break;
      if (rec[ps::kType.offset] != sel.type) continue;
      if (out.written == sel.limit) break;
      char* c = work.record();
      // Code, date and sequence are kept without the plate, which has to be put in front again to
      // rebuild the posting's key.
      std::memcpy(c + cd::kCode, rec + ps::kItemCode.offset, cd::kKeyWidth);
      const std::string text = CandidateText(sel.description50, rec);
      std::memcpy(c + cd::kText, text.data(), cd::kTextWidth);
      c[cd::kMark] = '0';
      work.Write();
      ++out.written;
    }
  }
  postings.Close();
  work.Close();
  return out;
}

}  // namespace qv::posting
