// The data block's starting values, set by the first form call of every call
// of the register: character fields blank, digit fields zeros. So the item
// area holds a new item, the code lists "000" with blank texts, counts,
// positions and the export's dates and garage zeros.
#pragma once

namespace qvman02 {

void SetStartingValues(char* data);

}  // namespace qvman02
