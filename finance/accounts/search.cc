// SearchAccounts (code "000000" at "INICIA") and SearchPersons (owner
// "000000" at the edit step), each after "CONSULTA" took the search text.
//
// SearchAccounts walks the accounts in code order and keeps those whose
// description sorts at or after the search text (a lower bound, not a
// prefix); above 100 of them it stops at once and shows nothing, the code on
// the form staying "000000". SearchPersons lists the next 100 names from the
// search point, whatever they begin with, and leaves the count at "101" when
// more follow. Both read without a lock; a read that fails otherwise than at
// the end ends the pass and says why.
#include <cstring>

#include "common/file_status/file_status.h"
#include "common/records/operation_account_record.h"
#include "common/records/person_record.h"
#include "finance/accounts/account_rules.h"
#include "finance/accounts/register.h"
#include "platform/sys/digits.h"

namespace qvmap21 {

namespace account = qv::records::account;
namespace person = qv::records::person;

namespace {

void PutRow(char* row, const char* code6, const char* name30) {
  std::memcpy(row, code6, 6);
  std::memcpy(row + 6, name30, kPickRowWidth - 6);
}

}  // namespace

void AccountRegister::SearchAccounts() {
  ClearPickList();
  std::memcpy(db() + kCount, "000", 3);
  qv::rf::RecordFile& f = s_.accounts;
  std::memset(f.record(), ' ', f.record_length());
  std::memcpy(f.record() + account::kCode, "000000", 6);
  f.set_key_of_reference(0);
  if (!f.Start(qv::rf::Relation::kNotLess).ok()) return;

  const std::string_view search(db() + kSearch, kSearchWidth);
  int count = 0;
  qv::rf::Status read;
  while ((read = f.ReadNext()).ok()) {
    const char* a = f.record();
    if (!DescriptionQualifies({a + account::kDescription, account::kDescriptionWidth}, search)) {
      continue;
    }
    if (++count > kPickRows) {
      qv::sys::StoreLast(db() + kCount, 3, count);
      return;  // no list: the code on the form stays "000000"
    }
    qv::sys::StoreLast(db() + kCount, 3, count);
    PutRow(db() + kPickList + (count - 1) * kPickRowWidth, a + account::kCode,
           a + account::kDescription);
  }
  if (!read.at_end()) {
    Message(qv::common::FileFailureText(read, qv::common::FileStep::kRead));
    if (failed()) return;
  }
  if (count == 0) return;
  Call("LE-NOME");
  if (failed()) return;
  std::memcpy(form_code(), db() + kPicked, 6);
}

void AccountRegister::SearchPersons() {
  ClearPickList();
  std::memcpy(db() + kCount, "000", 3);
  qv::rf::RecordFile& f = s_.persons;
  std::memset(f.record(), ' ', f.record_length());
  std::memcpy(f.record() + person::kName.offset, db() + kSearch, kSearchWidth);
  f.set_key_of_reference(2);
  if (!f.Start(qv::rf::Relation::kNotLess).ok()) return;

  int count = 0;
  qv::rf::Status read;
  while ((read = f.ReadNext()).ok()) {
    if (++count > kPickRows) break;
    const char* p = f.record();
    PutRow(db() + kPickList + (count - 1) * kPickRowWidth, p + person::kCode.offset,
           p + person::kName.offset);
  }
  qv::sys::StoreLast(db() + kCount, 3, count > kPickRows ? kPickRows + 1 : count);
  if (!read.ok() && !read.at_end()) {
    Message(qv::common::FileFailureText(read, qv::common::FileStep::kRead));
    if (failed()) return;
  }
  if (count == 0) return;
  Call("LE-NOME");
  if (failed()) return;
  std::memcpy(db() + kAccountOwner, db() + kPicked, 6);
}

}  // namespace qvmap21
