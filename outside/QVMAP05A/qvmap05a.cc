// QVMAP05A: the installment posting library, outside the system. The invoice
// payables import calls it once per installment with eleven items: the
// amount 9(12)V99, the issue date, the document number, the due date, the
// supplier's code, the total, three remembered values (4, 4 and 10 digits),
// the installment number and the nature of the operation.
//
// The call is appended as one line to the data root's \QV\LOG\QVMAP05A.LOG:
// today, the time, then the eleven items as passed, blank-separated. By
// default the amount is accepted as offered and items 7 to 9 come back
// unchanged. With the setting QV_QVMAP05A_SCRIPT naming a host file, each
// call takes the file's first line and leaves the rest for the next call:
// "AMOUNT14" or "AMOUNT14 V1 V2 V3" gives the accepted amount (zero
// included) and, when present, items 7 to 9.
#include <cstring>
#include <sstream>
#include <string>

#include "common/data_log/data_log.h"
#include "common/data_paths.h"
#include "common/frame.h"
#include "platform/sys/dates.h"
#include "platform/sys/env.h"
#include "platform/sys/files.h"

namespace {

constexpr char kLogFolderSuffix[] = "\\QV\\LOG";
constexpr char kLogSuffix[] = "\\QV\\LOG\\QVMAP05A.LOG";

struct PostingState : qv::frame::ProgramState {
  PostingState() {
    qv::common::InitialDataRoot(data_root);
    files.Add(ini);
  }
  char data_root[qv::common::kDataRootWidth];
  qv::rf::RecordFile ini{qv::common::DataRootDescriptor()};
};

// The next line of the script, taken off it; empty when there is none.
std::string NextScriptLine() {
  const std::optional<std::string> path = qv::sys::Setting("QV_QVMAP05A_SCRIPT");
  std::string bytes;
  if (!path || qv::sys::ReadHostFile(*path, &bytes) != 0 || bytes.empty()) return "";
  const std::size_t end = bytes.find('\n');
  const std::string line = bytes.substr(0, end);
  qv::sys::WriteHostFile(*path, end == std::string::npos ? "" : bytes.substr(end + 1));
  return line;
}

void Put(qv::frame::Params& p, int n, const std::string& digits) {
  if (static_cast<int>(digits.size()) == p.length(n)) std::memcpy(p.item(n), digits.data(), digits.size());
}

void Run(PostingState& s, qv::frame::Params& p) {
  std::string items;
  for (int n = 1; n <= 11; ++n) items += " " + std::string(p.item(n), p.length(n));
  s.return_code = qv::common::AppendDataLog(s.ini, s.data_root, kLogFolderSuffix, kLogSuffix,
                                            qv::sys::Today() + " " + qv::sys::NowTime() + items + "\r\n",
                                            /*sync=*/true);
  std::istringstream line(NextScriptLine());
  std::string amount, v1, v2, v3;
  if (line >> amount) Put(p, 1, amount);
  if (line >> v1 >> v2 >> v3) {
    Put(p, 7, v1);
    Put(p, 8, v2);
    Put(p, 9, v3);
  }
}

constexpr qv::frame::ItemDecl kItems[] = {{14}, {8}, {6}, {8}, {6}, {14}, {4}, {4}, {10}, {2}, {50}};

}  // namespace

QV_MODULE(QVMAP05A, PostingState, Run, kItems)
