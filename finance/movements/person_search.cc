// "2" in "INCLAN1" or "ALTLAN1": PersonSearch, the person of the line by code
// or by the beginning of the name typed in the person name field.
//
// A blank field clears the line's person ("000000") and runs "BUSCA2". A
// text that starts with a digit asks for the code made of the digits among
// its first six characters. Any other text lists, in name order, the
// persons whose names begin with its first 20 characters (up to its last
// non-blank one), at most 100 with the count at "101" when more match; the
// name key is positioned with all 30 characters. A person found or picked
// sets the line's person code and the first 30 characters of the name, then
// "BUSCA2"; nothing found says "Registro não localizado", then "BUSCA1".
// "X" in "LE-NOME" ends the search with the action code "X", which abandons
// the include or alteration that asked for it. The reads take no lock; a
// read that fails otherwise than at the end ends the name pass, and a
// failure of the file (a damaged person) is named with the file-failure
// text instead of the list.
#include <cstring>
#include <string>

#include "common/file_status/file_status.h"
#include "common/records/account_movement_record.h"
#include "common/records/person_record.h"
#include "finance/movements/entry.h"
#include "finance/movements/entry_rules.h"
#include "platform/sys/digits.h"

namespace qvmap02 {

namespace movement = qv::records::movement;
namespace person = qv::records::person;

namespace {
constexpr char kNotFound[] = "Registro não localizado";
constexpr int kSearchWidth = 20;
}  // namespace

bool MovementEntry::SetPerson(std::string_view code6) {
  qv::rf::RecordFile& p = s_.persons;
  std::memset(p.record(), ' ', p.record_length());
  std::memcpy(p.record() + person::kCode.offset, code6.data(), 6);
  p.set_key_of_reference(0);
  if (!p.ReadKey(/*lock=*/false).ok()) return false;
  std::memcpy(line() + movement::kPerson, p.record() + person::kCode.offset, 6);
  std::memcpy(db() + kPersonName, p.record() + person::kName.offset, kPersonNameWidth);
  return true;
}

void MovementEntry::PersonSearch() {
  ClearPersonList();
  const std::string name(db() + kPersonName, kPersonNameWidth);
  if (name.find_first_not_of(' ') == std::string::npos) {
    std::memcpy(line() + movement::kPerson, "000000", 6);
    return Call("BUSCA2");
  }
  const std::string text = name.substr(0, kSearchWidth);
  auto not_found = [&] {
    Message(kNotFound);
    if (!failed()) Call("BUSCA1");
  };
  if (text[0] >= '0' && text[0] <= '9') {
    const std::string code = CodeFromSearchText(text);
    if (code == "000000" || !SetPerson(code)) return not_found();
    return Call("BUSCA2");
  }

  const int significant = SignificantLength(text);
  qv::rf::RecordFile& p = s_.persons;
  std::memset(p.record(), ' ', p.record_length());
  std::memcpy(p.record() + person::kName.offset, name.data(), kPersonNameWidth);
  std::memcpy(db() + kCount, "000", 3);
  p.set_key_of_reference(2);
  int count = 0;
  qv::common::ReadPass pass;
  if (p.Start(qv::rf::Relation::kNotLess).ok()) {
    while (pass.Next(p)) {
      const char* r = p.record();
      if (std::memcmp(r + person::kName.offset, text.data(), significant) != 0) break;
      if (++count > kPickRows) break;
      char* row = db() + kPickList + (count - 1) * kPickRowWidth;
      std::memcpy(row, r + person::kCode.offset, 6);
      std::memcpy(row + 6, r + person::kName.offset, kPickRowWidth - 6);
    }
  }
  qv::sys::StoreLast(db() + kCount, 3, count > kPickRows ? kPickRows + 1 : count);
  if (pass.failed()) return Message(pass.FailureText());
  if (count == 0) return not_found();
  Call("LE-NOME");
  if (failed() || d_.action() == 'X') return;
  const std::string chosen(db() + kChosen, 6);
  if (chosen == "000000") return Call("BUSCA1");
  if (!SetPerson(chosen)) return not_found();
  Call("BUSCA2");
}

}  // namespace qvmap02
