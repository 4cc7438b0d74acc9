// A stand-in for the operation posting QVMAN81: each call appends to
// C:\QV\TMP\QVMAN81-CALLS.TXT one line per item, its length passed and its
// first bytes as declared (9, 6, 8), so that a test sees what the operation
// register hands over.
#include <fstream>
#include <string>

#include "common/frame.h"
#include "platform/sys/paths.h"

namespace {

struct ProbeState : qv::frame::ProgramState {};

void Run(ProbeState&, qv::frame::Params& p) {
  std::ofstream out(qv::sys::MapPath("C:\\QV\\TMP\\QVMAN81-CALLS.TXT"),
                    std::ios::app | std::ios::binary);
  const int widths[] = {9, 6, 8};
  for (int n = 1; n <= 3; ++n) {
    out << p.length(n) << ' ' << std::string(p.item(n), widths[n - 1]) << '\n';
  }
}

constexpr qv::frame::ItemDecl kItems[] = {{9}, {6}, {8}};

}  // namespace

QV_MODULE(QVMAN81, ProbeState, Run, kItems)
