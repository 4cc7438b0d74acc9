// QVMAP16: the person module outside the system. The person register QVMAP20
// calls it with one item, the 6-digit person code, and reads the person
// again afterwards. This stand-in appends the code it received and a line
// end to C:\QV\TMP\QVMAP16.TXT and changes nothing: not the item, not the
// person file.
#include <string>

#include "common/frame.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"

namespace {

struct PersonModuleState : qv::frame::ProgramState {};

void RecordCode(PersonModuleState&, qv::frame::Params& p) {
  const std::string line = std::string(p.item(1), 6) + "\n";
  qv::sys::AppendHostFile(qv::sys::MapPath("C:\\QV\\TMP\\QVMAP16.TXT"), line, /*sync=*/false);
}

constexpr qv::frame::ItemDecl kItems[] = {{6}};

}  // namespace

QV_MODULE(QVMAP16, PersonModuleState, RecordCode, kItems)
