// QVMANAU: the audit log. The registers hand it one line with each
// insertion, change, deletion or reversal: item 1 the signed-on user (10
// characters), item 2 the audit text (102 characters). Each line is appended,
// with the date, the time and the user in front, to the data root's
// \QV\LOG\QVMANAU.LOG (docs/audit-log.md gives the line format). Neither item
// is changed; nothing is shown.
//
// Several workstations append to one log: each line goes to the file in one
// write to a descriptor opened for appending, so lines never interleave. A
// caller can hand over an id before the call and ask afterwards whether the
// call of that id reached the log (common/data_log/data_log.h, the companion
// QVMANAU.IDS).
#include <string>

#include "common/data_log/data_log.h"
#include "common/data_paths.h"
#include "common/frame.h"
#include "platform/sys/dates.h"

namespace {

constexpr int kUserWidth = 10;
constexpr int kTextWidth = 102;
constexpr char kLogFolderSuffix[] = "\\QV\\LOG";
constexpr char kLogSuffix[] = "\\QV\\LOG\\QVMANAU.LOG";

}  // namespace

QV_KEEPS_CALL_IDS(kLogSuffix)

namespace {

struct AuditState : qv::frame::ProgramState {
  AuditState() {
    qv::common::InitialDataRoot(data_root);
    files.Add(ini);
  }
  char data_root[qv::common::kDataRootWidth];
  qv::rf::RecordFile ini{qv::common::DataRootDescriptor()};
};

// The line as stored: the user and the whole 102-character text exactly as
// handed (Windows-1252 bytes, trailing blanks included), ended by CRLF like
// every text line of the system.
std::string BuildLine(const char* user, const char* text) {
  std::string line = qv::sys::Today() + " " + qv::sys::NowTime() + " ";
  line.append(user, kUserWidth);
  line += ' ';
  line.append(text, kTextWidth);
  line += "\r\n";
  return line;
}

void Run(AuditState& s, qv::frame::Params& p) {
  s.return_code = qv::common::AppendDataLog(s.ini, s.data_root, kLogFolderSuffix, kLogSuffix,
                                            BuildLine(p.item(1), p.item(2)), /*sync=*/true,
                                            qv_take_call_id());
}

constexpr qv::frame::ItemDecl kItems[] = {{kUserWidth}, {kTextWidth}};

}  // namespace

QV_MODULE(QVMANAU, AuditState, Run, kItems)
