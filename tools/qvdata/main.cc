/*
 * Hands the arguments after the program name to RunQvdata and returns its exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "tools/qvdata/qvdata.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const int code = qv::qvdata::RunQvdata(args, std::cout, std::cerr);
  std::cout.flush();
  return code;
}
