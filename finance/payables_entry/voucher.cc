// IMPRIME-RECIBO: the payment voucher of the title on the form, 13 lines of
// 80 columns and 33 line advances on the print spool, handed to QVIMP.
#include "common/print_spool/print_spool.h"
#include "finance/payables_entry/entry.h"
#include "finance/payables_entry/title_rules.h"

namespace qvmap01 {

void PayableEntry::PrintVoucher() {
  qv::common::PrintSpool spool(qv::common::kVoucherLineWidth);
  if (spool.Open() != qv::common::SpoolOpen::kOpen) {
    Message(qv::common::kSpoolBusyText);
    if (!leaving()) d_.set_action(' ');
    return;
  }
  const char* supplier = s_.supplier;
  for (const VoucherLine& l :
       VoucherLines(image(), supplier + qv::records::person::kName.offset,
                    supplier + qv::records::person::kDocumentText.offset,
                    db() + kVoucherNote1)) {
    spool.line().Bytes(0, l.text);
    spool.Write(l.advances);
  }
  return_code_ = spool.HandOff();
  d_.set_action(' ');
}

}  // namespace qvmap01
