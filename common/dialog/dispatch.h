// DispatchLoop: runs one step per turn on the action code until the action
// code is the program's leave code. The steps are tried in the order given and
// the first whose code matches runs, and no other. Each step ends with a form
// call that brings back the next action code, or sets the next code itself.
// A code that no step knows runs `show_again`, the program's step that shows
// its screen again: so an unknown code never turns the loop without a form
// call, and changes nothing.
#pragma once

#include <functional>
#include <vector>

#include "common/dialog/dialog.h"

namespace qv::dialog {

struct DispatchStep {
  char code;
  std::function<void()> run;
};

void DispatchLoop(Dialog& dialog, const std::vector<DispatchStep>& steps,
                  const std::function<void()>& show_again);

}  // namespace qv::dialog
