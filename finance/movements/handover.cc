// "L", HandOver: the account's open credits (every line not handed over and
// not a debit, whatever its date) summed and handed to the payables library
// QVMAN18 as one amount dated today, referenced "00" + the account code, in
// the name of the account's owner as read at the account's choice.
//
// The lines summed, the hand-over and the marks are one run. Each open credit
// is read under its lock (a short, bounded retry for a line another run
// holds); a line another workstation still holds is left out of the sum and
// named, so it stays open and is handed over, once, by a later "L". The
// locks stay held to the end of the run, so the lines marked (mark "1") are
// exactly the lines summed: each is marked only while it is still an open
// line that is not a debit. Nothing is called for a sum of zero, nor for one
// that does not fit the 11 digits handed over (that one says so). QVMAN18
// leaves the amount at zero when it takes it; otherwise the run is rolled
// back and nothing is marked. A summed line whose mark is not stored, or a
// run whose marks do not reach the file, is named as handed over and not
// marked. A failure of the file in the pass that finds the open credits (a
// damaged line) hands nothing over and is named with the file-failure text.
// Every message comes after the run. The file is open for update
// again when the step returns to the menu.
#include <cstring>
#include <string>
#include <vector>

#include "common/file_status/file_status.h"
#include "common/posting/step_retry.h"
#include "common/records/account_movement_record.h"
#include "finance/movements/entry.h"
#include "finance/movements/entry_rules.h"
#include "platform/loader/loader.h"
#include "platform/recfile/run.h"
#include "platform/sys/dates.h"
#include "platform/sys/digits.h"

namespace qvmap02 {

namespace movement = qv::records::movement;
namespace account = qv::records::account;

namespace {

constexpr char kSumTooLarge[] = "Soma dos créditos em aberto excede 999.999.999,99: nada foi repassado";
constexpr char kLeftOpen[] = "Lançamentos repassados e não marcados: ";
constexpr char kHeldText[] = "Lançamentos bloqueados, não repassados: ";

std::string ListedKey(const std::string& key) {
  return FormDate(key.substr(0, 8)).insert(4, "/").insert(2, "/") + "-" + key.substr(8, 4);
}

}  // namespace

void MovementEntry::HandOver() {
  qv::rf::RecordFile& f = s_.movements;
  if (f.is_open()) f.Close();
  f.Open(qv::rf::OpenMode::kUpdate, qv::rf::LockMode::kManual);
  std::string held, left_open, said;
  auto name = [](std::string& list, const std::string& key) { list += (list.empty() ? "" : ", ") + ListedKey(key); };
  {
    qv::rf::Run run;
    // The open credits as the pass finds them; then each under its lock.
    std::vector<std::string> open;
    qv::common::ReadPass pass;
    if (f.is_open()) {
      std::memset(f.record(), '0', movement::kKeyWidth);
      f.set_key_of_reference(0);
      if (f.Start(qv::rf::Relation::kNotLess).ok()) {
        while (pass.Next(f)) {
          if (IsOpenCredit(f.record())) open.emplace_back(f.record(), movement::kKeyWidth);
        }
      }
    }
    std::vector<std::string> summed;
    qv::sys::Wide sum = 0;
    for (const std::string& key : open) {
      std::memset(f.record(), ' ', f.record_length());
      std::memcpy(f.record(), key.data(), movement::kKeyWidth);
      f.set_key_of_reference(0);
      const qv::rf::Status read = qv::posting::ReadLockedWithRetry(f, {});
      if (qv::posting::IsRecordLocked(read)) {
        name(held, key);
        continue;
      }
      if (!read.ok() || !IsOpenCredit(f.record())) continue;  // gone or changed meanwhile
      sum += qv::sys::ReadDigits(f.record() + movement::kValue, movement::kValueWidth);
      summed.push_back(key);
    }
    if (pass.failed()) {
      said = pass.FailureText();
    } else if (sum > qv::sys::Wide(kLargestSum)) {
      said = kSumTooLarge;
    }
    bool taken = false;
    if (sum != 0 && said.empty()) {
      const std::string today = qv::sys::Today();
      char date[8], amount[11], reference[8], owner[6];
      std::memcpy(date, FormDate(today).data(), 8);
      qv::sys::StoreLast(amount, 11, sum);
      std::memcpy(reference, "00", 2);
      std::memcpy(reference + 2, s_.account + account::kCode, 6);
      std::memcpy(owner, s_.account + account::kOwner, 6);
      return_code_ = qv::loader::CallProgram(kPayablesPath, {{date, 8}, {amount, 11}, {reference, 8}, {owner, 6}});
      taken = std::memcmp(amount, "00000000000", 11) == 0;  // otherwise refused: nothing is marked
    }
    if (taken) {
      for (const std::string& key : summed) {
        std::memset(f.record(), ' ', f.record_length());
        std::memcpy(f.record(), key.data(), movement::kKeyWidth);
        f.set_key_of_reference(0);
        if (!qv::posting::ReadLockedWithRetry(f, {}).ok() || !IsOpenCredit(f.record())) {
          name(left_open, key);  // handed over, and no longer there to be marked
          continue;
        }
        f.record()[movement::kMark] = '1';
        if (!f.Rewrite().ok()) name(left_open, key);
      }
      if (!run.Commit().ok()) {
        left_open.clear();
        for (const std::string& key : summed) name(left_open, key);
      }
    } else {
      run.Abort();
    }
  }
  f.Unlock();
  if (!f.is_open()) f.Open(qv::rf::OpenMode::kUpdate, qv::rf::LockMode::kManual);
  if (!said.empty()) Message(said);
  if (!held.empty() && !failed()) Message(kHeldText + held);
  if (!left_open.empty() && !failed()) Message(kLeftOpen + left_open);
}

}  // namespace qvmap02
