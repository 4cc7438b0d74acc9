// BalanceSummary (account code "000000"): every account in code order, after
// its own period step "LEITURA" ("C" back, nothing printed).
//
// The short form (detail option other than "1") prints one line per account:
// its balance from the first movement up to the period end, 51 lines a page
// and no heading. The detailed form prints per account a block: the heading
// (the balance brought forward), a line per movement of the period with the
// balance after it, the result (the period's debits, credits and balance);
// the page header opens every page, and after the line that takes the
// counter above 45 the result closes the page and the heading opens the
// next (39 lines after a heading at most). An account whose movement file is
// empty, missing or does not open is left out. The listing ends with a blank
// line advancing to a new page. A read that fails otherwise than at the end
// ends that pass (an account's, or the account loop), and the listing closes
// normally. A failure of a file (a damaged account or movement) ends every
// pass there: the listing closes as well, and the file-failure text follows.
#include <cstring>
#include <string>

#include "common/file_status/file_status.h"
#include "common/print_spool/page_header.h"
#include "common/print_spool/print_spool.h"
#include "common/records/account_movement_record.h"
#include "common/records/operation_account_record.h"
#include "common/statements/balance.h"
#include "common/statements/statement_lines.h"
#include "finance/statements/balances/statements.h"

namespace qvmap08 {
namespace {

namespace movement = qv::records::movement;
namespace account = qv::records::account;
using qv::statements::AmountEdit;
using qv::statements::DebitCreditBalance;

constexpr int kShortLimit = 50;
constexpr int kDetailLimit = 45;

class Summary {
 public:
  Summary(StatementState& s, qv::statements::StatementFrame& frame)
      : s_(s), frame_(frame), short_(kShortLimit), detail_(kDetailLimit) {}
  int Run();

 private:
  bool InPeriod(const char* m) const {
    const char* end = s_.data + kPeriodEnd;
    return std::memcmp(end, "00000000", 8) == 0 || std::memcmp(m + movement::kDate, end, 8) <= 0;
  }
  void SummaryLine();
  void AccountBlock();
  void Heading();
  void Result();
  void Line(const char* m);

  StatementState& s_;
  qv::statements::StatementFrame& frame_;
  qv::common::PrintSpool spool_;
  qv::common::PageHeaderItems items_;
  qv::common::LineCounter short_;
  qv::common::LineCounter detail_;
  DebitCreditBalance balance_;
  qv::sys::Wide debits_ = 0;
  qv::sys::Wide credits_ = 0;
  qv::common::ReadPass pass_;
};

void Summary::SummaryLine() {
  balance_ = {};
  qv::rf::RecordFile& f = s_.f.movements;
  while (pass_.Next(f)) {
    const char* m = f.record();
    if (!InPeriod(m)) break;
    qv::statements::ApplyMovement(balance_, m);
  }
  const char* a = s_.f.accounts.record();
  spool_.line()
      .Bytes(0, {a + account::kCode, 6})
      .Bytes(7, {a + account::kDescription, account::kDescriptionWidth})
      .Bytes(38, AmountEdit(balance_.magnitude))
      .Bytes(57, std::string(1, balance_.letter));
  spool_.Write(1);
  if (short_.Add(1)) {
    spool_.WritePage();
    short_.Set(0);
  }
}

void Summary::Heading() {
  qv::statements::AccountLine(spool_.line(), s_.f.accounts.record());
  spool_.Write(1);
  qv::statements::BroughtForward(spool_.line(), balance_);
  spool_.Write(1);
  spool_.line().Fill('-');
  spool_.Write(1);
  qv::statements::ColumnTitles(spool_.line());
  spool_.Write(2);
  detail_.Set(detail_.value() + 5);  // no page check here
}

void Summary::Result() {
  spool_.line().Fill('-');
  spool_.Write(1);
  qv::statements::TotalsLine(spool_.line(), "RESULTADO  --> DEBITOS: ", 24, debits_, credits_,
                             balance_);
  spool_.Write(1);
  for (int i = 0; i < 2; ++i) {
    spool_.line().Fill('-');
    spool_.Write(1);
  }
  if (detail_.Add(4)) {
    spool_.WritePage();
    qv::common::PageHeader(spool_, items_);
    detail_.Set(2);
  }
}

void Summary::Line(const char* m) {
  const qv::sys::Wide value = qv::statements::ApplyMovement(balance_, m);
  (m[movement::kType] == 'D' ? debits_ : credits_) += value;
  qv::statements::MovementLine(spool_.line(), m, balance_,
                               qv::statements::PersonName14(s_.f.persons, m + movement::kPerson));
  spool_.Write(1);
  if (detail_.Add(1)) {
    Result();
    Heading();
  }
}

void Summary::AccountBlock() {
  balance_ = {};
  debits_ = 0;
  credits_ = 0;
  qv::rf::RecordFile& f = s_.f.movements;
  const char* start = s_.data + kPeriodStart;
  bool heading = false;
  while (pass_.Next(f)) {
    const char* m = f.record();
    if (!heading) {
      if (std::memcmp(m + movement::kDate, start, 8) < 0) {
        qv::statements::ApplyMovement(balance_, m);
        continue;
      }
      Heading();
      heading = true;
    }
    if (!InPeriod(m)) break;
    Line(m);
  }
  if (!heading) Heading();
  Result();
}

int Summary::Run() {
  s_.dialog.SetProcedure("LEITURA");
  s_.return_code = s_.dialog.CallDialog();
  if (frame_.failed() || s_.dialog.action() == 'C') return s_.return_code;
  frame_.ConvertPeriod();
  if (spool_.Open() != qv::common::SpoolOpen::kOpen) {
    return s_.dialog.ShowMessage(qv::common::kSpoolBusyText);
  }
  items_ = qv::statements::StartOfListing();
  short_.Set(0);
  detail_.Set(0);
  const bool detailed = s_.data[kDetail] == '1';

  qv::rf::RecordFile& a = s_.f.accounts;
  std::memset(a.record(), ' ', a.record_length());
  std::memcpy(a.record() + account::kCode, "000000", 6);
  a.set_key_of_reference(0);
  if (a.Start(qv::rf::Relation::kGreater).ok()) {
    if (detailed) {
      qv::common::PageHeader(spool_, items_);
      detail_.Set(2);
    }
    while (pass_.Next(a)) {
      if (!frame_.OpenMovements(a.record() + account::kCode)) continue;  // left out
      qv::rf::RecordFile& m = s_.f.movements;
      std::memset(m.record(), '0', movement::kKeyWidth);
      m.set_key_of_reference(0);
      if (m.Start(qv::rf::Relation::kGreater).ok()) {
        detailed ? AccountBlock() : SummaryLine();
      }
      m.Close();
    }
  }
  spool_.WritePage();
  const int handed = spool_.HandOff();
  if (pass_.failed()) return s_.dialog.ShowMessage(pass_.FailureText());
  return handed;
}

}  // namespace

int BalanceSummary(StatementState& s, qv::statements::StatementFrame& frame) {
  return Summary(s, frame).Run();
}

}  // namespace qvmap08
