// QVMANPU: the stock-movement log. The stock entries and their reversals hand
// it one line per movement: item 1 the signed-on user (10 characters), item 2
// the 272-character line (the frame of common/stock/stock_log.h and the
// movement's own fields). Each line is appended, with the date, the time and
// the user in front, to the data root's \QV\LOG\QVMANPU.LOG:
//   YYYYMMDD HHMMSS <user 10> <line 272>CRLF
// the user and the line exactly as handed (Windows-1252 bytes, trailing
// blanks kept). Neither item is changed, no item record is read or written,
// and nothing is shown.
//
// Several workstations append to one log: each line goes to the file in one
// write to a descriptor opened for appending, so lines never interleave. A
// caller can hand over an id before the call and ask afterwards whether the
// call of that id reached the log (common/data_log/data_log.h, the companion
// QVMANPU.IDS).
#include <string>

#include "common/data_log/data_log.h"
#include "common/data_paths.h"
#include "common/frame.h"
#include "platform/sys/dates.h"

namespace {

constexpr int kUserWidth = 10;
constexpr int kLineWidth = 272;
constexpr char kLogFolderSuffix[] = "\\QV\\LOG";
constexpr char kLogSuffix[] = "\\QV\\LOG\\QVMANPU.LOG";

}  // namespace

QV_KEEPS_CALL_IDS(kLogSuffix)

namespace {

struct StockLogState : qv::frame::ProgramState {
  StockLogState() {
    qv::common::InitialDataRoot(data_root);
    files.Add(ini);
  }
  char data_root[qv::common::kDataRootWidth];
  qv::rf::RecordFile ini{qv::common::DataRootDescriptor()};
};

std::string BuildLine(const char* user, const char* line) {
  std::string out = qv::sys::Today() + " " + qv::sys::NowTime() + " ";
  out.append(user, kUserWidth);
  out += ' ';
  out.append(line, kLineWidth);
  out += "\r\n";
  return out;
}

void Run(StockLogState& s, qv::frame::Params& p) {
  s.return_code = qv::common::AppendDataLog(s.ini, s.data_root, kLogFolderSuffix, kLogSuffix,
                                            BuildLine(p.item(1), p.item(2)), /*sync=*/true,
                                            qv_take_call_id());
}

constexpr qv::frame::ItemDecl kItems[] = {{kUserWidth}, {kLineWidth}};

}  // namespace

QV_MODULE(QVMANPU, StockLogState, Run, kItems)
