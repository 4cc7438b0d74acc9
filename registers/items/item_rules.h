// The rules of the item register, over records and plain values, with no form
// and no data block: the EAN check, the balances of one ledger day, and one
// day's line of the ledger export. The daily issue averages of an item are a
// rule every program shares (common/ledger/days_since.h).
#pragma once

#include <string>

#include "platform/sys/digits.h"

namespace qvman02 {

// VALIDA-EAN: the EAN-13 check digit (GS1) of the 13 digits as stored:
// 10 - (3 x the even positions + the odd positions of the first 12) mod 10,
// 0 when that is 10. A right-aligned shorter code (EAN-8, UPC-A) with leading
// zeros passes when its own check digit is right, and so do 13 zeros.
int EanCheckDigit(const char* ean13);

// True when the stored 13th digit equals the computed one.
bool EanIsValid(const char* ean13);

// Chains one ledger day (item_ledger_record.h) on from the running closing
// balances of its six garages: each garage opens with its running balance and
// closes with it plus entries and issue reversals, less issues and entry
// reversals; a closing balance below zero is held at zero. Movements and unit
// values are never changed. False, with the record and the balances
// unchanged, when a closing balance needs a seventh digit before the comma.
bool ChainLedgerDay(char* day, qv::sys::Wide* running);

// One day's tank figures for the export (zeros when the day has none).
struct LedgerTank {
  qv::sys::Wide initial, final_reading, output, dipstick;
};

// The export's line for one ledger day of one garage (`garage_block`, its
// offset in the day record), 176 characters: ";", the date DD/MM/YYYY, the
// garage's six balances and movements, the two unit values, the tank's
// readings and dipstick, what the tank does not account for (final - initial
// - output) and the gap from the previous day's final reading
// (`previous_final`, which the line then sets to this day's; no gap while it
// is zero). Signed values are held to their last 8 digits.
std::string LedgerDayLine(const char* day, int garage_block, const LedgerTank& tank,
                          qv::sys::Wide* previous_final);

}  // namespace qvman02
