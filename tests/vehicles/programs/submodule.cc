// A stand-in for one of the register's sub-modules (QVMAN21, 31, 41, 51, 61,
// 71), built once per name. It records each call as one line of
// C:\QV\TMP\SUBMODULES.TXT: its name, then the first 9 bytes of item 1 (the
// plate) and the item's length, or "-" when no item was passed.
#include <fstream>
#include <string>

#include "common/frame.h"
#include "platform/sys/paths.h"

#ifndef SUBMODULE_NAME
#error SUBMODULE_NAME must name the entry point
#endif
#define QV_STRING2(x) #x
#define QV_STRING(x) QV_STRING2(x)

namespace {

struct SubmoduleState : qv::frame::ProgramState {};

void Run(SubmoduleState&, qv::frame::Params& p) {
  std::string line = QV_STRING(SUBMODULE_NAME);
  if (p.present(1)) {
    line += " [" + std::string(p.item(1), 9) + "] " + std::to_string(p.length(1));
  } else {
    line += " -";
  }
  std::ofstream(qv::sys::MapPath("C:\\QV\\TMP\\SUBMODULES.TXT"), std::ios::app) << line << "\n";
}

constexpr qv::frame::ItemDecl kItems[] = {{9, true}};

}  // namespace

#define QV_DEFINE_MODULE(NAME) QV_MODULE(NAME, SubmoduleState, Run, kItems)
QV_DEFINE_MODULE(SUBMODULE_NAME)
