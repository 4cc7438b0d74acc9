// RECALCULA-SALDOS (action "N"): rebuilds the opening and closing balances of
// every garage of the item's ledger from its movements, day by day from zero.
// Movements and unit values are never changed; the item's stock is not
// touched. Administrators only.
//
// Every day is read with lock before it is rewritten. A day that cannot be
// read so (another workstation holds it, or any other failure) stops the run
// with the reason; the days already chained stay. A balance below zero is
// held at zero; one that needs a seventh digit before the comma stops the run
// at that day, which is not rewritten.
#include <cstring>
#include <string>

#include "common/file_status/file_status.h"
#include "common/ledger/ledger_path.h"
#include "common/records/item_ledger_record.h"
#include "common/records/item_record.h"
#include "common/supervisor/supervisor.h"
#include "platform/sys/digits.h"
#include "platform/sys/files.h"
#include "registers/items/item_register.h"

namespace qv::items {

namespace {

namespace lg = records::ledger;
using rf::Status;
using sys::Wide;

constexpr char kBalanceTooLarge[] = "Saldo excede o limite do campo";

Wide Value(const char* rec, int at) { return sys::ReadDigits(rec + at, lg::kValueWidth); }

// Chains the day's six blocks from the running balances; false, with the
// record and the balances unchanged, when a closing balance does not fit.
bool ChainDay(char* rec, Wide* running) {
  Wide closing[lg::kGarageCount];
  for (int g = 1; g <= lg::kGarageCount; ++g) {
    const int b = records::LedgerGarageOffset(g);
    Wide c = running[g - 1] + Value(rec, b + lg::kEntries) - Value(rec, b + lg::kIssues) -
             Value(rec, b + lg::kEntryReversals) + Value(rec, b + lg::kIssueReversals);
    if (c.negative()) c = 0;
    if (!sys::Fits(c, lg::kValueWidth)) return false;
    closing[g - 1] = c;
  }
  for (int g = 1; g <= lg::kGarageCount; ++g) {
    const int b = records::LedgerGarageOffset(g);
    sys::StoreIfFits(rec + b + lg::kOpeningBalance, lg::kValueWidth, running[g - 1]);
    sys::StoreIfFits(rec + b + lg::kFinalBalance, lg::kValueWidth, closing[g - 1]);
    running[g - 1] = closing[g - 1];
  }
  return true;
}

}  // namespace

void RecomputeLedger(ItemRegisterState& s) {
  auto end = [&s] { ShowGeneral(s, kStateStart); };
  if (!common::SupervisorCheck(s.user)) {
    if (Message(s, "Usuário não autorizado para rotina")) end();
    return;
  }
  char path[100];
  std::string why;
  const char* code = s.block + blk::kItemImage + records::item::kItemCode.offset;
  if (!ledger::BuildLedgerPath(s.data_root, std::string_view(code, 20), path, &why)) {
    if (Message(s, why)) end();
    return;
  }
  if (sys::FileExists(std::string_view(path, sizeof path)) != 0) return end();

  Wide running[lg::kGarageCount] = {0, 0, 0, 0, 0, 0};
  rf::RecordFile& f = s.razao;
  f.set_path(std::string_view(path, sizeof path));
  Status status = f.Open(rf::OpenMode::kUpdate, rf::LockMode::kManual);
  common::FileStep step = common::FileStep::kRead;
  std::string stop;
  while (status.ok()) {
    status = f.ReadNext(/*lock=*/true);
    if (!status.ok()) break;  // "10" ends the ledger; anything else stops the run
    if (!ChainDay(f.record(), running)) {
      stop = kBalanceTooLarge;
      break;
    }
    status = f.Rewrite();
    f.Unlock();
    if (!status.ok()) step = common::FileStep::kStore;
  }
  f.Close();
  if (stop.empty() && status.error()) stop = common::FileFailureText(status, step);
  if (!stop.empty() && !Message(s, stop)) return;
  end();
}

}  // namespace qv::items
