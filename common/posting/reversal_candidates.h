// The reversal candidates: a vehicle's postings of one item or service (or
// of all) listed in the work file C:\QV\TMP\QVMAN19.TMP for the selection
// library QVMAN19 (ReversalCandidateRecord). The parts reversal lists type
// "1" postings with the item's description, the services reversal type "2"
// with the service's.
//
// The display text (CandidateText), from position 1, blank-filled to 90:
//   the description cut before the first run of three blanks that starts in
//   its first 48 positions (all 50 when there is none; nothing when blank),
//   one blank, the date DD/MM/YYYY, " S" and the day sequence, one blank,
//   the quantity (posting 70) as ZZZ.ZZ9,9999, " G" and the garage (41).
//
// BuildReversalCandidates empties the work file, then reads the postings
// from the first key above plate + code (blank for all) + ten zeros, while
// the plate (and, with a code, the code) is the same, passes over other
// types, and writes one candidate marked "0" for each of the first 500. A
// posting read that fails with a status above "2" ends the build there
// (`failed`, with the status); what was written stays listed.
#pragma once

#include <string>
#include <string_view>

#include "platform/recfile/recfile.h"

namespace qv::posting {

inline constexpr int kCandidateLimit = 500;

// `description50` in the record's bytes (Windows-1252); returns 90 bytes.
std::string CandidateText(std::string_view description50, const char* posting252);

struct CandidateBuild {
  int written = 0;
  bool failed = false;
  rf::Status failure;
};

struct CandidateSelection {
  std::string_view plate9;
  std::string_view code20;         // blanks: every item or service
  std::string_view description50;  // the chosen one's, blanks for all
  char type = '1';                 // posting type listed
  int limit = kCandidateLimit;
};

// `postings` is closed; `work` is the work file's handle (path set).
CandidateBuild BuildReversalCandidates(rf::RecordFile& postings, rf::RecordFile& work,
                                       const CandidateSelection& selection);

}  // namespace qv::posting
