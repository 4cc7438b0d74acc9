/*
 * Serves form calls from queued handlers, or from the settings' script after a watch has seen
 * them, and installs either front end for the process.
 */
#include "tests/support/handler_front_end.h"

#include "platform/forms/front_end_registry.h"
#include "platform/forms/script_front_end.h"

namespace qv::forms {

int HandlerFrontEnd::Run(FormCall& call) {
  // Recorded before the check, so a call that finds no handler is listed too.
  calls_.push_back(call.procedure_name());
  if (next_ >= handlers_.size()) return kScriptEnd;
  return handlers_[next_++](call);
}

WatchedScriptFrontEnd::WatchedScriptFrontEnd(Watch watch)
    : watch_(std::move(watch)), script_(ScriptFrontEndFromSettings()) {}

WatchedScriptFrontEnd::~WatchedScriptFrontEnd() = default;

int WatchedScriptFrontEnd::Run(FormCall& call) {
  watch_(call);
  return script_->Run(call);
}

void UseWatchedScript(WatchedScriptFrontEnd::Watch watch) {
  SetFrontEnd(std::make_shared<WatchedScriptFrontEnd>(std::move(watch)));
}

// The caller shares ownership, so handlers can still be added after installation.
std::shared_ptr<HandlerFrontEnd> UseHandlers() {
  auto fe = std::make_shared<HandlerFrontEnd>();
  SetFrontEnd(fe);
  return fe;
}

}  // namespace qv::forms
