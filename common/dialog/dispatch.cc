/*
 * Turns action codes into step calls. The code is read once per turn, so one set by a step counts
 * from the next turn; leaving is tested between steps.
 */
#include "common/dialog/dispatch.h"

namespace qv::dialog {

void DispatchLoop(Dialog& dialog, const std::vector<DispatchStep>& steps,
                  const std::function<void()>& show_again) {
  while (!dialog.leaving()) {
    const char code = dialog.action();
    const DispatchStep* match = nullptr;
    for (const DispatchStep& step : steps) {
      if (step.code == code) {
        match = &step;
        break;
      }
    }
    if (match != nullptr) {
      match->run();
    } else {
      show_again();
    }
  }
}

}  // namespace qv::dialog
