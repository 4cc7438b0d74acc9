#pragma once

namespace qvmap21 {

// The data block as the program clears it before its first form call: texts
// blank, digits zero, every pick-list row code "000000" with a blank name.
void SetStartingValues(char* data);
// One pick-list row emptied: code "000000", a blank name.
void EmptyPickListRow(char* row36);

}  // namespace qvmap21
