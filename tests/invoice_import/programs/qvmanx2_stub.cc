// A test stand-in of the pick dialog QVMANX2: it answers from the setting
// QV_TEST_QVMANX2, whose first character is the answer ("3" abandon, "4" new
// item, anything else the code that follows), and records each call's
// description (item 3) in C:\QV\TMP\QVMANX2.CALLS. Unset: it sets nothing,
// as a dialog whose form does not open.
#include <cstring>
#include <string>

#include "common/frame.h"
#include "platform/sys/env.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"

namespace {

struct StubState : qv::frame::ProgramState {};

void Run(StubState&, qv::frame::Params& p) {
  qv::sys::AppendHostFile(qv::sys::MapPath("C:\\QV\\TMP\\QVMANX2.CALLS"),
                          std::string(p.item(3), 50) + "\n", false);
  const std::optional<std::string> v = qv::sys::Setting("QV_TEST_QVMANX2");
  if (!v || v->empty()) return;
  p.item(4)[0] = (*v)[0];
  std::string code = v->substr(1);
  code.resize(20, ' ');
  std::memcpy(p.item(1), code.data(), 20);
}

constexpr qv::frame::ItemDecl kItems[] = {{20}, {382}, {50}, {1}};

}  // namespace

QV_MODULE(QVMANX2, StubState, Run, kItems)
