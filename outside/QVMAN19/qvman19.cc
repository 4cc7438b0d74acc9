// QVMAN19: the selection library of the reversals, outside the system. The
// parts and the services reversal build the work file C:\QV\TMP\QVMAN19.TMP
// (ReversalCandidateRecord, one candidate per posting, every mark "0") and
// call this library with no items; the user marks the postings to take back.
//
// This stand-in marks unattended: the setting QV_QVMAN19_MARK names the
// candidates, separated by ",", each as its code, "@" and its date and day
// sequence (FREIO@2024030101), or "*" for every candidate. Unset or empty,
// nothing is marked. A named candidate gets the mark "1" at byte 120 and no
// other byte changes; a name that lists no candidate is passed over. The
// file is closed before the library returns. A work file that cannot be
// opened leaves everything as it is; the return code is then 1.
#include <cstring>
#include <optional>
#include <set>
#include <string>

#include "common/frame.h"
#include "common/records/reversal_candidate_record.h"
#include "platform/sys/env.h"

namespace {

namespace cd = qv::records::candidate;

struct SelectionState : qv::frame::ProgramState {
  SelectionState() { files.Add(work); }
  qv::rf::RecordFile work{qv::records::ReversalCandidateDescriptor()};
};

// The names of the setting, each as the 30-byte key it stands for.
std::set<std::string> MarkedKeys(const std::string& setting, bool* all) {
  std::set<std::string> keys;
  std::size_t from = 0;
  while (from <= setting.size()) {
    std::size_t to = setting.find(',', from);
    if (to == std::string::npos) to = setting.size();
    const std::string name = setting.substr(from, to - from);
    const std::size_t at = name.rfind('@');
    if (name == "*") {
      *all = true;
    } else if (at != std::string::npos && at <= cd::kCodeWidth && name.size() - at - 1 == 10) {
      std::string key = name.substr(0, at);
      key.resize(cd::kCodeWidth, ' ');
      keys.insert(key + name.substr(at + 1));
    }
    from = to + 1;
  }
  return keys;
}

void Run(SelectionState& s, qv::frame::Params&) {
  const std::string setting = qv::sys::Setting("QV_QVMAN19_MARK").value_or("");
  bool all = false;
  const std::set<std::string> keys = MarkedKeys(setting, &all);
  qv::rf::RecordFile& f = s.work;
  f.set_path(qv::records::kReversalCandidatePath);
  if (!f.Open(qv::rf::OpenMode::kUpdate).ok()) {
    f.Close();
    s.return_code = 1;
    return;
  }
  if (all || !keys.empty()) {
    qv::rf::Status st = f.ReadNext();
    while (st.ok()) {
      char* rec = f.record();
      if (all || keys.count(std::string(rec, cd::kKeyWidth)) != 0) {
        rec[cd::kMark] = '1';
        f.Rewrite();
      }
      st = f.ReadNext();
    }
  }
  f.Close();
  s.return_code = 0;
}

}  // namespace

QV_MODULE(QVMAN19, SelectionState, Run, qv::frame::kNoItems)
