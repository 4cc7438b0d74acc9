// PayableHandover: when the user leaves the cycle of a vehicle whose work a
// third party did, the amount owed goes to the payables library QVMAN18
// (common/posting/payable_handover.h), ending the hand-over each posting's
// run owed; the amount is reset when the next vehicle is taken.
#include "common/posting/payable_handover.h"
#include "maintenance/services_posting/services_posting.h"

namespace qvman10 {

void ServicesPosting::PayableHandover() {
  s_.return_code =
      s_.handover.Make(s_.amount_owed, db() + kDate, db() + kDocument, s_.return_code);
}

}  // namespace qvman10
