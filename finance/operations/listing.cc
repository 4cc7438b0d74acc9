// PrintOperationList ("P" at the start step): every operation record of
// every vehicle, in operation-code order, 56 detail lines a page, on the
// spool, then handed to the print program.
//
// The spool's bytes are the shared ones (each line written before its
// advance): the column heading "advancing two lines" leaves its empty line
// below the heading, and the page break "advancing to a new page" is a blank
// line ended by a form feed.
#include <cstring>

#include "common/file_status/file_status.h"
#include "common/print_spool/page_header.h"
#include "common/print_spool/print_spool.h"
#include "common/records/operation_account_record.h"
#include "finance/operations/register.h"
#include "platform/sys/dates.h"

namespace qvman41 {

namespace rec = qv::records;

void OperationRegister::PrintOperationList() {
  static_assert(kListingWidth == qv::common::kPrintLineWidth, "a detail line fills the spool's line");
  qv::common::PrintSpool spool;
  if (spool.Open() != qv::common::SpoolOpen::kOpen) {
    Message(qv::common::kSpoolBusyText);
    return;
  }
  qv::common::PageHeaderItems page;
  const std::string today = ToScreenDate(qv::sys::Today());
  std::memcpy(page.report_date, today.data(), 8);
  auto header = [&] {
    qv::common::PageHeader(spool, page);
    spool.line().Bytes(0, ListingHeading());
    spool.Write(2);
  };
  header();
  qv::common::LineCounter lines(55);

  qv::rf::RecordFile& f = s_.operations;
  std::memset(f.record(), ' ', f.record_length());
  std::memset(f.record() + rec::operation::kCode, '0', 6);
  f.set_key_of_reference(1);
  qv::common::ReadPass pass;
  if (f.Start(qv::rf::Relation::kGreater).ok()) {
    // The records come in operation-code order: an account is read once for
    // the run of lines of its code.
    std::string code;
    std::string description(30, ' ');
    // A read failing otherwise than at the end ends the listing there; a
    // failure of the file is named once the listing is handed over.
    while (pass.Next(f)) {
      if (code != std::string_view(f.record() + rec::operation::kCode, 6)) {
        code.assign(f.record() + rec::operation::kCode, 6);
        qv::rf::RecordFile& banco = s_.accounts;
        std::memset(banco.record(), ' ', banco.record_length());
        std::memcpy(banco.record(), code.data(), 6);
        banco.set_key_of_reference(0);
        description.assign(30, ' ');
        if (banco.ReadKey().ok()) {
          description.assign(banco.record() + rec::account::kDescription, 30);
        }
      }
      PutListingDetail(spool.line().data(), f.record(), description);
      spool.Write(1);
      if (lines.Add(1)) {
        spool.WritePage();
        header();
        lines.Set(0);
      }
    }
  }
  s_.return_code = spool.HandOff();
  if (pass.failed()) Message(pass.FailureText());
}

}  // namespace qvman41
