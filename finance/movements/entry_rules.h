// The rules of the movement entry: functions over records and plain values,
// no form call and no data-block offset inside.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/audit/audit_log.h"
#include "platform/sys/digits.h"

namespace qvmap02 {

// DDMMYYYY as YYYYMMDD and back, character for character (no check).
std::string KeyDate(std::string_view ddmmyyyy);
std::string FormDate(std::string_view yyyymmdd);

// The person code a search text asks for when it starts with a digit: the
// digits among its first six characters, in order, right-aligned with zeros
// in front ("12AB" -> "000012", "1234567" -> "123456").
std::string CodeFromSearchText(std::string_view text20);
// The significant length of the 20-character search text: the position of
// its last non-blank character.
int SignificantLength(std::string_view text20);

// The audit text of a line (a 91-byte record): the prefix, the account code,
// " VALOR: ", the value as ZZZ.ZZZ.ZZ9,99, " CADASTRO: ", the person code.
void MovementAuditText(qv::common::AuditText& text, std::string_view prefix_utf8,
                       std::string_view account6, const char* line91);

// Whether the hand-over takes a line: not handed over, not a debit.
bool IsOpenCredit(const char* line91);

// The largest sum that the 11-digit amount handed over holds.
inline constexpr long long kLargestSum = 99999999999LL;

}  // namespace qvmap02
