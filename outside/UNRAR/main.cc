// UNRAR, the unpacker the set-up library starts for each update batch, as
//
//   C:\QV\PRG\UNRAR e -ac -cu -inul -y C:\QV\TMP\LOTE0042.RAR C:\QV\PRG\ (80 columns)
//
// with the arguments split at blanks (no shell). The command "e" extracts
// every file flat into the folder; the switches:
//   -y     replace files of the same names (without it, an existing file
//          refuses the batch: there is no one to ask)
//   -cu    names upper-cased, keeping the lower-case parts the build installs
//          (".so", ".qvf", the "lib" of a shared library)
//   -inul  no messages
//   -ac    clears the archive attribute, which the host has not: nothing
// The archive and the folder are system paths, mapped like every path of the
// workstation. Exit code 0 only when the whole batch is in place; 1 when it
// was refused or failed (nothing of the folder changed), 2 for a command line
// it does not take.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/sys/paths.h"
#include "platform/unpack/unpack.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  qv::unpack::UnpackOptions options = qv::unpack::UnpackLimits();
  options.replace = false;
  bool silent = false;
  std::vector<std::string> operands;
  for (const std::string& a : args) {
    if (a.size() > 1 && a[0] == '-') {
      if (a == "-y") {
        options.replace = true;
      } else if (a == "-cu") {
        options.upper_case = true;
      } else if (a == "-inul") {
        silent = true;
      } else if (a != "-ac") {
        if (!silent) std::fprintf(stderr, "UNRAR: opção desconhecida %s\n", a.c_str());
        return 2;
      }
    } else {
      operands.push_back(a);
    }
  }
  if (operands.size() != 3 || operands[0] != "e") {
    if (!silent) std::fprintf(stderr, "UNRAR: uso: UNRAR e [-ac -cu -inul -y] ARQUIVO PASTA\\\n");
    return 2;
  }
  std::string folder = qv::sys::MapPath(operands[2]);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  const qv::unpack::UnpackResult r =
      qv::unpack::UnpackBatch(qv::sys::MapPath(operands[1]), folder, options);
  if (!r.ok) {
    if (!silent) std::fprintf(stderr, "UNRAR: lote recusado: %s\n", r.why.c_str());
    return 1;
  }
  if (!silent) {
    for (const std::string& n : r.written) std::printf("%s\n", n.c_str());
  }
  return 0;
}
