// A main program that hands the spool C:\QV\TMP\QVIMP.LSP to the print
// program and ends with its preview still open, as a user who quits the
// system before closing a preview does. With the argument "exit" it ends
// from deeper inside instead (std::exit(3)), as the record-file error report
// does; otherwise through the main program's frame (exit code 0).
#include <cstdlib>
#include <cstring>

#include "common/frame.h"
#include "platform/loader/loader.h"

namespace {

struct State : qv::frame::ProgramState {};

void Main(State& s, qv::frame::Params& params) {
  char item[23] = "C:\\QV\\TMP\\QVIMP.LSP   ";
  s.return_code = qv::loader::CallProgram("C:\\QV\\PRG\\QVIMP", {{item, 22}});
  if (params.command_line() == "exit") std::exit(3);
}

}  // namespace

int main(int argc, char** argv) { return qv::frame::RunMainProgram<State>(argc, argv, Main); }
