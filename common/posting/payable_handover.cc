/*
 * Builds the one QVMAN18 call that both entry points share and passes it to the held call. Owe
 * records it among a posting's writes and Make carries it out when the step ends, so both describe
 * the hand-over with the same four items.
 */
#include "common/posting/payable_handover.h"

#include <cstring>

namespace qv::posting {
namespace {

// The four items, the amount and the party kept in the caller's buffers.
common::OutsideCall HandoverCall(const sys::Wide& amount_owed, char* date8, char* document8,
                                 char* amount11, char* party6) {
  sys::StoreLast(amount11, 11, amount_owed);
  std::memset(party6, '0', 6);
  return {"C:\\QV\\PRG\\QVMAN18.DLL", {{date8, 8}, {amount11, 11}, {document8, 8}, {party6, 6}}};
}

}  // namespace

void PayableHandover::Owe(const sys::Wide& amount_owed, char* date8, char* document8) {
  if (amount_owed.zero()) return;
  // HandoverCall fills both buffers and the call is made from them, so they are declared here and
  // outlast the held_ call below.
  char amount[11], party[6];
  held_.Owe(HandoverCall(amount_owed, date8, document8, amount, party));
}

int PayableHandover::Make(const sys::Wide& amount_owed, char* date8, char* document8,
                          int unchanged_rc) {
  if (amount_owed.zero()) return unchanged_rc;
  char amount[11], party[6];
  return held_.Make(HandoverCall(amount_owed, date8, document8, amount, party));
}

}  // namespace qv::posting
