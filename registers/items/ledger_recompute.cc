// Action "N": RECALCULA-SALDOS, for the administrators only. Rebuilds the
// opening and closing balances of every garage of the item's ledger from its
// movements, day by day from zero (ChainLedgerDay, item_rules.h); the item's
// stock is not touched. The general screen follows.
//
// The whole ledger is one run: every day is chained and rewritten, or none
// is. Every day is read with lock before it is rewritten, and the locks are
// held to the end of the run. A day that cannot be read so (another
// workstation holds it, or any other failure), a rewrite or the commit that
// fails, or a closing balance that needs a seventh digit before the comma
// stops the recalculation with the reason, and the ledger stays as it was.
#include <string>

#include "common/file_status/file_status.h"
#include "common/ledger/ledger_path.h"
#include "common/records/item_ledger_record.h"
#include "common/records/item_record.h"
#include "common/supervisor/supervisor.h"
#include "platform/recfile/run.h"
#include "platform/sys/files.h"
#include "registers/items/register.h"

namespace qvman02 {
namespace {

namespace lg = qv::records::ledger;
using qv::rf::Status;

constexpr char kBalanceTooLarge[] = "Saldo excede o limite do campo";

}  // namespace

void ItemRegister::RecomputeLedger() {
  if (!qv::common::SupervisorCheck(user())) {
    Message("Usuário não autorizado para rotina");
    if (!failed()) General();
    return;
  }
  char path[kPathWidth];
  std::string why;
  const char* code = item() + qv::records::item::kItemCode.offset;
  if (!qv::ledger::BuildLedgerPath(s_.data_root, std::string_view(code, 20), path, &why)) {
    Message(why);
    if (!failed()) General();
    return;
  }
  if (qv::sys::FileExists(std::string_view(path, sizeof path)) != 0) return General();

  qv::sys::Wide running[lg::kGarageCount] = {0, 0, 0, 0, 0, 0};
  qv::rf::RecordFile& f = s_.ledger;
  f.set_path(std::string_view(path, sizeof path));
  std::string stop;
  {
    qv::rf::Run run;
    Status status = f.Open(qv::rf::OpenMode::kUpdate, qv::rf::LockMode::kManual);
    qv::common::FileStep step = qv::common::FileStep::kRead;
    while (status.ok()) {
      status = f.ReadNext(/*lock=*/true);
      if (!status.ok()) break;  // "10" ends the ledger; anything else stops the run
      if (!ChainLedgerDay(f.record(), running)) {
        stop = kBalanceTooLarge;
        break;
      }
      status = f.Rewrite();
      if (!status.ok()) step = qv::common::FileStep::kStore;
    }
    f.Close();
    if (stop.empty() && status.error()) stop = qv::common::FileFailureText(status, step);
    if (stop.empty()) {
      const Status committed = run.Commit();
      if (!committed.ok()) {
        stop = qv::common::FileFailureText(committed, qv::common::FileStep::kStore);
      }
    }
  }  // a run not committed leaves every day as it was
  if (!stop.empty()) {
    Message(stop);
    if (failed()) return;
  }
  General();
}

}  // namespace qvman02
