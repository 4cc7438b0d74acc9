// FORMMAIN: a small main program for the forms tests. It opens the process's
// first screens ("N"), calls the module FORMTEST from its menu (action "A")
// with the signed-on user, and ends at "Z". Its exit code is the return code
// of the last call it made, as a main program's is.
#include <cstring>
#include <vector>

#include "common/dialog/dialog.h"
#include "common/dialog/dispatch.h"
#include "platform/loader/loader.h"
#include "platform/sys/fields.h"

namespace {

constexpr int kSize = 120;
constexpr int kKind = 101;
constexpr int kUser = 102;

}  // namespace

int main() {
  static char data[kSize];
  qv::dialog::Dialog dialog({"C:\\QV\\PRG\\FORMMAIN", 5, 'N', 'Z', 0, 1, 100}, data, kSize);
  if (!dialog.StartDialog()) return dialog.return_code();
  qv::sys::PutBytes(data, kUser, 10, "ADMIN");
  int rc = dialog.return_code();
  auto general = [&] { rc = dialog.CallDialog("SHOW-GERAL"); };
  qv::dialog::DispatchLoop(dialog,
                           {{'A',
                             [&] {
                               rc = qv::loader::CallProgram("C:\\QV\\PRG\\FORMTEST",
                                                            {{data + kUser, 10}});
                               data[kKind] = '1';
                               general();
                             }}},
                           general);
  return rc;
}
