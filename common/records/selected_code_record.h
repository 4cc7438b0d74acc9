// SelectedCodeRecord: one link code whose payable titles a listing reports,
// in the workstation's work file C:\QV\TMP\QVMAP06V.DTA. The payables
// listings create the file empty at each run; the selection library
// QVMAP06V fills it; the listings read it by link code.
//
// 50 bytes, indexed; prime key the link code (0, 4). Bytes 4 to 49 belong
// to the selection library and are never read by the listings. The file
// carries no status item: a failure on it goes to the error report.
#pragma once

#include "platform/recfile/recfile.h"

namespace qv::records {

inline constexpr int kSelectedCodeLength = 50;
inline constexpr char kSelectedCodePath[] = "C:\\QV\\TMP\\QVMAP06V.DTA";

namespace selected_code {
inline constexpr int kLinkCode = 0;
inline constexpr int kLinkCodeWidth = 4;
}  // namespace selected_code

rf::FileDescriptor SelectedCodeDescriptor();

}  // namespace qv::records
