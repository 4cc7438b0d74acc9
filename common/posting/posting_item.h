// The item step of the posting and reversal screens.
//
// SearchPostingItem runs the shared item search (item_search.h) with the
// screens' 70-byte rows (text 50, code 20) on the search text at 10095. With
// no row it sets the action code "D" and calls no form; otherwise it shows
// the list with "LE-PECA", which puts the chosen item code at 10153 or
// answers "D". A pass cut short by a failed read first says why (the
// file-failure text), then shows what it found.
//
// ReadPostingItem clears the working copy (code and description blank,
// similar code and every other byte "0") and reads the item code at 10153 by
// the prime key without lock, from a file opened for input and closed again.
// Found: the record becomes the copy; with `repair_tank_flag` (the parts
// posting) a tankFlag (635) that is not a digit is loaded as "0". Not on
// file: "Peça/Insumo não cadastrada"; any other status its file-failure text;
// the copy then stays cleared, its code blank.
#pragma once

#include "common/dialog/dialog.h"
#include "platform/recfile/recfile.h"

namespace qv::posting {

inline constexpr int kItemCodeOffset = 10153;
inline constexpr int kItemDescriptionOffset = 10173;

int SearchPostingItem(rf::RecordFile& items, dialog::Dialog& dialog);

void ClearItemCopy(char* copy655);

bool ReadPostingItem(rf::RecordFile& items, dialog::Dialog& dialog, char* copy655,
                     bool repair_tank_flag);

}  // namespace qv::posting
