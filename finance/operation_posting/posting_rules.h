// The rules of the operation posting, over the 98-byte financing record
// image (common/records/vehicle_financing_record.h) and plain values; no
// form call and no data-block offset inside.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/sys/digits.h"

namespace qvman81 {

// The record proposed to a vehicle without one: 98 "0", the plate, the
// rate record's two amounts per km|h and its two per day summed (`rate88`
// null: no rate record, both zero), the caller's start date (DDMMYYYY). A
// sum that does not fit its 11 digits keeps its low digits: it is a
// proposal the user sees and may change, checked when it is posted.
void ProposeFinancing(char* image98, std::string_view plate9, const char* rate88,
                      std::string_view start_ddmmyyyy);

// The days of the period: 0 when either date is zero or not a calendar
// date, otherwise the size of the difference of their day numbers.
std::int64_t DayCount(const char* image98);

struct PeriodPosting {
  std::string refused;  // UTF-8; empty when the period may be posted
  qv::sys::Wide amount; // cents
  std::int64_t days = 0;
};

// The checks in their order ("Valores inválidos", "Datas inválidas",
// "Km|H inválidos"), then the amount: fixed + rate per km|h x (final -
// initial) + rate per day x days, formed in thousandths and cut to cents, a
// term whose rate is zero left out. An amount, total km|h, total days or
// total amount that would not fit its field is refused with "Valores
// inválidos" (the month accumulator is the caller's test).
PeriodPosting ComputePosting(const char* image98);

// The roll forward after a posting, in its order: the totals grow by the
// period's km|h (when final >= initial), days and amount; the initial
// reading takes the final one when higher; the start date the end date when
// there is one; fixed amount, final reading and end date become zero.
void RollForward(char* image98, const PeriodPosting& posted);

}  // namespace qvman81
