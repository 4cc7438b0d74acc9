#pragma once

namespace qvmap17 {

// The data block at start: blanks in every character field, zeros in every
// digit field (the count, the selected sequence, each row's sequence, the
// two dates, the screen's own digit), and the zero bytes the screen's own
// fields start with.
void SetStartingValues(char* data);

}  // namespace qvmap17
