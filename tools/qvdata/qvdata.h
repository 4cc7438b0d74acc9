// The data-file tool: creates indexed, relative and line files, loads
// records into them from text, dumps them as text and describes the shape an
// indexed file stores. See docs/qvdata.md for its use.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace qv::qvdata {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // a file operation or the data failed
inline constexpr int kExitUsage = 2;   // the command line is wrong

// Runs one command line (without the program name). A dump without --out and
// describe write to `out`; messages go to `err` as "qvdata: ..." lines.
int RunQvdata(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace qv::qvdata
