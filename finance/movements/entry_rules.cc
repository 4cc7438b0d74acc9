/*
 * Helpers for the steps of the movement entry: they turn dates between form order and key order,
 * take a code or a length out of search text, lay a record's fields into the audit text and test a
 * record for the hand-over. They keep no state between calls.
 */
#include "finance/movements/entry_rules.h"

#include "common/edited_numbers/edited_number.h"
#include "common/records/account_movement_record.h"

namespace qvmap02 {

namespace movement = qv::records::movement;

// Year first makes the keys sort by time: "31012024" becomes "20240131".
std::string KeyDate(std::string_view d) {
  return std::string(d.substr(4, 4)) + std::string(d.substr(2, 2)) + std::string(d.substr(0, 2));
}

std::string FormDate(std::string_view d) {
  return std::string(d.substr(6, 2)) + std::string(d.substr(4, 2)) + std::string(d.substr(0, 4));
}

std::string CodeFromSearchText(std::string_view text) {
  std::string digits;
  for (std::size_t i = 0; i < 6 && i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9') digits += text[i];
  }
  // At most six digits were collected, so the unsigned subtraction cannot wrap; "1A2" leaves "12"
  // and gets four zeros in front.
  return std::string(6 - digits.size(), '0') + digits;
}

int SignificantLength(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  // An all-blank text gives 0; in "AB C " the last non-blank is at index 3, which gives 4.
  return last == std::string_view::npos ? 0 : static_cast<int>(last + 1);
}

void MovementAuditText(qv::common::AuditText& text, std::string_view prefix_utf8,
                       std::string_view account6, const char* line) {
  const std::string value =
      qv::edit::EditDigits(line + movement::kValue, movement::kValueWidth, 2, "ZZZ.ZZZ.ZZ9,99");
  text.Literal(prefix_utf8)
      .Field(account6.data(), 6)
      .Literal(" VALOR: ")
      .Field(value.data(), static_cast<int>(value.size()))
      .Literal(" CADASTRO: ")
      .Field(line + movement::kPerson, movement::kPersonWidth);
}

bool IsOpenCredit(const char* line) {
  return line[movement::kMark] != '1' && line[movement::kType] != 'D';
}

}  // namespace qvmap02
