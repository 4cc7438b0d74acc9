// A test stand-in for the audit log QVMANAU that cannot be asked whether it
// has a call (it exports no call-id entries): it appends each call's user and
// text to C:\QV\TMP\AUDIT.TXT, one line each. While C:\QV\TMP\DIE exists it
// kills its own process instead, before writing anything, as a workstation
// lost in the middle of the call.
#include <signal.h>

#include <fstream>

#include "common/frame.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"

namespace {

struct UnaskedState : qv::frame::ProgramState {};

void Record(UnaskedState&, qv::frame::Params& p) {
  if (qv::sys::FileExists("C:\\QV\\TMP\\DIE") == 0) ::raise(SIGKILL);
  std::ofstream out(qv::sys::MapPath("C:\\QV\\TMP\\AUDIT.TXT"), std::ios::binary | std::ios::app);
  out.write(p.item(1), 10);
  out.write(p.item(2), 102);
  out.put('\n');
}

constexpr qv::frame::ItemDecl kItems[] = {{10}, {102}};

}  // namespace

QV_MODULE(QVMANAU, UnaskedState, Record, kItems)
