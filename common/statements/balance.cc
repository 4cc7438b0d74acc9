#include "common/statements/balance.h"

#include <cstring>

#include "common/edited_numbers/edited_number.h"

namespace qv::statements {

void ApplyToBalance(DebitCreditBalance& b, const sys::Wide& value, char type) {
  if (type == b.letter) {
    b.magnitude = b.magnitude + value;
  } else if (b.magnitude > value) {
    b.magnitude = b.magnitude - value;
  } else {
    b.magnitude = value - b.magnitude;
    b.letter = type;
  }
}

std::string AmountEdit(const sys::Wide& cents) {
  if (cents == 0) return std::string(kAmountWidth, ' ');
  return edit::EditNumber(cents, 2, "ZZZ.ZZZ.ZZZ.ZZ9,99");
}

std::string ShortDate(const char* d) {
  return std::string(d + 6, 2) + "/" + std::string(d + 4, 2) + "/" + std::string(d + 2, 2);
}

void ConvertPeriodDate(char* date8) {
  char out[8];
  std::memcpy(out, date8 + 4, 4);
  std::memcpy(out + 4, date8 + 2, 2);
  std::memcpy(out + 6, date8, 2);
  std::memcpy(date8, out, 8);
}

}  // namespace qv::statements
