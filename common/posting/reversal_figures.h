// The vehicle's costs taken back by a reversal, as the parts and the
// services reversal share them: the cost (424, 9(9)V99) less quantity (70)
// x unit cost (90), the corrected cost (507, 9(9)V9(6)) less quantity x
// corrected unit cost (110); each exact product (8 decimals) is taken off
// before the truncation to the field's decimals, and a result below zero is
// held at zero.
#pragma once

namespace qv::posting {

void SubtractPostingCosts(char* vehicle542, const char* posting252);

}  // namespace qv::posting
