// A test stand-in for the audit log QVMANAU: appends each call's two items
// exactly as handed (the 10-character user, the 102-character text, then LF)
// to C:\QV\TMP\AUDIT.TXT, so that tests compare audit texts byte for byte,
// trailing blanks included. It cannot be asked whether it has a call (it
// exports no call-id entries), and while C:\QV\TMP\DIE exists it kills its
// own process instead, before writing anything, as a workstation lost in the
// middle of the call.
#include <signal.h>

#include <fstream>

#include "common/frame.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"

namespace {

struct RecorderState : qv::frame::ProgramState {};

void Record(RecorderState&, qv::frame::Params& p) {
  if (qv::sys::FileExists("C:\\QV\\TMP\\DIE") == 0) ::raise(SIGKILL);
  std::ofstream out(qv::sys::MapPath("C:\\QV\\TMP\\AUDIT.TXT"), std::ios::binary | std::ios::app);
  out.write(p.item(1), 10);
  out.write(p.item(2), 102);
  out.put('\n');
}

constexpr qv::frame::ItemDecl kItems[] = {{10}, {102}};

}  // namespace

QV_MODULE(QVMANAU, RecorderState, Record, kItems)
