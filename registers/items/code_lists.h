// The six applicability lists of the item screen, in the data block: one
// table's entries copied into all six.
#pragma once

namespace qvman02 {

// Every entry of the six lists code "000" with a blank text, the entry count
// "001".
void ClearCodeLists(char* data);

// The first list copied over the other five.
void CopyFirstListOverTheOthers(char* data);

}  // namespace qvman02
