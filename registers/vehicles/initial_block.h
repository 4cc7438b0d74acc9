// The data block's starting values, set by the first form call of every call
// of the register: character fields blank, digit fields zeros. So the vehicle
// area holds an empty vehicle, every code-list entry is code "000" with a
// blank text, counts and positions are "000", the cost basis "0" and the
// batch's tolerance "00".
#pragma once

namespace qvman01 {

void SetStartingValues(char* data);

}  // namespace qvman01
