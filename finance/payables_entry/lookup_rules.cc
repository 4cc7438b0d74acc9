/*
 * Converts between what the form holds for a look-up field and what the registers need. An action
 * code selects a row of a constant table, and the row's register then decides key widths, field
 * positions and row layout. A typed code becomes a key through TypedCodeKey, a chosen row through
 * ChosenCodeKey, and both give a key as wide as PrimeKeyWidth says, except that a typed code
 * without significant digits gives an empty one. PickRow starts each row with the ten digits that
 * ChosenCodeKey later cuts down.
 */
#include "finance/payables_entry/lookup_rules.h"

#include <cstring>

#include "common/records/person_record.h"
#include "common/records/text_register_records.h"

namespace qvmap01 {

namespace t = qv::records::title;

namespace {

constexpr t::Field kNoField{0, 0};

constexpr LookUpMember kMembers[] = {
    {'2', 0, Register::kPersons, 6, 6, t::kSupplier, kNoField, "RETORNO2", "RETORNO1",
     BlankRule::kSearch, nullptr},
    {'3', 1, Register::kHistoryTexts, 4, 4, t::kHistory, kNoField, "RETORNO3", "RETORNO2",
     BlankRule::kSearch, nullptr},
    {'4', 2, Register::kLinkTexts, 4, 4, t::kLink, kNoField, "RETORNO4", "RETORNO3",
     BlankRule::kKeepCode, nullptr},
    {'8', 3, Register::kCostCentres, 8, 10, t::kCostCentre1, kNoField, "RETORNO5", "RETORNO4",
     BlankRule::kSearch, nullptr},
    {'+', 4, Register::kCostCentres, 8, 10, t::kCostCentre2, t::kCostCentre2Amount, "RETORNO7",
     "RETORNO6", BlankRule::kClearShare, "VAZIO2"},
    {'-', 5, Register::kCostCentres, 8, 10, t::kCostCentre3, t::kCostCentre3Amount, "RETORNO9",
     "RETORNO8", BlankRule::kClearShare, "VAZIO3"},
};

// `value` with its leading zeros shown as blanks, at most `most` of them.
std::string SuppressZeros(std::string_view digits, int most) {
  std::string out(digits);
  // Stopping at size - 1 keeps the last digit even for zero: "000120" gives "   120" and "000000"
  // gives "     0".
  for (int i = 0; i < most && i < static_cast<int>(out.size()) - 1 && out[i] == '0'; ++i) {
    out[i] = ' ';
  }
  return out;
}

}  // namespace

const LookUpMember* MemberFor(char action) {
  for (const LookUpMember& m : kMembers) {
    if (m.action == action) return &m;
  }
  return nullptr;
}

int PrimeKeyWidth(Register reg) {
  switch (reg) {
    case Register::kPersons:
      return 6;
    case Register::kCostCentres:
      return 10;
    default:
      return 4;
  }
}

int NameKeyWidth(Register reg) { return reg == Register::kPersons ? 40 : 30; }

int NameKeyIndex(Register reg) { return reg == Register::kPersons ? 2 : 1; }

t::Field CodeOf(Register reg) { return {0, PrimeKeyWidth(reg)}; }

t::Field NameOf(Register reg) {
  switch (reg) {
    case Register::kPersons:
      return {qv::records::person::kName.offset, 40};
    case Register::kCostCentres:
      return {qv::records::cost_centre::kText, 30};
    default:
      return {qv::records::text_register::kText, 30};
  }
}

std::string TypedCodeKey(std::string_view text20, const LookUpMember& m) {
  char work[8];
  std::memset(work, '0', 8);
  int at = 8;
  // Right to left, skipping anything but digits, so punctuation and blanks may stand anywhere:
  // "12.34 " for a supplier fills the work area as "00001234" and gives "001234". The text must
  // hold at least `examined` characters.
  for (int i = m.examined - 1; i >= 0 && at > 0; --i) {
    const char c = text20[i];
    if (c >= '0' && c <= '9') work[--at] = c;
  }
  if (std::string_view(work, 8) == "00000000") return {};
  if (m.reg == Register::kCostCentres) return "00" + std::string(work, 8);
  const int w = PrimeKeyWidth(m.reg);
  return std::string(work + 8 - w, w);
}

std::string ChosenCodeKey(std::string_view code10, Register reg) {
  const int w = PrimeKeyWidth(reg);
  // "0000001234" gives "001234" for persons and "1234" for the texts.
  return std::string(code10.substr(10 - w));
}

std::string EditedCostCentre(std::string_view code10) {
  // Groups of 1, 2, 2, 2 and 3 digits.
  std::string out;
  bool shown = false;
  for (int i = 0; i < 10; ++i) {
    if (i == 1 || i == 3 || i == 5 || i == 7) out += shown ? '.' : ' ';
    const char c = code10[i];
    if (c != '0' || i == 9) shown = true;
    out += shown ? c : ' ';
  }
  return out;
}

std::string PickRow(const char* record, Register reg) {
  std::string row;
  const t::Field name = NameOf(reg);
  const std::string_view text(record + name.offset, name.width);
  // The fillers differ so that each layout comes to 65 characters, for persons 10 + 6 + 1 + 40 +
  // 8. LookUp copies a fixed width out of the row without testing its length, so a changed column
  // needs its filler changed too.
  switch (reg) {
    case Register::kPersons:
      row = "0000" + std::string(record, 6);
      row += SuppressZeros(std::string_view(record, 6), 5) + " " + std::string(text) +
             std::string(8, ' ');
      break;
    case Register::kCostCentres:
      row = std::string(record, 10);
      row += EditedCostCentre(std::string_view(record, 10)) + " " + std::string(text) +
             std::string(10, ' ');
      break;
    default:
      row = "000000" + std::string(record, 4);
      row += "  " + SuppressZeros(std::string_view(record, 4), 3) + " " + std::string(text) +
             std::string(18, ' ');
      break;
  }
  return row;
}

}  // namespace qvmap01
