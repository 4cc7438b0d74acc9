#pragma once

namespace qvmap19 {

// The data block at start: blanks, zeros in every digit field (the photo
// flag, the employee's digit fields, counter "000", every pick-list row code
// 00000 with a blank name), and the first 30 characters of the default
// picture's path (data root + \QV\IMG\F0000000.BMP) in the photo path.
void SetStartingValues(char* data, const char* data_root50);

}  // namespace qvmap19
