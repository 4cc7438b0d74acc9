// MenuUserRecord: record USUARIOS of the main-menu user file, the data root
// followed by \QV\DTA\QVMAN00.DTA. One record per person who signs on to the
// main program: the name, the stored password and the 17 rights of the main
// menu. The main program creates the file with the two administrator accounts
// and reads it at every sign-on; the main-menu user register maintains it.
//
//   offset length
//        0     10  user name, blank-filled, compared exactly (case counts); the key
//       10     10  stored password: the sign-on's password form, or "0000000000"
//                  while the account has no password yet
//       20     17  right flags 1 to 17, "1" granted, "0" not; flag k opens the
//                  main-menu letter k ("A" to "Q")
#pragma once

#include "platform/recfile/recfile.h"

namespace qv::records::menu_user {

inline constexpr int kLength = 37;
inline constexpr int kUser = 0;
inline constexpr int kUserWidth = 10;
inline constexpr int kPassword = 10;
inline constexpr int kPasswordWidth = 10;
inline constexpr int kRights = 20;
inline constexpr int kRightCount = 17;

inline constexpr char kSuffix[] = "\\QV\\DTA\\QVMAN00.DTA";

// Indexed, one unique key (the user name), with a status item.
rf::FileDescriptor Descriptor();

}  // namespace qv::records::menu_user
