/*
 * Checks EAN-13 codes, carries garage balances from one ledger day to the next and formats a day
 * as a semicolon-separated line. The functions keep no state of their own. Chaining and export
 * lines need days in date order and the same running values passed back, since a call leaves there
 * what the next one starts from.
 */
#include "registers/items/item_rules.h"

#include <string_view>

#include "common/edited_numbers/edited_number.h"
#include "common/records/item_ledger_record.h"

namespace qvman02 {
namespace {

namespace lg = qv::records::ledger;
using qv::sys::Wide;

Wide Value(const char* rec, int at) { return qv::sys::ReadDigits(rec + at, lg::kValueWidth); }

// Signed values held in 8 digits, as the columns carry them.
Wide Held8(const Wide& v) {
  // The sign is put back after the cut: -123456789 becomes -23456789.
  const Wide low = v.abs() % Wide::Pow10(8);
  return v.negative() ? -low : low;
}

}  // namespace

int EanCheckDigit(const char* ean13) {
  int odd = 0, even = 0;
  for (int i = 0; i < 12; ++i) {
    const int d = ean13[i] & 0x0F;  // as digit fields are read
    (i % 2 == 0 ? odd : even) += d;
  }
  const int s = 3 * even + odd;
  // The digits 123456789012 give 3 x 22 + 26 = 92, so the check digit is 8.
  return s % 10 == 0 ? 0 : 10 - s % 10;
}

bool EanIsValid(const char* ean13) { return EanCheckDigit(ean13) == (ean13[12] & 0x0F); }

bool ChainLedgerDay(char* rec, Wide* running) {
  Wide closing[lg::kGarageCount];
  // All closings are worked out before the record is touched, so one that does not fit leaves the
  // whole day unwritten.
  for (int g = 1; g <= lg::kGarageCount; ++g) {
    const int b = qv::records::LedgerGarageOffset(g);
    Wide c = running[g - 1] + Value(rec, b + lg::kEntries) - Value(rec, b + lg::kIssues) -
             Value(rec, b + lg::kEntryReversals) + Value(rec, b + lg::kIssueReversals);
    // A shortfall is dropped, not carried: opening 10 with issues of 15 closes at 0, and the next
    // day opens at 0.
    if (c.negative()) c = 0;
    if (!qv::sys::Fits(c, lg::kValueWidth)) return false;
    closing[g - 1] = c;
  }
  for (int g = 1; g <= lg::kGarageCount; ++g) {
    const int b = qv::records::LedgerGarageOffset(g);
    qv::sys::StoreIfFits(rec + b + lg::kOpeningBalance, lg::kValueWidth, running[g - 1]);
    qv::sys::StoreIfFits(rec + b + lg::kFinalBalance, lg::kValueWidth, closing[g - 1]);
    running[g - 1] = closing[g - 1];
  }
  return true;
}

std::string LedgerDayLine(const char* day, int block, const LedgerTank& t, Wide* previous_final) {
  namespace edit = qv::edit;
  constexpr std::size_t kLineWidth = 176;
  const Wide unaccounted = Held8(t.final_reading - t.initial - t.output);
  Wide gap = 0;
  // A previous final of 700 and an initial of 690 give a gap of 10.
  if (!previous_final->zero() && *previous_final != t.initial) {
    gap = Held8(*previous_final - t.initial);
  }
  *previous_final = t.final_reading;
  auto quantity = [&](int at) {
    return edit::EditDigits(day + at, lg::kValueWidth, 4, edit::kQuantityMask);
  };
  std::string line = ";" + edit::EditDateSlashes(std::string_view(day, 8));
  for (int field : {lg::kOpeningBalance, lg::kEntries, lg::kEntryReversals, lg::kIssues,
                    lg::kIssueReversals, lg::kFinalBalance}) {
    line += ";" + quantity(block + field);
  }
  // Unit values are read from the day itself, not from the garage's block, so they are the same
  // for every garage.
  line += ";" + quantity(lg::kEntryUnitValue);
  line += ";" + quantity(lg::kIssueUnitValue);
  line += ";" + edit::EditNumber(t.initial, 0, edit::kReadingMask);
  line += ";" + edit::EditNumber(t.final_reading, 0, edit::kReadingMask);
  line += ";" + edit::EditNumber(t.dipstick, 0, edit::kDipstickMask);
  line += ";" + edit::EditNumber(unaccounted, 0, edit::kSignedCountMask);
  line += ";" + edit::EditNumber(gap, 0, edit::kSignedCountMask);
  line.resize(kLineWidth, ' ');
  return line;
}

}  // namespace qvman02
