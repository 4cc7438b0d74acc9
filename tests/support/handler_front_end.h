// The in-process front end of tests. It lives with the tests, not in the
// platform library: no program is served by it.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/forms.h"

namespace qv::forms {

// The in-process front end of tests: each call is served by the next handler
// given, in order; a call with none left fails with kScriptEnd. A handler
// returns 0 or an error code, and names the fields it looked at for the
// transcript (FormCall::Name).
class HandlerFrontEnd : public FrontEnd {
 public:
  using Handler = std::function<int(FormCall&)>;

  void Add(Handler handler) { handlers_.push_back(std::move(handler)); }
  int Run(FormCall& call) override;

  // The procedure names of the calls served, and of the one that found no
  // handler, in order.
  const std::vector<std::string>& calls() const { return calls_; }
  std::size_t pending() const { return handlers_.size() - next_; }

 private:
  std::vector<Handler> handlers_;
  std::size_t next_ = 0;
  std::vector<std::string> calls_;
};

// Installs a fresh HandlerFrontEnd as the process's front end and returns it.
std::shared_ptr<HandlerFrontEnd> UseHandlers();

// The scripted front end of the settings (the script and transcript that
// TempWorkstation::UseScript names) with `watch` called at every call before
// the script answers it: for a test that looks at what another workstation
// can do while a program waits at a screen.
class WatchedScriptFrontEnd : public FrontEnd {
 public:
  using Watch = std::function<void(FormCall&)>;
  explicit WatchedScriptFrontEnd(Watch watch);
  ~WatchedScriptFrontEnd() override;
  int Run(FormCall& call) override;

 private:
  Watch watch_;
  std::unique_ptr<FrontEnd> script_;
};

// Installs a WatchedScriptFrontEnd as the process's front end; SetFrontEnd
// (nullptr) goes back to the settings.
void UseWatchedScript(WatchedScriptFrontEnd::Watch watch);

}  // namespace qv::forms
