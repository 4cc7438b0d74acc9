/*
 * Refreshes the daily issue averages held in an item record. DaysSince takes the first-entry date
 * from the record, has ItemDayCount turn it into a divisor, cuts that to its last digits when
 * asked, and stores the quotients back into the same buffer; no file is written here.
 */
#include "common/ledger/days_since.h"

#include "common/records/item_record.h"
#include "platform/sys/dates.h"
#include "platform/sys/digits.h"

namespace qv::ledger {

namespace {
using records::ItemGarageField;
namespace item = records::item;
using sys::Wide;
}  // namespace

std::int64_t ItemDayCount(std::string_view first_yyyymmdd, std::string_view today_yyyymmdd) {
  const std::int64_t first = sys::DayNumber(first_yyyymmdd);
  if (first == 0) return 0;
  const std::int64_t today = sys::DayNumber(today_yyyymmdd);
  const std::int64_t days = first > today ? first - today : today - first;
  return days == 0 ? 1 : days;
}

std::int64_t DaysSince(char* rec, std::string_view today_yyyymmdd, int count_digits) {
  std::int64_t days = ItemDayCount(
      std::string_view(rec + item::kFirstEntryDate.offset, item::kFirstEntryDate.width),
      today_yyyymmdd);
  if (days == 0) return 0;
  // With four digits, 10005 days become 5, and 20000 become 0, raised to 1 because the loop below
  // divides by the count.
  if (count_digits > 0) {
    std::int64_t modulus = 1;
    for (int i = 0; i < count_digits; ++i) modulus *= 10;
    days %= modulus;
    if (days == 0) days = 1;
  }
  const Wide largest = Wide::Pow10(item::kGarageFieldWidth) - 1;
  for (int g = 1; g <= item::kGarageCount; ++g) {
    // 4 decimals in, 6 out: issued x 100 / days.
    const Wide issued =
        sys::ReadDigits(rec + ItemGarageField(g, item::kIssuedQuantity), item::kGarageFieldWidth);
    // 12.5000 issued is stored as 125000; over 5 days 12500000 / 5 gives 2500000, which reads as
    // 2.500000.
    Wide average = issued * 100 / Wide(days);
    if (average > largest) average = largest;
    sys::StoreLast(rec + ItemGarageField(g, item::kDailyIssueAverage), item::kGarageFieldWidth,
                   average);
  }
  return days;
}

}  // namespace qv::ledger
