// QVMAN18: the payables library, outside the system. Its callers pass one of
// two layouts under this one name, told apart by the items' lengths:
//   * four items of 8, 11, 8 and 6 bytes (the parts and services postings,
//     the stock entry, the hand-over of open credits): the date DDMMYYYY,
//     the amount 9(9)V99, the document number and the party code. The call
//     is appended as one line to the data root's \QV\LOG\QVMAN18.LOG: today,
//     the time, then the four items as passed, blank-separated. The amount
//     is then taken: item 2 is left at zeros, which is how a caller that
//     reads it back learns so. With the setting QV_QVMAN18_REFUSE=1 the
//     library refuses: nothing is recorded and item 2 stays as passed;
//   * the invoice import's layout (a 112-byte totals block and a 176-byte
//     tax block as items 2 and 4): the line holds the four items as passed,
//     and nothing is written back.
// Any other layout records nothing and returns 1. Each line goes to the file
// in one write to a descriptor opened for appending, so that several
// workstations never interleave their lines. A caller can hand over an id
// before the call and ask afterwards whether the call of that id reached the
// file (common/data_log/data_log.h, the companion QVMAN18.IDS).
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/data_log/data_log.h"
#include "common/data_paths.h"
#include "common/frame.h"
#include "platform/sys/dates.h"
#include "platform/sys/env.h"

namespace {

constexpr char kLogFolderSuffix[] = "\\QV\\LOG";
constexpr char kLogSuffix[] = "\\QV\\LOG\\QVMAN18.LOG";

}  // namespace

QV_KEEPS_CALL_IDS(kLogSuffix)

namespace {

struct PayablesState : qv::frame::ProgramState {
  PayablesState() {
    qv::common::InitialDataRoot(data_root);
    files.Add(ini);
  }
  char data_root[qv::common::kDataRootWidth];
  qv::rf::RecordFile ini{qv::common::DataRootDescriptor()};
};

bool Refusing() {
  return qv::sys::Setting("QV_QVMAN18_REFUSE") == std::optional<std::string>("1");
}

int Append(PayablesState& s, const std::string& items, const std::string& id) {
  return qv::common::AppendDataLog(s.ini, s.data_root, kLogFolderSuffix, kLogSuffix,
                                   qv::sys::Today() + " " + qv::sys::NowTime() + items + "\r\n",
                                   /*sync=*/true, id);
}

void Run(PayablesState& s, qv::frame::Params& p) {
  const std::string id = qv_take_call_id();
  std::string items;
  for (int n = 1; n <= 4; ++n) items += " " + std::string(p.item(n), p.length(n));
  if (p.length(2) == 11 && p.length(1) == 8 && p.length(3) == 8 && p.length(4) == 6) {
    if (Refusing()) {
      s.return_code = 1;
      return;
    }
    s.return_code = Append(s, items, id);
    if (s.return_code == 0) std::memset(p.item(2), '0', 11);
    return;
  }
  if (p.length(2) == 112 && p.length(4) == 176) {
    s.return_code = Append(s, items, id);
    return;
  }
  s.return_code = 1;
}

// The shortest of the layouts; the lengths passed tell which one came.
constexpr qv::frame::ItemDecl kItems[] = {{8}, {11}, {8}, {6}};

}  // namespace

QV_MODULE(QVMAN18, PayablesState, Run, kItems)
