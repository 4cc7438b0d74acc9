// The search of unpaid titles and the settlement of one title at a time: the
// title shown is held under its lock, and only that one.
#include <cstring>

#include "common/file_status/file_status.h"
#include "common/records/person_record.h"
#include "common/records/text_register_records.h"
#include "finance/payables_settlement/settlement.h"

namespace qvmap04 {

namespace rec = qv::records;
namespace t = qv::records::title;

namespace {

constexpr char kLocked[] = "Registro bloqueado";
constexpr char kBadDate[] = "Data de pagamento inválida";

}  // namespace

// The pass reads the titles without locks (a locked read and its release for
// every title met made a browse on a filter alone slow): a title that passes
// the filters is read again under its lock, by number, and shown as it then
// stands, if the browse would still show it at that place. Held by another
// workstation it is not shown ("Registro bloqueado"), and the browse goes on
// past it.
void PayableSettlement::Search() {
  const Filters f = ReadFilters();
  const SearchMode mode = ChooseMode(f);
  const Position at = StartOf(mode, f, Pass::kBrowse);
  qv::rf::RecordFile& pass_titles = s_.pass_titles;
  qv::rf::RecordFile& titles = s_.titles;
  pass_titles.set_key_of_reference(at.key);
  std::memcpy(pass_titles.record() + at.offset, at.value.data(), at.value.size());
  qv::rf::Status st = pass_titles.Start(at.relation);
  if (!st.ok()) {
    if (st.error()) Message(qv::common::FileFailureText(st, qv::common::FileStep::kRead));
    return;
  }
  for (;;) {
    st = pass_titles.ReadNext();
    if (st.at_end()) break;
    if (!st.ok()) {
      Message(qv::common::FileFailureText(st, qv::common::FileStep::kRead));
      break;
    }
    const char* seen = pass_titles.record();
    if (EndsPass(mode, f, Pass::kBrowse, seen)) break;
    if (PassesOver(mode, f, Pass::kBrowse, seen)) continue;
    st = LockTitleSeen(seen);
    if (st.runtime_error() == qv::rf::rt::kRecordLocked) {
      Message(kLocked);
      if (leaving()) break;
      continue;
    }
    if (st.is(qv::rf::st::kNotFound)) continue;  // gone meanwhile
    if (!st.ok()) {
      Message(qv::common::FileFailureText(st, qv::common::FileStep::kRead));
      break;
    }
    if (!StillKept(mode, f, Pass::kBrowse, at, seen, titles.record())) {
      titles.Unlock();  // changed meanwhile so that it is not shown here
      continue;
    }
    char read[rec::kPayableTitleLength];
    std::memcpy(read, titles.record(), sizeof read);
    const Shown shown = ShowAndSettle(read);
    if (shown != Shown::kNext) break;
  }
  titles.Unlock();
}

qv::rf::Status PayableSettlement::LockTitleSeen(const char* seen) {
  qv::rf::RecordFile& titles = s_.titles;
  titles.set_key_of_reference(t::kKeyNumber);
  std::memcpy(titles.record() + t::kNumber.offset, seen + t::kNumber.offset, t::kNumber.width);
  return titles.ReadKey(/*lock=*/true);
}

PayableSettlement::Shown PayableSettlement::ShowAndSettle(const char* read) {
  qv::rf::RecordFile& titles = s_.titles;
  for (;;) {
    ShowTitle(read);
    switch (d_.action()) {
      case 'Z':
        return Shown::kLeave;
      case 'P':
        return Shown::kNext;
      case 'C':
        return Shown::kBack;
      default:
        break;
    }
    const char* paid = image() + t::kPaidAmount.offset;
    if (std::memcmp(paid, "00000000000", 11) == 0) continue;  // shown again as read
    char ymd[8];
    rec::DateToFile(image() + t::kPaymentDate.offset, ymd);
    const std::string payment(ymd, 8);
    if (!SingleDateAccepted(payment, s_.start_date, read)) {
      Message(kBadDate);
      if (leaving()) return Shown::kLeave;
      continue;
    }
    char record[rec::kPayableTitleLength];
    std::memcpy(record, read, sizeof record);
    SettleRecord(record, payment, paid);
    titles.SetRecord(std::string_view(record, sizeof record));
    const qv::rf::Status st = titles.Rewrite();
    titles.Unlock();
    if (!st.ok()) {
      // The title stays unpaid; the browse goes on.
      Message(qv::common::FileFailureText(st, qv::common::FileStep::kStore));
      if (leaving()) return Shown::kLeave;
    }
    return Shown::kNext;
  }
}

void PayableSettlement::TextOf(qv::rf::RecordFile& f, const char* code, int code_width,
                               int text_at, int width, char* out) {
  f.set_key_of_reference(0);
  std::memcpy(f.record(), code, code_width);
  if (f.ReadKey().ok()) {
    std::memcpy(out, f.record() + text_at, width);
  } else {
    std::memset(out, ' ', width);
  }
}

void PayableSettlement::ShowTitle(const char* read) {
  char* im = image();
  std::memcpy(im, read, rec::kPayableTitleLength);
  rec::DateToForm(im + t::kIssueDate.offset, im + t::kIssueDate.offset);
  rec::DateToForm(im + t::kDueDate.offset, im + t::kDueDate.offset);
  // The proposals: paid on the due date, the whole amount.
  std::memcpy(im + t::kPaymentDate.offset, im + t::kDueDate.offset, 8);
  std::memcpy(im + t::kPaidAmount.offset, im + t::kAmount.offset, 11);
  char* texts = db() + kTexts;
  TextOf(s_.persons, read + t::kSupplier.offset, 6, rec::person::kName.offset, kTextWidth, texts);
  TextOf(s_.histories, read + t::kHistory.offset, 4, rec::text_register::kText, kTextWidth,
         texts + kTextWidth);
  TextOf(s_.links, read + t::kLink.offset, 4, rec::text_register::kText, kTextWidth,
         texts + 2 * kTextWidth);
  for (int i = 0; i < 3; ++i) {
    TextOf(s_.cost_centres, read + t::kCostCentres[i].offset, 10, rec::cost_centre::kText,
           kTextWidth, texts + (3 + i) * kTextWidth);
  }
  Call("MOSTRA-TITULO");
}

}  // namespace qvmap04
