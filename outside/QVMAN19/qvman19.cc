// QVMAN19: the selection library of the reversals, outside the system. The
// parts and the services reversal build the work file C:\QV\TMP\QVMAN19.TMP
// (ReversalCandidateRecord, one candidate per posting, every mark "0") and
// call this library with no items; the user marks the postings to take back.
//
// Interactively (the setting QV_QVMAN19_MARK unset) it shows the candidates'
// texts on its screen "MARCAR" (C:\QV\PRG\QVMAN19, at most 500 rows), each
// with its mark; "0" (done) marks every row whose mark the user changed to
// something other than "0" or blank, "D" or a forms failure marks nothing.
// Unattended, the setting names the candidates, separated by ",", each as
// its code, "@" and its date and day sequence (FREIO@2024030101), or "*" for
// every candidate, or "-" for none; a name that lists no candidate
// is passed over. A marked candidate gets "1" at byte 120 and no other byte
// changes. The file is closed before the library returns. A work file that
// cannot be opened leaves everything as it is; the return code is then 1.
#include <cstring>
#include <optional>
#include <set>
#include <string>

#include "common/dialog/dialog.h"
#include "common/frame.h"
#include "common/records/reversal_candidate_record.h"
#include "platform/sys/digits.h"
#include "platform/sys/env.h"

namespace {

namespace cd = qv::records::candidate;

constexpr int kSize = 60605;
constexpr int kCount = 102;
constexpr int kRows = 105;
constexpr int kRowLimit = 500;

struct SelectionState : qv::frame::ProgramState {
  SelectionState()
      : dialog({"C:\\QV\\PRG\\QVMAN19", 119, 'S', 'Z', 0, 2, 100}, data, kSize) {
    files.Add(work);
  }
  qv::rf::RecordFile work{qv::records::ReversalCandidateDescriptor()};
  char data[kSize];
  qv::dialog::Dialog dialog;
};

void Blank(char* d) {
  std::memset(d, ' ', kSize);
  std::memcpy(d + kCount, "000", 3);
}

// The keys the user marked on the screen; none after "D" or a failure.
std::set<std::string> ChosenOnScreen(SelectionState& s) {
  std::set<std::string> keys;
  qv::rf::RecordFile& f = s.work;
  if (!s.dialog.StartDialog(Blank)) return keys;
  int rows = 0;
  for (qv::rf::Status st = f.ReadNext(); st.ok() && rows < kRowLimit; st = f.ReadNext()) {
    std::memcpy(s.data + kRows + qv::records::kReversalCandidateLength * rows++, f.record(),
                qv::records::kReversalCandidateLength);
  }
  qv::sys::StoreLast(s.data + kCount, 3, rows);
  s.return_code = s.dialog.CallDialog("MARCAR");
  if (s.dialog.error_code() != 0 || s.dialog.action() == 'D') return keys;
  for (int r = 0; r < rows; ++r) {
    const char* row = s.data + kRows + qv::records::kReversalCandidateLength * r;
    if (row[cd::kMark] != '0' && row[cd::kMark] != ' ') keys.insert(std::string(row, cd::kKeyWidth));
  }
  return keys;
}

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
  const std::optional<std::string> setting = qv::sys::Setting("QV_QVMAN19_MARK");
  bool all = false;
  std::set<std::string> keys;
  if (setting) keys = MarkedKeys(*setting, &all);
  qv::rf::RecordFile& f = s.work;
  f.set_path(qv::records::kReversalCandidatePath);
  if (!f.Open(qv::rf::OpenMode::kUpdate).ok()) {
    f.Close();
    s.return_code = 1;
    return;
  }
  if (!setting) {
    keys = ChosenOnScreen(s);
    f.Close();
    f.Open(qv::rf::OpenMode::kUpdate);  // from the first candidate again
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
