#pragma once

namespace qvmap01 {

// The data block at start: digit fields zeros, the rest blank.
void SetStartingValues(char* data);

}  // namespace qvmap01
