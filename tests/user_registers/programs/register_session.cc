// Another workstation at a user register: loads the register argv[1]
// (QVMAN17 or QVMAP25) from C:\QV\PRG under the inherited QV_HOME, reads the
// user argv[2] ("D"), prints "read <kind>" and keeps the record locked until
// a line arrives on its standard input; then releases it ("J"), prints
// "released", and leaves ("Z") when its standard input ends.
#include <cstdio>
#include <memory>
#include <string>

#include "platform/forms/forms.h"
#include "platform/loader/loader.h"
#include "tests/support/handler_front_end.h"

namespace {

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

void WaitForLine() {
  for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar()) {
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string user = argv[2];
  std::shared_ptr<qv::forms::HandlerFrontEnd> fe = qv::forms::UseHandlers();
  int screen = 0;
  auto serve = [&](qv::forms::FormCall& call) {
    if (call.kind() == qv::forms::CallKind::kFirst) return 0;
    std::string why;
    switch (++screen) {
      case 1:
        call.Write("USUARIO", user, /*raw=*/true, &why);
        call.set_action('D');
        break;
      case 2: {
        std::string kind;
        call.Read("TIPO", &kind, &why);
        Say("read " + kind);
        WaitForLine();
        call.set_action('J');
        break;
      }
      case 3:
        Say("released");
        WaitForLine();
        call.set_action('Z');
        break;
      default:
        call.set_action('Z');
    }
    return 0;
  };
  for (int i = 0; i < 8; ++i) fe->Add(serve);
  return qv::loader::CallProgram(std::string("C:\\QV\\PRG\\") + argv[1], {});
}
