// QVMAP19's screen data block (5298 bytes, version 88):
//
//   offset length
//        0      1  action code: "A" to "L", or "Z" to leave
//        1      1  state: what the form is to show (below)
//        2    170  the form's own, never set by the program
//      172      1  photo flag: "0" when the photo of the employee just read
//                  exists, "1" otherwise
//      173    572  the employee on the form (EmployeeRecord)
//      745     20  search text: the beginning of a name
//      765      3  pick-list counter ("000" to "100", "101" past the limit)
//      768   4500  pick list: 100 rows of code (5) and name (40)
//     5268     30  photo path for the form: the first 30 characters
// No message field: messages go through the run-time's message call.
//
// States: "1" no employee in hand; "2" the pick list is filled; "3" a new
// employee (may be included); "4" an employee on file, its lock held (may be
// altered or deleted); "5" show the picture of the photo path; "7" the
// employee read has a photo (a call that returns at once).
#pragma once

namespace qvmap19 {

inline constexpr char kDefinition[] = "C:\\QV\\PRG\\QVMAP19";
inline constexpr unsigned kVersion = 88;
inline constexpr int kSize = 5298;
inline constexpr char kLeaveCode = 'Z';

inline constexpr int kAction = 0;
inline constexpr int kState = 1;
inline constexpr int kFormOwn = 2;
inline constexpr int kPhotoFlag = 172;
inline constexpr int kEmployee = 173;
inline constexpr int kSearch = 745;
inline constexpr int kSearchWidth = 20;
inline constexpr int kCount = 765;
inline constexpr int kPickList = 768;
inline constexpr int kPickRows = 100;
inline constexpr int kPickRowWidth = 45;
inline constexpr int kPhotoPath = 5268;
inline constexpr int kPhotoPathWidth = 30;

inline constexpr char kStateGeneral = '1';
inline constexpr char kStateList = '2';
inline constexpr char kStateNotOnFile = '3';
inline constexpr char kStateOnFile = '4';
inline constexpr char kStatePicture = '5';
inline constexpr char kStateHasPhoto = '7';

}  // namespace qvmap19
