// "L", HandOver: the account's open credits (every line not handed over and
// not a debit, whatever its date) summed and handed to the payables library
// QVMAN18 as one amount dated today, referenced "00" + the account code, in
// the name of the account's owner as read at the account's choice.
//
// Pass 1 reads the file for input and remembers the key of each line it
// sums. Nothing is called for a sum of zero, nor for one that does not fit
// the 11 digits handed over (that one says so). QVMAN18 leaves the amount at
// zero when it takes it; only then pass 2 marks exactly the lines summed
// (mark "1"): each is read with a lock and marked only while it is still an
// open line that is not a debit, so a line added, changed or handed over
// meanwhile is neither marked without having been summed nor marked twice.
// A summed line that another workstation holds is tried again for a short,
// bounded time; one still held stays open, and one message names the lines
// left open whose amount was handed over. The file is open for update again
// when the step returns to the menu. A read that fails otherwise than at the
// end ends pass 1, whose sum then covers exactly the lines remembered.
#include <cstring>
#include <string>
#include <vector>

#include "common/posting/step_retry.h"
#include "common/records/account_movement_record.h"
#include "finance/movements/entry.h"
#include "finance/movements/entry_rules.h"
#include "platform/loader/loader.h"
#include "platform/sys/dates.h"
#include "platform/sys/digits.h"

namespace qvmap02 {

namespace movement = qv::records::movement;
namespace account = qv::records::account;

namespace {

constexpr char kSumTooLarge[] = "Soma dos créditos em aberto excede 999.999.999,99: nada foi repassado";
constexpr char kLeftOpen[] = "Lançamentos repassados e não marcados: ";

std::string ListedKey(const std::string& key) {
  return FormDate(key.substr(0, 8)).insert(4, "/").insert(2, "/") + "-" + key.substr(8, 4);
}

}  // namespace

void MovementEntry::HandOver() {
  qv::rf::RecordFile& f = s_.movements;
  if (f.is_open()) f.Close();
  f.Open(qv::rf::OpenMode::kInput, qv::rf::LockMode::kManual);

  std::vector<std::string> summed;
  qv::sys::Wide sum = 0;
  if (f.is_open()) {
    std::memset(f.record(), '0', movement::kKeyWidth);
    f.set_key_of_reference(0);
    if (f.Start(qv::rf::Relation::kNotLess).ok()) {
      while (f.ReadNext().ok()) {
        const char* l = f.record();
        if (!IsOpenCredit(l)) continue;
        sum += qv::sys::ReadDigits(l + movement::kValue, movement::kValueWidth);
        summed.emplace_back(l, movement::kKeyWidth);
      }
    }
    f.Close();
  }
  auto reopen = [&] { f.Open(qv::rf::OpenMode::kUpdate, qv::rf::LockMode::kManual); };
  if (sum == 0) return reopen();
  if (sum > qv::sys::Wide(kLargestSum)) {
    reopen();
    return Message(kSumTooLarge);
  }

  const std::string today = qv::sys::Today();
  char date[8], amount[11], reference[8], owner[6];
  std::memcpy(date, FormDate(today).data(), 8);
  qv::sys::StoreLast(amount, 11, sum);
  std::memcpy(reference, "00", 2);
  std::memcpy(reference + 2, s_.account + account::kCode, 6);
  std::memcpy(owner, s_.account + account::kOwner, 6);
  return_code_ = qv::loader::CallProgram(kPayablesPath,
                                         {{date, 8}, {amount, 11}, {reference, 8}, {owner, 6}});
  reopen();
  if (std::memcmp(amount, "00000000000", 11) != 0) return;  // refused: nothing is marked

  std::string left_open;
  for (const std::string& key : summed) {
    std::memset(f.record(), ' ', f.record_length());
    std::memcpy(f.record(), key.data(), movement::kKeyWidth);
    f.set_key_of_reference(0);
    const qv::rf::Status read = qv::posting::ReadLockedWithRetry(f, {});
    if (qv::posting::IsRecordLocked(read)) {
      left_open += (left_open.empty() ? "" : ", ") + ListedKey(key);
      continue;
    }
    if (!read.ok()) continue;  // gone meanwhile
    if (IsOpenCredit(f.record())) {
      f.record()[movement::kMark] = '1';
      if (!f.Rewrite().ok()) left_open += (left_open.empty() ? "" : ", ") + ListedKey(key);
    }
    f.Unlock();
  }
  if (!left_open.empty()) Message(kLeftOpen + left_open);
}

}  // namespace qvmap02
