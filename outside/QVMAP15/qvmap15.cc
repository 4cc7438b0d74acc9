// QVMAP15: the account module outside the system. The operating-account
// register QVMAP21 calls it with one item, the 6-digit account code on its
// form, whether or not the account is on file. This stand-in appends the
// code it received and a line end to C:\QV\TMP\QVMAP15.TXT and changes
// nothing: not the item, not the account file.
#include <string>

#include "common/frame.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"

namespace {

struct AccountModuleState : qv::frame::ProgramState {};

void RecordCode(AccountModuleState&, qv::frame::Params& p) {
  const std::string line = std::string(p.item(1), 6) + "\n";
  qv::sys::AppendHostFile(qv::sys::MapPath("C:\\QV\\TMP\\QVMAP15.TXT"), line, /*sync=*/false);
}

constexpr qv::frame::ItemDecl kItems[] = {{6}};

}  // namespace

QV_MODULE(QVMAP15, AccountModuleState, RecordCode, kItems)
