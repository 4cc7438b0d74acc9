// ViewerSettingRecord: the program that opens files of one extension on this
// workstation, in the local C:\QV\PRG\QVMAND1.DTA (not under the data root:
// each workstation names its own programs). The document archive QVMAP17
// keeps the records on its settings screen and creates the file; the CSV
// exports and the document opening read it through OpenInViewer
// (common/viewer), whose descriptor this is.
//
// 280 bytes, indexed; one key:
//   0 extension (0, 4) unique, prime: stored as typed, blank-padded ("CSV ")
// Fields: description (4, 20), never blank in a record the settings screen
// wrote; program path (24, 256), up to its first pair of blanks.
#pragma once

#include "common/viewer/viewer.h"
#include "platform/recfile/recfile.h"

namespace qv::records {

inline constexpr int kViewerSettingRecordLength = common::kViewerSettingLength;
inline constexpr char kViewerSettingFilePath[] = "C:\\QV\\PRG\\QVMAND1.DTA";

namespace viewer_setting {
struct Field {
  int offset;
  int width;
};
inline constexpr Field kExtension{0, common::kViewerExtensionWidth};
inline constexpr Field kDescription{4, 20};
inline constexpr Field kProgramPath{common::kViewerProgramOffset, common::kViewerProgramWidth};
}  // namespace viewer_setting

// The descriptor every opener of QVMAND1.DTA uses: the one of common/viewer.
inline rf::FileDescriptor ViewerSettingDescriptor() { return common::ViewerSettingsDescriptor(); }

}  // namespace qv::records
