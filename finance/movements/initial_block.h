#pragma once

namespace qvmap02 {

// The data block as the program clears it before its first form call: texts
// blank, digits zero, every list row code "000000" with a blank name.
void SetStartingValues(char* data);

}  // namespace qvmap02
