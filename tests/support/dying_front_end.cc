/*
 * Kills its own process at a chosen form call by wrapping the scripted front end and counting the
 * calls that pass through.
 */
#include "tests/support/dying_front_end.h"

#include <signal.h>

#include <memory>

#include "platform/forms/front_end_registry.h"
#include "platform/forms/script_front_end.h"

namespace qv::testing {
namespace {

class DyingFrontEnd : public forms::FrontEnd {
 public:
  DyingFrontEnd(std::unique_ptr<forms::FrontEnd> script, int nth)
      : script_(std::move(script)), nth_(nth) {}
  int Run(forms::FormCall& call) override {
    // Counted before the script sees the call: with nth 2 the first is answered and the second is
    // not. SIGKILL cannot be caught, so no cleanup runs.
    if (++calls_ == nth_) ::raise(SIGKILL);
    return script_->Run(call);
  }
  void SessionOpened(const forms::Session& s) override { script_->SessionOpened(s); }
  void SessionDropped(const forms::Session& s) override { script_->SessionDropped(s); }

 private:
  std::unique_ptr<forms::FrontEnd> script_;
  int nth_;
  int calls_ = 0;
};

}  // namespace

void DieAtFormCall(int nth) {
  forms::SetFrontEnd(std::make_shared<DyingFrontEnd>(forms::ScriptFrontEndFromSettings(), nth));
}

}  // namespace qv::testing
