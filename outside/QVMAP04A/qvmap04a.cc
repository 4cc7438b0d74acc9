// QVMAP04A: the payment run's marking program, outside the system. The
// settlement QVMAP04 calls it without items, with the work file
// C:\QV\TMP\QVMAP04.TMP closed and holding the selected titles; the
// contract is the file it leaves, closed again: the records not deleted,
// each with its mark ("0" not to pay) and its amount to pay.
//
// This stand-in reads the marking file that the setting QV_QVMAP04A_MARKS
// names (a host path), one line per title:
//   NNNNNN M             mark the title "1"
//   NNNNNN M AAAAAAAAAAA mark it and set its amount to pay (11 digits)
//   NNNNNN D             delete its record
// Lines of titles not in the file are passed over. Without the setting it
// marks every record "1" and changes nothing else.
#include <cstring>
#include <sstream>
#include <string>

#include "common/frame.h"
#include "common/records/payment_selection_record.h"
#include "platform/recfile/recfile.h"
#include "platform/sys/env.h"
#include "platform/sys/files.h"

namespace {

namespace rec = qv::records;

struct MarkingState : qv::frame::ProgramState {};

void MarkAll(qv::rf::RecordFile& work) {
  while (work.ReadNext(true).ok()) {
    work.record()[rec::selection::kMark] = '1';
    work.Rewrite();
  }
}

void ApplyMarks(qv::rf::RecordFile& work, const std::string& marks) {
  std::istringstream in(marks);
  std::string number, what, amount;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    number.clear();
    what.clear();
    amount.clear();
    words >> number >> what >> amount;
    if (number.size() != 6) continue;
    std::memcpy(work.record(), number.data(), 6);
    if (!work.ReadKey(true).ok()) continue;
    if (what == "D") {
      work.Delete();
      continue;
    }
    if (what != "M") continue;
    work.record()[rec::selection::kMark] = '1';
    if (amount.size() == 11) {
      std::memcpy(work.record() + rec::selection::kAmountToPay, amount.data(), 11);
    }
    work.Rewrite();
  }
}

void Mark(MarkingState&, qv::frame::Params&) {
  qv::rf::RecordFile work(rec::PaymentSelectionDescriptor());
  work.set_path(rec::kPaymentSelectionPath);
  work.Open(qv::rf::OpenMode::kUpdate);
  const std::optional<std::string> path = qv::sys::Setting("QV_QVMAP04A_MARKS");
  std::string marks;
  if (path && qv::sys::ReadHostFile(*path, &marks) == 0) {
    ApplyMarks(work, marks);
  } else {
    MarkAll(work);
  }
  work.Close();
}

}  // namespace

QV_MODULE(QVMAP04A, MarkingState, Mark, qv::frame::kNoItems)
