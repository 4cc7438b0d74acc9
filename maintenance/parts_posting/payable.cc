// PayableHandover: when the user leaves the item stage of a vehicle whose
// work a third party did, the amount owed goes to the payables library
// QVMAN18, loaded as C:\QV\PRG\QVMAN18.DLL, called with four items and
// unloaded at once: the posting date (8, DDMMYYYY), the amount (11 digits,
// 2 decimals), the document number (8 digits) and "000000". Nothing is
// called for an amount of zero, and nothing QVMAN18 returns is relied on;
// the amount is reset when the next vehicle is taken.
#include <cstring>

#include "maintenance/parts_posting/parts_posting.h"
#include "platform/loader/loader.h"

namespace qvman08 {

void PartsPosting::PayableHandover() {
  if (s_.amount_owed.zero()) return;
  char amount[11];
  qv::sys::StoreLast(amount, sizeof amount, s_.amount_owed);
  char party[6];
  std::memset(party, '0', sizeof party);
  s_.return_code = qv::loader::CallProgram(
      "C:\\QV\\PRG\\QVMAN18.DLL",
      {{db() + kDate, 8}, {amount, 11}, {db() + kDocument, 8}, {party, 6}});
}

}  // namespace qvman08
