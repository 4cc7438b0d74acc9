// The services reversal's rule: what the vehicle gives back, over records
// only.
#pragma once

namespace qvman11 {

// The vehicle after the reversal of a service posting, in place: the
// inactive days (412) less the posting's (67), "0000" when they are not
// more than the posting's; the costs as every reversal takes them
// (common/posting/reversal_figures.h); one service fewer in 435 for kind
// "1", in 441 for any other kind, held at zero.
void SubtractServiceFromVehicle(char* vehicle542, const char* posting252);

}  // namespace qvman11
