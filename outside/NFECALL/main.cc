// NFECALL: what the outside caller of the invoice stock import does.
//
//   NFECALL FILE [USER [FACTOR]]
//
// Copies FILE (a host path) into C:\QV\TMP under its own name, calls
// C:\QV\PRG\QVMANX1 with the user (10 characters, "ADMIN" by default), the
// value factor (10 digits with 4 decimals, "0000010000" by default), the
// name (90), and two out-items, unloads it, and prints the three out-items,
// one a line:
//   name=[<the 90 characters, blank when the invoice was not imported>]
//   cnpj=<14 digits>
//   number=<8 digits>
// Exit code 0 when the invoice was imported, 1 when not, 2 on a usage or
// copy error. The screens are those of the forms run-time (a dialog script
// with QV_SCRIPT, docs/forms.md).
#include <cstdio>
#include <string>

#include "platform/loader/loader.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/sys/text.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    std::fprintf(stderr, "uso: NFECALL ARQUIVO [USUARIO [FATOR]]\n");
    return 2;
  }
  const std::string source = argv[1];
  const std::size_t slash = source.find_last_of('/');
  const std::string base = slash == std::string::npos ? source : source.substr(slash + 1);
  std::string name = qv::sys::FromUtf8(base);
  if (name.empty() || name.size() > 90 || !qv::sys::CheckDataName(name)) {
    std::fprintf(stderr, "NFECALL: nome de arquivo inválido: %s\n", base.c_str());
    return 2;
  }
  std::string bytes;
  if (qv::sys::ReadHostFile(source, &bytes) != 0 ||
      qv::sys::WriteHostFile(qv::sys::MapPath("C:\\QV\\TMP\\" + name), bytes) != 0) {
    std::fprintf(stderr, "NFECALL: não foi possível copiar %s para C:\\QV\\TMP\n", source.c_str());
    return 2;
  }
  std::string user = argc > 2 ? argv[2] : "ADMIN";
  user.resize(10, ' ');
  std::string factor = argc > 3 ? argv[3] : "0000010000";
  factor.resize(10, '0');
  name.resize(90, ' ');
  std::string cnpj(14, ' ');
  std::string number(8, ' ');
  qv::loader::CallProgram("C:\\QV\\PRG\\QVMANX1", {{user.data(), 10},
                                                  {factor.data(), 10},
                                                  {name.data(), 90},
                                                  {cnpj.data(), 14},
                                                  {number.data(), 8}});
  std::printf("name=[%s]\ncnpj=%s\nnumber=%s\n", qv::sys::ToUtf8(name).c_str(), cnpj.c_str(),
              number.c_str());
  return name.find_first_not_of(' ') == std::string::npos ? 1 : 0;
}
