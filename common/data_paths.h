// The data root and the shared paths built from it.
//
// Line 1 of C:\QV\PRG\QVMAN.INI names the data root: a drive or server path
// under which the shared tree \QV lies. The data root field is 50 characters;
// it counts up to its first blank (all 50 when it holds none). A shared path is
// that part of the root followed by a fixed suffix that begins with a
// backslash, in a 100-character field.
#pragma once

#include <string_view>

#include "platform/recfile/recfile.h"

namespace qv::common {

inline constexpr int kDataRootWidth = 50;
inline constexpr int kDataPathWidth = 100;
inline constexpr char kDataRootPath[] = "C:\\QV\\PRG\\QVMAN.INI";

// The data root file as every program declares it: line sequential, records
// of 50 characters, no status item (a status above "2" goes to the error
// report).
rf::FileDescriptor DataRootDescriptor();

// The initial value of a data root field: "C:" and 48 blanks.
void InitialDataRoot(char* root50);

// Where ReadDataRoot's root came from. Most programs go on with "C:" when the
// file is missing or empty; some end instead, so the caller is told which.
enum class DataRootSource {
  kFromFile,    // line 1 was read into the field
  kMissing,     // no QVMAN.INI: the field is "C:"
  kEmpty,       // QVMAN.INI holds no line: the field is "C:"
  kUnreadable,  // an open or read failed and the error report returned: "C:"
};

// Reads line 1 of the data root file into root50 (50 characters, a shorter
// line blank-filled, of a longer line the first 50). Only line 1 is read. The
// file is `ini` at its set path, kDataRootPath when none is set; it is open
// only while it is read. Failures on the file go to the error report, which by
// default ends the program.
DataRootSource ReadDataRoot(rf::RecordFile& ini, char* root50);

// The characters of the data root before its first blank; 50 without a blank.
int DataRootLength(const char* root50);

// Fills one 100-character path field: the data root up to its length, then the
// suffix, no separator added, the rest blank. A path longer than the field is
// cut at 100 characters.
void BuildDataPaths(const char* root50, char* path100, std::string_view suffix);

}  // namespace qv::common
