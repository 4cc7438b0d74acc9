// The vehicle look-up every program with a vehicle step shares: a typed
// prefix of a plate, a fleet number or a description becomes a pick list of
// vehicles (FillVehicleList), and a typed or chosen plate is brought into the
// form in which plates are stored (NormalizePlate).
//
// FillVehicleList runs up to three passes over the vehicle file, each in the
// order of one key, from the first key not less than the typed text:
//   1. plate (key 0), 2. fleet number (key 1), only when pass 1 found
//   nothing, 3. description (key 2), only when neither found anything.
// A pass compares the first L characters of the key field, blank-filled to
// 20, with the first L characters of the search text, where L is the
// position of the text's last non-blank character (0 for a blank text, which
// matches every vehicle). Case is not changed and inner blanks count, so a
// text longer than 9 characters can only match descriptions. The first
// vehicle that does not match ends the pass; so do the end of the file and
// any read or positioning that fails, so that a damaged or locked file never
// fills the list with copies of one record. A vehicle file that did not open
// gives an empty list.
//
// A row holds a display text and the vehicle's plate as stored. The display
// text is the fleet number, one blank, the description, one blank and the
// plate, each taken up to its first run of `cut_run` blanks (the whole field
// when it has none), appended from the left until the text is full: a piece
// that does not fit is cut, and a separating blank is written only where
// there is room for it. The vehicle register's rows are 49 bytes (text 40,
// four blanks); the posting, history and forecast programs' 29 (text 20, two
// blanks).
//
// The file is opened for input (manual locking: no record is ever locked) and
// closed again within the call.
#pragma once

#include "platform/recfile/recfile.h"

namespace qv::common {

inline constexpr int kPlateWidth = 9;
inline constexpr int kSearchTextWidth = 20;

// Brings a 9-character plate into its stored form, in place: upper-cased by
// the Windows-1252 rules, the twelve accented capitals Á À Â Ã É Ê Í Ó Ô Õ Ú
// Ç folded to their base letters, then only "A"-"Z" and "0"-"9" kept, left-
// justified and blank-filled. "abc-1234" becomes "ABC1234  ".
void NormalizePlate(char* plate);

// Where one program keeps its search text and pick list, and its rules.
struct VehicleListLayout {
  int text_offset = 0;    // search text, 20 characters, never changed here
  int count_offset = 0;   // rows filled, 3 digits
  int list_offset = 0;    // row 1
  int row_width = 49;     // display text, then the plate
  int display_width = 40;
  int cut_run = 4;        // a piece ends before its first run of this many blanks
  int rows = 100;         // rows blanked and filled
  int overflow_count = 100;  // the count when more vehicles match than the rows hold
};

// Blanks the rows and sets the count, then fills them from the vehicle file
// (`vehicles`: the program's vehicle file, its path set). Returns the count
// stored. A failure of the file (a class "9" read, a damaged vehicle) ends
// the search with no list (count 0) and is handed back in `failure`, which
// is "00" otherwise.
int FillVehicleList(rf::RecordFile& vehicles, char* data, const VehicleListLayout& layout,
                    rf::Status* failure = nullptr);

}  // namespace qv::common
