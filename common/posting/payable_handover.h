// The amount owed to a third party handed to the payables library QVMAN18,
// as the parts and the services posting make it when the user leaves the
// vehicle's item or service cycle: C:\QV\PRG\QVMAN18.DLL loaded, called with
// four items and unloaded at once: the posting date (8, DDMMYYYY), the amount
// (11 digits, 2 decimals), the document number (8 digits) and "000000".
// Nothing is called for an amount of zero (the return code given back is
// then `unchanged_rc`), and nothing QVMAN18 returns is relied on. Inside a
// run the amount is owed with the run's writes and handed over once it has
// committed (common/owed/owed_calls.h).
#pragma once

#include "platform/sys/digits.h"

namespace qv::posting {

int HandOverAmountOwed(const sys::Wide& amount_owed, char* date8, char* document8,
                       int unchanged_rc);

}  // namespace qv::posting
