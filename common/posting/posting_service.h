// The service step of the services posting and of its reversal.
//
// SearchPostingService fills the screens' service pick list (rows of 70 at
// 3095: text 50, code 20; the count at 172) from the search text at 10095,
// taken up to its last non-blank character (a blank text finds nothing), in
// two passes over the services file opened for input:
//   * codes from the first not below the text, while a code begins with it:
//     "CÓDIGO ÍTEM: " + code + " " + the description's first 16 characters;
//   * descriptions from the text followed by 30 blanks, while a description
//     begins with it: "DESCRIÇÃO: " + code + " " + its first 18 characters.
// Comparisons are byte for byte. A 101st match places no row and ends the
// search with the count "100". A pass that meets a status above "2" ends
// there and the message says why. With no row the action code becomes "D"
// and no form is called; otherwise "LE-PECA" shows the list, which puts the
// chosen code at 10153 or answers "D".
//
// ReadPostingService clears the service copy (code and description blank,
// every other byte "0") and reads the code at 10153 from the file opened for
// input: found, the record becomes the copy; not on file, "Serviço não
// cadastrado"; any other status its file-failure text. The copy then keeps
// its blank code.
#pragma once

#include "common/dialog/dialog.h"
#include "platform/recfile/recfile.h"

namespace qv::posting {

inline constexpr int kServiceSearchText = 10095;
inline constexpr int kServiceList = 3095;
inline constexpr int kServiceCodeOffset = 10153;
inline constexpr int kServiceDescriptionOffset = 10173;
inline constexpr int kServiceRows = 100;

int SearchPostingService(rf::RecordFile& services, dialog::Dialog& dialog);

bool ReadPostingService(rf::RecordFile& services, dialog::Dialog& dialog, char* copy117);

}  // namespace qv::posting
