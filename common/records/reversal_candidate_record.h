// ReversalCandidateRecord: one posting a reversal may take back, in the
// workstation's work file C:\QV\TMP\QVMAN19.TMP. The parts reversal and the
// services reversal rebuild the file for every selection; the selection
// library QVMAN19 marks the ones to take back.
//
// 121 bytes, indexed, prime key (0, 30) unique, no alternate key, no status
// item (a status above "2" is a run-time error, as on every local file):
//   0   X(20) item or service code of the posting
//   20  9(8)  posting date YYYYMMDD
//   28  9(2)  day sequence
//   30  X(90) display text, blank-filled
//   120 X(1)  mark: "0" as written; any other character asks for the
//             posting to be reversed
// The key is the posting's prime key without the plate: one file holds one
// vehicle's postings, in the posting file's order.
#pragma once

#include "platform/recfile/recfile.h"

namespace qv::records {

inline constexpr int kReversalCandidateLength = 121;
inline constexpr char kReversalCandidatePath[] = "C:\\QV\\TMP\\QVMAN19.TMP";

namespace candidate {
inline constexpr int kCode = 0;
inline constexpr int kCodeWidth = 20;
inline constexpr int kDate = 20;
inline constexpr int kDaySequence = 28;
inline constexpr int kKeyWidth = 30;
inline constexpr int kText = 30;
inline constexpr int kTextWidth = 90;
inline constexpr int kMark = 120;
}  // namespace candidate

rf::FileDescriptor ReversalCandidateDescriptor();

}  // namespace qv::records
