// SearchItem: turns a typed text into a pick list of items, trying it, in
// this order, as an EAN bar code, as the start of an item code, of a
// description and of a similar code. The item register shows its list with
// 80-byte rows (code, then text); the posting and reversal screens with 70-byte
// rows (text, then code). The row layout and the data-block places are
// parameters; the passes are the same for every caller.
//
//   * L is the position of the text's last non-blank character; a blank text
//     searches nothing.
//   * EAN: the digits among the text's first 13 characters, placed from the
//     right into 13 zeros. The pass runs only when the candidate's first
//     digit is not "0" (13 digits, the first not 0), on key 3, for the items
//     whose EAN equals the candidate.
//   * item code (key 0), from the first code not below the 20-character text;
//     description (key 2), from the text followed by 30 blanks; similar code
//     (key 1), from the text's first 10 characters: each reads on while the
//     field's first L characters (the similar code blank-filled to 20) equal
//     the text's. Comparisons are byte for byte: case and leading blanks
//     count.
//   * Every pass runs whatever the one before found, so an item can appear in
//     several rows. A 101st match places no row and ends the whole search: the
//     list holds the first 100 matches and the count reads "100".
//   * A row's text is the pass's label, the item code, one blank and as much
//     of the description as the text width leaves.
//   * A pass ends at the first record that does not match, at end of file, at
//     a start that finds nothing, and at any status above "2" (the next pass
//     still runs); a file that does not open gives an empty list. The first
//     such failure is handed back, for the caller's message.
// The file is opened for input and closed here; no lock is taken.
#pragma once

#include "platform/recfile/recfile.h"

namespace qv::search {

struct ItemSearchLayout {
  int search_text;  // data-block offset of the 20-character search text
  int count;        // of the 3-digit row count
  int list;         // of the first row
  int row_width;    // bytes per row
  int row_code;     // offset of the 20-character item code inside a row
  int row_text;     // offset of the text inside a row
  int text_width;   // width of the text
};

// The item register's block: text at 835, count at 855, 100 rows of 80 at 858
// (code 20, text 60).
inline constexpr ItemSearchLayout kRegisterRows{835, 855, 858, 80, 0, 20, 60};
// The posting and reversal screens: text at 10095, count at 172, 100 rows of
// 70 at 3095 (text 50, code 20).
inline constexpr ItemSearchLayout kPostingRows{10095, 172, 3095, 70, 50, 0, 50};

inline constexpr int kItemSearchRows = 100;

struct ItemSearchResult {
  int rows = 0;           // rows placed, 0 to 100
  bool failed = false;    // an open, start or read failed with a status above "2"
  rf::Status failure;     // the first such status
};

// ClearItemPickList: every row blank, the count "000".
void ClearItemPickList(char* block, const ItemSearchLayout& layout);

// Clears the list and fills it from the item file `items` (ItemFileDescriptor,
// its path set, closed on entry and on return).
ItemSearchResult SearchItem(rf::RecordFile& items, char* block, const ItemSearchLayout& layout);

}  // namespace qv::search
