#include "common/posting/payable_handover.h"

#include <cstring>

#include "common/owed/owed_calls.h"

namespace qv::posting {

int HandOverAmountOwed(const sys::Wide& amount_owed, char* date8, char* document8,
                       int unchanged_rc) {
  if (amount_owed.zero()) return unchanged_rc;
  char amount[11];
  sys::StoreLast(amount, sizeof amount, amount_owed);
  char party[6];
  std::memset(party, '0', sizeof party);
  return common::CallOnceCommitted(
      {"C:\\QV\\PRG\\QVMAN18.DLL", {{date8, 8}, {amount, 11}, {document8, 8}, {party, 6}}});
}

}  // namespace qv::posting
