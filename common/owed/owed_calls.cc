#include "common/owed/owed_calls.h"

#include <memory>
#include <utility>

#include "common/data_paths.h"
#include "common/owed/owed_file.h"
#include "platform/recfile/run.h"
#include "platform/sys/files.h"

namespace qv::common {
namespace {

// The calls the open run owes on one data root, made together once it has
// committed. The run's pending after-commit step holds the batch; a run
// rolled back drops the step and with it the batch, so the next run starts
// a new one.
struct Batch {
  std::string root;
  std::vector<std::string> ids;
};

std::weak_ptr<Batch>& OpenBatch() {
  static std::weak_ptr<Batch> batch;
  return batch;
}

// A call that could not be recorded (it does not fit, or the file refused
// it): its bytes kept until the run has committed, then made as before.
void CallAfterCommitUnrecorded(const OutsideCall& call) {
  auto program = std::make_shared<std::string>(call.program);
  auto items = std::make_shared<std::vector<std::string>>();
  for (const loader::Item& item : call.items) {
    items->emplace_back(static_cast<const char*>(item.data), item.length);
  }
  rf::OnCommit([program, items] {
    std::vector<loader::Item> refs;
    for (std::string& item : *items) refs.push_back({item.data(), static_cast<int>(item.size())});
    owed::CallNow({*program, refs});
  });
}

}  // namespace

int CallOnceCommitted(const OutsideCall& call) {
  const std::string root = owed::DataRoot();
  const std::string id = owed::NewId();
  char record[owed::kRecordLength];
  const bool fits = owed::BuildRecord(call, id, owed::kOwed, record);
  if (!rf::InRun()) {
    if (!fits || !owed::StoreRecord(root, record)) return owed::CallNow(call);
    return owed::MakeOwed(root, {id}, 0);
  }
  if (!fits || !owed::StoreRecord(root, record)) {
    CallAfterCommitUnrecorded(call);
    return 0;
  }
  std::shared_ptr<Batch> batch = OpenBatch().lock();
  if (!batch || batch->root != root) {
    batch = std::make_shared<Batch>();
    batch->root = root;
    OpenBatch() = batch;
    rf::OnCommit([batch] { owed::MakeOwed(batch->root, batch->ids, 0); });
  }
  batch->ids.push_back(id);
  return 0;
}

HeldCall::~HeldCall() {
  // The lock's file goes with its holder; a start probing for a holder makes
  // it anew and finds it free.
  if (owner_.held()) sys::DeleteFile(owed::HolderLockPath(root_, id_) + ".lck");
}

void HeldCall::Owe(const OutsideCall& call) {
  char record[owed::kRecordLength];
  if (id_.empty()) {
    root_ = owed::DataRoot();
    const std::string id = owed::NewId();
    // Held before the record can be seen, so no start takes it meanwhile.
    if (owner_.Acquire(owed::HolderLockPath(root_, id), 0) != 0) return;
    if (!owed::BuildRecord(call, id, owed::kHeld, record) || !owed::StoreRecord(root_, record)) {
      owner_.Release();
      return;
    }
    id_ = id;
    return;
  }
  if (owed::BuildRecord(call, id_, owed::kHeld, record)) owed::StoreRecord(root_, record);
}

int HeldCall::Make(const OutsideCall& call) {
  Owe(call);
  if (id_.empty()) return owed::CallNow(call);
  const int rc = owed::MakeOwed(root_, {id_}, 0);
  sys::DeleteFile(owed::HolderLockPath(root_, id_) + ".lck");
  owner_.Release();
  id_.clear();
  return rc;
}

std::vector<std::string> SettleOwedCalls(const char* root50) {
  std::vector<std::string> missing;
  owed::SettleFile(std::string(root50, kDataRootWidth), &missing);
  return missing;
}

bool SettleOwedCallsAndTell(dialog::Dialog& dialog, const char* root50, int* return_code) {
  for (const std::string& text : SettleOwedCalls(root50)) {
    *return_code = dialog.ShowMessage(text);
    if (dialog.error_code() != 0) return false;
  }
  return true;
}

}  // namespace qv::common
