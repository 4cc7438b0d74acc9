// "A", Include, and "B", AlterOrDelete: one line of the account's movement
// file typed by hand, with its audit line.
//
// Include numbers the line through the common append (common/posting
// movements.h): the next number of its date, the following free one when
// another workstation took it meanwhile, and "Numeração inválida" when the
// date's 9999 is taken; the line is stored under the date typed when the
// include started, with mark "0", and the entry number written comes back
// to the form. AlterOrDelete reads the line by its date and entry number
// with a lock and holds it while the user works; "D" at "ALTLAN3" rewrites
// it under the key read (the date and entry number on the form play no
// part), any other code but "X" deletes it. A line locked elsewhere, or a
// read that fails otherwise, is refused with its reason.
//
// The audit line follows the store that took effect: the include's and the
// alteration's from the line as stored, the deletion's from the line as
// read. A store that did not take effect says why and audits nothing. A
// failed form call abandons the step: the lock is released and nothing is
// stored.
#include <cstring>
#include <string>

#include "common/audit/audit_log.h"
#include "common/file_status/file_status.h"
#include "common/posting/movements.h"
#include "common/records/account_movement_record.h"
#include "common/records/person_record.h"
#include "finance/movements/entry.h"
#include "finance/movements/entry_rules.h"
#include "platform/recfile/run.h"
#include "platform/sys/digits.h"

namespace qvmap02 {

namespace movement = qv::records::movement;
namespace person = qv::records::person;

namespace {
constexpr char kNumberingText[] = "Numeração inválida";
}  // namespace

void MovementEntry::Audit(std::string_view prefix, const char* record) {
  qv::common::AuditText text;
  MovementAuditText(text, prefix, account_code(), record);
  return_code_ = qv::common::WriteAuditLog(user(), text);
}

void MovementEntry::Include() {
  qv::rf::RecordFile& f = s_.movements;
  const std::string key_date = KeyDate({line() + movement::kDate, 8});
  const qv::posting::EntryNumber next = qv::posting::NextEntryNumber(f, key_date);
  if (next.failed) return Message(qv::common::FileFailureText(next.failure, qv::common::FileStep::kRead));
  if (next.full) return Message(kNumberingText);
  qv::sys::StoreLast(line() + movement::kEntry, movement::kEntryWidth, next.number);

  Call("INCLAN1");
  if (failed()) return;
  if (d_.action() == '2') PersonSearch();
  if (failed() || d_.action() == 'X') return;
  Call("INCLAN3");
  if (failed() || d_.action() == 'X') return;

  f.SetRecord(std::string_view(line(), movement::kMark + 1));
  std::memcpy(f.record() + movement::kDate, key_date.data(), 8);
  f.record()[movement::kMark] = '0';
  qv::posting::AppendOutcome wrote;
  qv::rf::Status committed;
  {
    qv::rf::Run run;  // the line and its audit line
    wrote = qv::posting::AppendMovement(f);
    if (wrote.written) {
      Audit("INCLUSÃO REGISTRO: OPERAÇÃO: ", f.record());
      committed = run.Commit();
    }
  }
  if (!wrote.written || !committed.ok()) {
    return Message(wrote.full ? kNumberingText
                              : qv::common::FileFailureText(wrote.written ? committed : wrote.status,
                                                            qv::common::FileStep::kStore));
  }
  qv::sys::StoreLast(line() + movement::kEntry, movement::kEntryWidth, wrote.entry);
}

qv::rf::Status MovementEntry::StoreAudited(const std::function<qv::rf::Status()>& store, std::string_view prefix,
                                           const char* record) {
  qv::rf::Status st;
  {
    qv::rf::Run run;  // the store and its audit line
    st = store();
    if (st.ok()) {
      Audit(prefix, record);
      st = run.Commit();
    }
  }
  s_.movements.Unlock();
  return st;
}

void MovementEntry::AlterOrDelete() {
  qv::rf::RecordFile& f = s_.movements;
  const std::string key = KeyDate({line() + movement::kDate, 8}) +
                          std::string(line() + movement::kEntry, movement::kEntryWidth);
  std::memset(f.record(), ' ', f.record_length());
  std::memcpy(f.record(), key.data(), movement::kKeyWidth);
  f.set_key_of_reference(0);
  const qv::rf::Status read = f.ReadKey(/*lock=*/true);
  if (!read.ok()) {
    return Message(read.invalid_key()
                       ? "Lançamento operação não localizado"
                       : qv::common::FileFailureText(read, qv::common::FileStep::kRead));
  }
  const std::string as_read(f.record(), movement::kMark + 1);
  std::memcpy(line(), as_read.data(), as_read.size());
  std::memcpy(line() + movement::kDate, FormDate(as_read).data(), 8);

  qv::rf::RecordFile& p = s_.persons;
  std::memset(p.record(), ' ', p.record_length());
  std::memcpy(p.record() + person::kCode.offset, as_read.data() + movement::kPerson, 6);
  p.set_key_of_reference(0);
  if (p.ReadKey(/*lock=*/false).ok()) {
    std::memcpy(db() + kPersonName, p.record() + person::kName.offset, kPersonNameWidth);
  } else {
    std::memset(db() + kPersonName, ' ', kPersonNameWidth);
  }

  auto abandon = [&] { f.Unlock(); };
  Call("ALTLAN1");
  if (failed()) return abandon();
  if (d_.action() == '2') PersonSearch();
  if (failed() || d_.action() == 'X') return abandon();
  Call("ALTLAN3");
  if (failed() || d_.action() == 'X') return abandon();

  if (d_.action() == 'D') {
    f.SetRecord(std::string_view(line(), movement::kMark + 1));
    std::memcpy(f.record(), key.data(), movement::kKeyWidth);  // the key read
    const qv::rf::Status rewrote =
        StoreAudited([&] { return f.Rewrite(); }, "ALTERAÇÃO REGISTRO: OPERAÇÃO: ", f.record());
    if (!rewrote.ok()) Message(qv::common::FileFailureText(rewrote, qv::common::FileStep::kStore));
    return;
  }
  const qv::rf::Status deleted =
      StoreAudited([&] { return f.Delete(); }, "EXCLUSÃO REGISTRO: OPERAÇÃO: ", as_read.data());
  if (!deleted.ok()) Message(qv::common::FileFailureText(deleted, qv::common::FileStep::kStore));
}

}  // namespace qvmap02
