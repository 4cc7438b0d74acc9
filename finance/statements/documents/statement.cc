// DocumentStatement: the movements of the period that the criteria select,
// with one running balance, on the print spool (common/print_spool).
//
// Under a summary option other than "0" the file is read from its first
// line: the movements before the period start make up the balance brought
// forward, and every movement not after the period end (selected or not,
// before the period start too) goes into the document summary. The page
// heading (the page header, the account, "Saldo anterior:", the column
// titles: the counter at 7) is printed at the first movement on or after
// the period start, also when that one lies after the period end. A page is
// full after the line that takes the counter above 60 (54 lines): the
// footer, a blank line advancing to a new page, the heading. The end writes
// the footer, the summary (its lines count on the same counter and break
// the page the same way), a blank line advancing to a new page, and hands
// the spool over. A read that fails otherwise than at the end ends the pass,
// and the statement closes with its footer; a failure of the file (a
// damaged movement) is then named with the file-failure text.
#include <cstring>
#include <string>

#include "common/edited_numbers/edited_number.h"
#include "common/file_status/file_status.h"
#include "common/print_spool/page_header.h"
#include "common/records/account_movement_record.h"
#include "common/statements/balance.h"
#include "common/statements/statement_lines.h"
#include "finance/statements/documents/document_rules.h"
#include "finance/statements/documents/statement.h"

namespace qvmap07 {
namespace {

namespace movement = qv::records::movement;
using qv::statements::AmountEdit;

class Statement {
 public:
  explicit Statement(StatementState& s) : s_(s), lines_(s.lines) {}
  int Run();

 private:
  void Heading();
  void Footer();
  void Line(const char* m);
  void SummaryLines();
  // After a line: the page break when the counter passed the limit.
  void Counted();

  StatementState& s_;
  qv::common::LineCounter& lines_;
  qv::common::PrintSpool spool_;
  qv::common::PageHeaderItems items_;
  qv::sys::Wide debits_ = 0;
  qv::sys::Wide credits_ = 0;
  qv::statements::DebitCreditBalance balance_;
  DocumentSummary summary_;
};

void Statement::Heading() {
  qv::common::PageHeader(spool_, items_);
  qv::statements::AccountLine(spool_.line(), s_.f.accounts.record());
  spool_.Write(1);
  qv::statements::BroughtForward(spool_.line(), balance_);
  spool_.Write(1);
  spool_.line().Fill('-');
  spool_.Write(1);
  qv::statements::ColumnTitles(spool_.line());
  spool_.Write(2);
  lines_.Set(7);
}

void Statement::Footer() {
  spool_.line().Fill('-');
  spool_.Write(1);
  qv::statements::TotalsLine(spool_.line(), "Movimento: --> DEBITOS: ", 24, debits_, credits_,
                             balance_);
  spool_.Write(1);
  spool_.line().Fill('-');
  spool_.Write(1);
}

void Statement::Counted() {
  if (!lines_.Add(1)) return;
  Footer();
  spool_.WritePage();
  Heading();
}

void Statement::Line(const char* m) {
  const std::string name = qv::statements::PersonName14(s_.f.persons, m + movement::kPerson);
  const qv::sys::Wide value = qv::statements::ApplyMovement(balance_, m);
  (m[movement::kType] == 'D' ? debits_ : credits_) += value;
  qv::statements::MovementLine(spool_.line(), m, balance_, name);
  spool_.Write(1);
  Counted();
}

void Statement::SummaryLines() {
  for (const DocumentSummary::Entry& e : summary_.entries()) {
    if (e.text.find_first_not_of(' ') == std::string::npos) break;
    if (e.amount == 0) continue;
    spool_.line()
        .Bytes(0, e.text)
        .Bytes(31, qv::edit::EditNumber(e.count, 0, "ZZZ.ZZ9"))
        .Bytes(39, qv::edit::EditNumber(e.amount, 2, "ZZZ.ZZZ.ZZZ.ZZ9,99"))
        .Bytes(58, std::string(1, e.letter));
    spool_.Write(1);
    Counted();
  }
}

int Statement::Run() {
  if (spool_.Open() != qv::common::SpoolOpen::kOpen) {
    return s_.dialog.ShowMessage(qv::common::kSpoolBusyText);
  }
  items_ = qv::statements::StartOfListing();
  summary_.Reset();

  const char* d = s_.data;
  const bool with_summary = d[kSummaryOption] != '0';
  const Criteria criteria{d[kCreditsWanted],
                          d[kDebitsWanted],
                          d[kSkipOpen],
                          d[kSkipHandedOver],
                          std::string(d + kHistoryFilter, 30),
                          std::string(d + kDocumentFilter, 30),
                          std::string(d + kFirstPerson, 6),
                          std::string(d + kLastPerson, 6)};
  const char* start = d + kPeriodStart;
  const char* end = d + kPeriodEnd;
  const bool no_end = std::memcmp(end, "00000000", 8) == 0;
  bool heading = false;
  qv::rf::RecordFile& f = s_.f.movements;
  qv::common::ReadPass pass;
  while (pass.Next(f)) {
    const char* m = f.record();
    const bool after_end = !no_end && std::memcmp(m + movement::kDate, end, 8) > 0;
    if (with_summary && !after_end) summary_.Add(m);
    if (std::memcmp(m + movement::kDate, start, 8) < 0) {
      qv::statements::ApplyMovement(balance_, m);
      continue;
    }
    if (!heading) {
      Heading();
      heading = true;
    }
    if (after_end) break;
    if (Selected(criteria, m)) Line(m);
  }
  Footer();
  if (with_summary) SummaryLines();
  spool_.WritePage();
  const int handed = spool_.HandOff();
  if (pass.failed()) return s_.dialog.ShowMessage(pass.FailureText());
  return handed;
}

}  // namespace

int DocumentStatement(StatementState& s) { return Statement(s).Run(); }

}  // namespace qvmap07
