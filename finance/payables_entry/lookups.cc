// The six look-ups of the entry form: one routine, the member of
// lookup_rules.h its parameter. A read or positioning that fails ends the
// search and is never taken as a found record.
#include <cstdio>
#include <cstring>

#include "common/records/text_register_records.h"
#include "finance/payables_entry/entry.h"

namespace qvmap01 {

namespace t = qv::records::title;

namespace {

constexpr char kNotFound[] = "Registro não localizado";
constexpr char kNoPostings[] = "Código não aceita lançamento";

bool Blank(const char* text20) {
  for (int i = 0; i < kTextWidth; ++i) {
    if (text20[i] != ' ') return false;
  }
  return true;
}

// A read or positioning that failed: a lock says so, anything else is a
// record not found.
const char* FailureText(qv::rf::Status st) {
  return st.runtime_error() == qv::rf::rt::kRecordLocked ? "Registro bloqueado" : kNotFound;
}

}  // namespace

qv::rf::RecordFile& PayableEntry::RegisterFile(Register reg) {
  switch (reg) {
    case Register::kPersons:
      return s_.persons;
    case Register::kHistoryTexts:
      return s_.histories;
    case Register::kLinkTexts:
      return s_.links;
    case Register::kCostCentres:
      break;
  }
  return s_.cost_centres;
}

void PayableEntry::Fail(const LookUpMember& m, const char* message) {
  if (message != nullptr) {
    Message(message);
    if (failed()) return;
  }
  Call(m.failure);
}

void PayableEntry::LookUp(const LookUpMember& m) {
  char* field = text(m.text_index);
  const char* shown = s_.shown + m.text_index * kTextWidth;
  // A text left as it was shown for the title read: nothing is read.
  if (!Blank(field) && std::memcmp(field, shown, kTextWidth) == 0) {
    Call(m.success);
    return;
  }
  if (Blank(field)) {
    if (m.blank == BlankRule::kKeepCode) {
      Call(m.success);
      return;
    }
    if (m.blank == BlankRule::kClearShare) {
      std::memset(image() + m.code_field.offset, '0', m.code_field.width);
      std::memset(image() + m.amount_field.offset, '0', m.amount_field.width);
      Call(m.blank_procedure);
      return;
    }
  }
  ClearPickList();
  if (field[0] >= '0' && field[0] <= '9') {
    const std::string key = TypedCodeKey(std::string_view(field, kTextWidth), m);
    if (key.empty()) {
      Fail(m, kNotFound);
      return;
    }
    ReadAndAccept(m, key);
    return;
  }

  // The name search: from the first name not less than the text, while the
  // names begin with the text's characters up to its last non-blank one.
  qv::rf::RecordFile& f = RegisterFile(m.reg);
  const t::Field name = NameOf(m.reg);
  int typed = kTextWidth;
  while (typed > 0 && field[typed - 1] == ' ') --typed;
  f.set_key_of_reference(NameKeyIndex(m.reg));
  std::memset(f.record() + name.offset, ' ', name.width);
  std::memcpy(f.record() + name.offset, field, kTextWidth);
  int count = 0;
  const char* refused = nullptr;
  qv::rf::Status st = f.Start(qv::rf::Relation::kNotLess);
  if (st.error()) refused = FailureText(st);
  if (st.ok()) {
    for (;;) {
      st = f.ReadNext();
      if (!st.ok()) {
        if (st.error()) refused = FailureText(st);
        break;
      }
      const char* r = f.record();
      if (m.reg == Register::kCostCentres &&
          r[qv::records::cost_centre::kPostingFlag] == qv::records::cost_centre::kNoPostings) {
        continue;
      }
      if (std::memcmp(r + name.offset, field, typed) != 0) break;
      if (++count > kPickRows) break;
      const std::string row = PickRow(r, m.reg);
      std::memcpy(db() + kPickList + (count - 1) * kPickRowWidth, row.data(), kPickRowWidth);
    }
  }
  char counter[4];
  std::snprintf(counter, sizeof counter, "%03d", count);
  std::memcpy(db() + kCount, counter, 3);
  if (refused != nullptr && count == 0) {
    Fail(m, refused);
    return;
  }
  if (count == 0) {
    Fail(m, kNotFound);
    return;
  }
  // The chosen code is the form's answer: zeros unless a row is chosen.
  std::memset(db() + kChosenCode, '0', 10);
  Call("LE-NOME");
  if (d_.action() == 'Z' || d_.action() == 'F') return;
  const std::string_view chosen(db() + kChosenCode, 10);
  if (chosen == "0000000000") {
    Fail(m, nullptr);
    return;
  }
  ReadAndAccept(m, ChosenCodeKey(chosen, m.reg));
}

void PayableEntry::ReadAndAccept(const LookUpMember& m, const std::string& key) {
  qv::rf::RecordFile& f = RegisterFile(m.reg);
  f.set_key_of_reference(0);
  std::memcpy(f.record(), key.data(), key.size());
  const qv::rf::Status st = f.ReadKey();
  if (!st.ok()) {
    // Not on file, or a read that failed: never taken as found.
    Fail(m, FailureText(st));
    return;
  }
  const char* r = f.record();
  if (m.reg == Register::kCostCentres &&
      r[qv::records::cost_centre::kPostingFlag] == qv::records::cost_centre::kNoPostings) {
    Fail(m, kNoPostings);
    return;
  }
  std::memcpy(image() + m.code_field.offset, r, m.code_field.width);
  std::memcpy(text(m.text_index), r + NameOf(m.reg).offset, kTextWidth);
  if (m.reg == Register::kPersons) std::memcpy(s_.supplier, r, sizeof s_.supplier);
  Call(m.success);
}

}  // namespace qvmap01
