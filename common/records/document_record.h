// DocumentRecord: one stored document of an owner (an employee), in
// \QV\DTA\QVMANF2.DTA under the data root (select name BASE). The document
// archive QVMAP17 writes it, lists it, and deletes it only when its stored
// copy is known to be gone.
//
// 130 bytes, indexed; one key:
//   0 owner code + sequence (0, 10) unique, prime
// The owner code is "0" and the 5-digit employee code; the sequence counts
// the owner's documents from 0001 to 9999. The stored copy of an entry is
// \QV\DOC\FC<owner>_<sequence>.<type> under the data root
// (DocumentCopySuffix), named from the entry alone.
#pragma once

#include <string>
#include <string_view>

#include "platform/recfile/recfile.h"

namespace qv::records {

inline constexpr int kDocumentRecordLength = 130;
inline constexpr char kDocumentFileSuffix[] = "\\QV\\DTA\\QVMANF2.DTA";
inline constexpr char kDocumentSelectName[] = "BASE";
inline constexpr char kDocumentFolderSuffix[] = "\\QV\\DOC";

namespace document {
struct Field {
  int offset;
  int width;
};
inline constexpr Field kOwner{0, 6};          // "0" + 5-digit employee code
inline constexpr Field kSequence{6, 4};       // 9(4), from 0001
inline constexpr Field kCreated{10, 8};       // DDMMYYYY as typed
inline constexpr Field kValidUntil{18, 8};    // DDMMYYYY as typed
inline constexpr Field kDescription{26, 100};
inline constexpr Field kType{126, 4};         // the copy's extension, upper case, blank-padded
inline constexpr int kKeyWidth = 10;
}  // namespace document

rf::FileDescriptor DocumentFileDescriptor();

// "\QV\DOC\FC" + owner (6) + "_" + sequence (4) + "." + type: the stored
// copy's path below the data root. A three-letter type keeps its trailing
// blank, which ends the name as every path ends at its first blank.
std::string DocumentCopySuffix(std::string_view owner6, std::string_view sequence4,
                               std::string_view type4);

}  // namespace qv::records
