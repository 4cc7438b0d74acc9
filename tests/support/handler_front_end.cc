#include "tests/support/handler_front_end.h"

namespace qv::forms {

int HandlerFrontEnd::Run(FormCall& call) {
  calls_.push_back(call.procedure_name());
  if (next_ >= handlers_.size()) return kScriptEnd;
  return handlers_[next_++](call);
}

std::shared_ptr<HandlerFrontEnd> UseHandlers() {
  auto fe = std::make_shared<HandlerFrontEnd>();
  SetFrontEnd(fe);
  return fe;
}

}  // namespace qv::forms
