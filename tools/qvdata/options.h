// The command line of qvdata:
//
//   qvdata create FILE --length N [--key KEY]... [--kind indexed|relative|line]
//   qvdata load FILE TEXT [--new] [--escape] [SHAPE]
//   qvdata dump FILE [--by K] [--trim] [--escape] [--out TEXT] [SHAPE]
//   qvdata describe FILE
//   qvdata check FILE [SHAPE]
//
// SHAPE is --kind, --length and --key as for create; without it, load and
// dump take the shape stored in an indexed file. Options and paths may come in
// any order after the command.
#pragma once

#include <string>
#include <vector>

#include "platform/recfile/recfile.h"

namespace qv::qvdata {

enum class Command { kCreate, kLoad, kDump, kDescribe, kCheck };

struct Options {
  Command command = Command::kDescribe;
  std::string file;  // the data file: a system path (C:\...) or a host path
  std::string text;  // load: the text file to read
  std::string out;   // dump: the text file to write; empty for the standard output
  // Whether --kind, --length or --key was given; the shape is then `shape`.
  bool has_shape = false;
  rf::FileDescriptor shape;
  int by = 0;          // dump: the key of reference (0 the prime key)
  bool trim = false;   // dump: drop trailing blanks
  bool fresh = false;  // load: re-create the file empty first (--new)
  bool escape = false; // dump and load: "\\", "\\n", "\\r" in the text (EscapedRecordLine)
};

// False, with `why`, on anything that is not a well-formed command line.
bool ParseOptions(const std::vector<std::string>& args, Options* options, std::string* why);

// The usage text, for a failed parse and for --help.
const char* UsageText();

}  // namespace qv::qvdata
