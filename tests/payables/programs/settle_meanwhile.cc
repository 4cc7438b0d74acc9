// A test marking program under the name QVMAP04A: marks every work record
// "1" like the stand-in, and meanwhile settles, as another workstation
// would, the title that QV_TEST_SETTLE_TITLE names: paid on 1 April 2024
// with its whole amount.
#include <cstring>
#include <optional>
#include <string>

#include "common/frame.h"
#include "common/records/payable_title_record.h"
#include "common/records/payment_selection_record.h"
#include "platform/recfile/recfile.h"
#include "platform/sys/env.h"

namespace {

namespace rec = qv::records;

struct State : qv::frame::ProgramState {};

void Mark(State&, qv::frame::Params&) {
  qv::rf::RecordFile work(rec::PaymentSelectionDescriptor());
  work.set_path(rec::kPaymentSelectionPath);
  work.Open(qv::rf::OpenMode::kUpdate);
  while (work.ReadNext(true).ok()) {
    work.record()[rec::selection::kMark] = '1';
    work.Rewrite();
  }
  work.Close();
  const std::optional<std::string> number = qv::sys::Setting("QV_TEST_SETTLE_TITLE");
  if (!number || number->size() != 6) return;
  qv::rf::RecordFile titles(rec::PayableTitleDescriptor());
  titles.set_path("C:\\QV\\DTA\\QVMAN15.DTA");
  titles.Open(qv::rf::OpenMode::kUpdate);
  std::memcpy(titles.record(), number->data(), 6);
  if (titles.ReadKey(true).ok()) {
    char* r = titles.record();
    std::memcpy(r + rec::title::kPaymentDate.offset, "20240401", 8);
    std::memcpy(r + rec::title::kPaidAmount.offset, r + rec::title::kAmount.offset, 11);
    r[rec::title::kStatus.offset] = rec::title::kPaid;
    titles.Rewrite();
  }
  titles.Close();
}

}  // namespace

QV_MODULE(QVMAP04A, State, Mark, qv::frame::kNoItems)
