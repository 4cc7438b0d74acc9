#include "common/module_launch/module_launch.h"

#include <string>

#include "platform/sys/files.h"

namespace qv::common {

void CheckModuleAndCall(const MenuScreen& menu, std::string_view program,
                        const std::vector<loader::Item>& items, int& return_code,
                        const std::function<void()>& after_call) {
  char* kind = menu.dialog.data() + menu.kind_offset;
  // The name tested is the 101-character file name item: the path, ".DLL",
  // blanks.
  std::string file(program);
  file += ".DLL";
  file.resize(101, ' ');
  if (sys::LibraryExists(file) != 0) {
    menu.dialog.PutMessage("Módulo não localizado");
    *kind = 'X';
    menu.show();
  } else {
    // A library that is there but does not load, or lacks its entry point,
    // gives the loader's non-zero code and its line on the output, kept like
    // any return code.
    return_code = loader::CallProgram(program, items);
    if (after_call) after_call();
  }
  *kind = '1';
  menu.show();
}

}  // namespace qv::common
