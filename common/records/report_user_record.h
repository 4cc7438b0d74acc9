// ReportUserRecord: a record of the report-menu user file, the data root
// followed by \QV\DTA\QVMAP00.DTA. One record per person who uses the report
// launcher: the name, the stored password and the 30 report rights. The main
// program creates the file together with the main-menu user file and changes
// passwords in it; the report launcher reads the rights; the report-user
// register maintains it.
//
//   offset length
//        0     10  user name, as in the main-menu user file; the key
//       10     10  stored password, same form and same unset value
//                  "0000000000" as in the main-menu user file
//       20     30  report right flags 1 to 30, "1" granted, "0" not; right n
//                  (at offset 19 + n) opens the report-menu letter n ("A" to
//                  "U"), rights 22 to 30 open nothing
#pragma once

#include "platform/recfile/recfile.h"

namespace qv::records::report_user {

inline constexpr int kLength = 50;
inline constexpr int kUser = 0;
inline constexpr int kUserWidth = 10;
inline constexpr int kPassword = 10;
inline constexpr int kPasswordWidth = 10;
inline constexpr int kRights = 20;
inline constexpr int kRightCount = 30;

inline constexpr char kSuffix[] = "\\QV\\DTA\\QVMAP00.DTA";

// Indexed, one unique key (the user name), with a status item.
rf::FileDescriptor Descriptor();

}  // namespace qv::records::report_user
