// The run of this process (run.h). This first form keeps the run's depth only:
// each write is still its own commit.
#include "platform/recfile/run.h"

#include <utility>
#include <vector>

namespace qv::rf {

namespace {
int run_depth = 0;
std::vector<std::function<void()>>& Pending() {
  static std::vector<std::function<void()>> pending;
  return pending;
}
}  // namespace

Status BeginRun() {
  ++run_depth;
  return Status::Of(st::kOk);
}

Status CommitRun() {
  if (run_depth > 0) --run_depth;
  if (run_depth == 0) {
    std::vector<std::function<void()>> due = std::move(Pending());
    Pending().clear();
    for (auto& f : due) f();
  }
  return Status::Of(st::kOk);
}

void AbortRun() {
  run_depth = 0;
  Pending().clear();
}

void OnCommit(std::function<void()> after) {
  if (run_depth == 0) {
    after();
    return;
  }
  Pending().push_back(std::move(after));
}

bool InRun() { return run_depth > 0; }

Run::Run() : open_(BeginRun().ok()) {}

Run::~Run() {
  if (open_) AbortRun();
}

Status Run::Commit() {
  if (!open_) return Status::Of(st::kOk);
  open_ = false;
  return CommitRun();
}

void Run::Abort() {
  if (!open_) return;
  open_ = false;
  AbortRun();
}

}  // namespace qv::rf
