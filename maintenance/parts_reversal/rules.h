// The parts reversal's rules: what the vehicle and the item give back, over
// records only. Quantities carry 4 decimals.
#pragma once

#include "platform/sys/digits.h"

namespace qvman09 {

// The vehicle after the reversal of a part posting, in place: for a fuel
// (kind above "0") the litres (416, 9(6)V99) less the quantity, truncated
// to cents and held at zero; the costs as every reversal takes them
// (common/posting/reversal_figures.h).
void SubtractPartFromVehicle(char* vehicle542, const char* posting252, char fuel_kind);

// The item after the give-back of `quantity` to `garage`, in place: for "1"
// to "6" that garage's stock grows and its issued quantity falls (held at
// zero); the total stock grows. False, with the item unchanged, when a stock
// would not fit its field.
bool GiveBackStock(char* item655, char garage, const qv::sys::Wide& quantity);

}  // namespace qvman09
