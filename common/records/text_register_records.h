// HistoryTextRecord (\QV\DTA\QVMAN13.DTA, select name HISTORICO) and
// LinkTextRecord (\QV\DTA\QVMAN18.DTA, VINCULO): the texts a payable title
// names by its HistoryCode and LinkCode. No program of the system writes
// these registers; a site fills them (README of common/records), and the
// payables programs create them empty when they are missing and read them.
//
// 230 bytes each, one layout, indexed; keys:
//   0 code (0, 4) unique, prime: 4 digits
//   1 description (4, 30) duplicates
// Bytes 34 to 229 are the site's own; the programs do not read them.
//
// CostCentreRecord (\QV\DTA\QVMAN14.DTA, CUSTO): a cost centre a title's
// amount is charged to. 416 bytes, indexed; keys:
//   0 code (0, 10) unique, prime: 10 digits
//   1 description (10, 30) duplicates
//   2 second code (68, 10) duplicates
//   3 second code (68, 10) followed by the code (0, 10), unique
// Posting flag at 79: "N" accepts no postings, anything else accepts them.
#pragma once

#include "platform/recfile/recfile.h"

namespace qv::records {

inline constexpr int kTextRegisterLength = 230;
inline constexpr char kHistoryTextFileSuffix[] = "\\QV\\DTA\\QVMAN13.DTA";
inline constexpr char kLinkTextFileSuffix[] = "\\QV\\DTA\\QVMAN18.DTA";
inline constexpr int kCostCentreLength = 416;
inline constexpr char kCostCentreFileSuffix[] = "\\QV\\DTA\\QVMAN14.DTA";

namespace text_register {
inline constexpr int kCode = 0;
inline constexpr int kCodeWidth = 4;
inline constexpr int kText = 4;
inline constexpr int kTextWidth = 30;
}  // namespace text_register

namespace cost_centre {
inline constexpr int kCode = 0;
inline constexpr int kCodeWidth = 10;
inline constexpr int kText = 10;
inline constexpr int kTextWidth = 30;
inline constexpr int kSecondCode = 68;
inline constexpr int kSecondCodeWidth = 10;
inline constexpr int kPostingFlag = 79;
inline constexpr char kNoPostings = 'N';
}  // namespace cost_centre

rf::FileDescriptor HistoryTextDescriptor();
rf::FileDescriptor LinkTextDescriptor();
rf::FileDescriptor CostCentreDescriptor();

}  // namespace qv::records
