// CheckModuleAndCall: one option of a menu (the main menu of QVMAN00 and the
// report menu of QVMAP00) that runs a module library.
//
//   1. C:\QV\PRG\<name>.DLL must exist (the file-existence test of the
//      run-time). Missing: "Módulo não localizado" into the menu's message
//      field, message kind "X", the menu's screen call; nothing is loaded.
//   2. Present: the library C:\QV\PRG\<name> is loaded, its entry point of the
//      same name called with the items by reference in their order, and the
//      library unloaded at once (which runs its close-all). The callee's
//      return code is kept, never acted on.
//   3. Either way: message kind "1" and the menu's screen call again. The
//      message text is not cleared, so after a refusal the menu still holds
//      it, after a call whatever it held before.
//
// The menus differ in where their message and kind lie and in how they call
// their screen, so those come from the caller. The right to the option is the
// menu's own test, made before this routine runs.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "common/dialog/dialog.h"
#include "platform/loader/loader.h"

namespace qv::common {

struct MenuScreen {
  // The menu's form loop; its message field receives the text.
  dialog::Dialog& dialog;
  // Offset of the message-kind character in the menu's data block.
  int kind_offset;
  // The menu's screen call ("SHOW-GERAL"), keeping the run-time's return code
  // as the program's own.
  std::function<void()> show;
};

// `program` is the library's path without extension, "C:\QV\PRG\QVMAP05".
// `return_code` receives the callee's (or the loader's) code when the library
// was called. `after_call`, when given, runs right after the unload and before
// the menu is shown again.
void CheckModuleAndCall(const MenuScreen& menu, std::string_view program,
                        const std::vector<loader::Item>& items, int& return_code,
                        const std::function<void()>& after_call = {});

}  // namespace qv::common
