// The amount owed to a third party handed to the payables library QVMAN18,
// as the parts and the services posting make it when the user leaves the
// vehicle's item or service step: C:\QV\PRG\QVMAN18.DLL loaded, called with
// four items and unloaded at once: the posting date (8, DDMMYYYY), the amount
// (11 digits, 2 decimals), the document number (8 digits) and "000000".
// Nothing is called for an amount of zero (the return code given back is
// then `unchanged_rc`), and nothing QVMAN18 returns is relied on.
//
// The hand-over is owed from the first posting of the step that commits:
// each posting's run owes the step's new total with the date and document
// then on the screen (a held call, common/owed/owed_calls.h), so that it
// commits with the posting's writes and a posting rolled back leaves the
// total as it was. Leaving the step makes the call with what the screen then
// shows. A program killed (or ended by a failed form call) before the user
// left the step leaves the call owed, and the next start makes it once with
// the total of the postings on file.
#pragma once

#include "common/owed/owed_calls.h"
#include "platform/sys/digits.h"

namespace qv::posting {

class PayableHandover {
 public:
  // Inside a posting's run, after its writes: the step now owes
  // `amount_owed`. Nothing is owed for zero.
  void Owe(const sys::Wide& amount_owed, char* date8, char* document8);
  // The step's end, outside a run: hands `amount_owed` over and ends what
  // the step owed.
  int Make(const sys::Wide& amount_owed, char* date8, char* document8, int unchanged_rc);

 private:
  common::HeldCall held_;
};

}  // namespace qv::posting
