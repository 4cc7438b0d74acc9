/*
 * Runs one command line from parsing to exit code. A parse failure prints the reason with the
 * usage and gives kExitUsage; a command that returns false has put its reason in `why`, which is
 * printed alone with kExitFailed.
 */
#include "tools/qvdata/qvdata.h"

#include "tools/qvdata/commands.h"
#include "tools/qvdata/options.h"

namespace qv::qvdata {

int RunQvdata(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Help must be the sole argument; "dump --help" goes to ParseOptions and is refused.
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    out << UsageText();
    return kExitOk;
  }
  Options options;
  std::string why;
  if (!ParseOptions(args, &options, &why)) {
    err << "qvdata: " << why << "\n" << UsageText();
    return kExitUsage;
  }
  bool done = false;
  switch (options.command) {
    case Command::kCreate:
      done = Create(options, &why);
      break;
    case Command::kLoad:
      done = Load(options, &why);
      break;
    case Command::kDump:
      done = Dump(options, out, &why);
      break;
    case Command::kDescribe:
      done = Describe(options, out, &why);
      break;
    case Command::kCheck:
      done = Check(options, out, &why);
      break;
  }
  if (!done) {
    err << "qvdata: " << why << "\n";
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace qv::qvdata
