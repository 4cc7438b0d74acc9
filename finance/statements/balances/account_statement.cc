// AccountStatement: one account's movements over the period, on the print
// spool (common/print_spool), 132 columns.
//
// The brought-forward pass applies every movement dated before the period
// start to the balance and prints nothing. The first movement on or after
// the start prints the heading (the page header, the account, the balances
// so far, the column titles: the counter at 7), then each movement of the
// period prints its line with the balance after it; a page is full after the
// line that takes the counter above 50 (44 movement lines): the totals
// block, a blank line advancing to a new page, the heading again. The end
// writes the totals block and a blank line advancing to a new page, then
// hands the spool over. The totals are cumulative from the period start;
// the real and the account group take every movement alike, so each pair
// shows the same figures. A read that fails otherwise than at the end ends
// the pass there, and the listing closes with its totals; a failure of the
// file (a damaged movement) is then named with the file-failure text.
#include <cstring>
#include <string>

#include "common/file_status/file_status.h"
#include "common/print_spool/page_header.h"
#include "common/print_spool/print_spool.h"
#include "common/records/account_movement_record.h"
#include "common/statements/balance.h"
#include "common/statements/statement_lines.h"
#include "finance/statements/balances/statements.h"

namespace qvmap08 {
namespace {

namespace movement = qv::records::movement;
using qv::statements::AmountEdit;
using qv::statements::DebitCreditBalance;

constexpr int kLineLimit = 50;

struct Group {
  qv::sys::Wide debits = 0;
  qv::sys::Wide credits = 0;
  DebitCreditBalance balance;

  void Take(const qv::sys::Wide& value, char type) {
    (type == 'D' ? debits : credits) += value;
    qv::statements::ApplyToBalance(balance, value, type);
  }
};

class Statement {
 public:
  explicit Statement(StatementState& s) : s_(s), lines_(kLineLimit) {}
  int Run();

 private:
  void Heading();
  void Totals();
  void Line(const char* m);
  void TotalsLine(const char* title, const Group& g);
  bool InPeriod(const char* m) const;

  StatementState& s_;
  qv::common::PrintSpool spool_;
  qv::common::PageHeaderItems items_;
  qv::common::LineCounter lines_;
  Group real_, account_;
};

bool Statement::InPeriod(const char* m) const {
  const char* end = s_.data + kPeriodEnd;
  return std::memcmp(end, "00000000", 8) == 0 || std::memcmp(m + movement::kDate, end, 8) <= 0;
}

void Statement::Heading() {
  qv::common::PageHeader(spool_, items_);
  qv::statements::AccountLine(spool_.line(), s_.f.accounts.record());
  spool_.Write(1);
  spool_.line()
      .Text(0, "Saldo geral: ")
      .Bytes(13, AmountEdit(real_.balance.magnitude))
      .Bytes(32, std::string(1, real_.balance.letter))
      .Text(33, "  - Saldo [-]: ")
      .Bytes(48, AmountEdit(account_.balance.magnitude))
      .Bytes(67, std::string(1, account_.balance.letter));
  spool_.Write(1);
  spool_.line().Fill('-');
  spool_.Write(1);
  qv::statements::ColumnTitles(spool_.line());
  spool_.Write(2);
  lines_.Set(7);
}

void Statement::TotalsLine(const char* title, const Group& g) {
  qv::statements::TotalsLine(spool_.line(), title, 29, g.debits, g.credits, g.balance);
  spool_.Write(1);
}

void Statement::Totals() {
  spool_.line().Fill('-');
  spool_.Write(1);
  TotalsLine("Movimento real  --> DEBITOS: ", real_);
  TotalsLine("Movimento conta --> DEBITOS: ", account_);
  spool_.line().Fill('-');
  spool_.Write(1);
}

void Statement::Line(const char* m) {
  const qv::sys::Wide value = qv::sys::ReadDigits(m + movement::kValue, movement::kValueWidth);
  real_.Take(value, m[movement::kType]);
  account_.Take(value, m[movement::kType]);
  qv::statements::MovementLine(spool_.line(), m, real_.balance,
                               qv::statements::PersonName14(s_.f.persons, m + movement::kPerson));
  spool_.Write(1);
  if (lines_.Add(1)) {
    Totals();
    spool_.WritePage();
    Heading();
  }
}

int Statement::Run() {
  if (spool_.Open() != qv::common::SpoolOpen::kOpen) {
    return s_.dialog.ShowMessage(qv::common::kSpoolBusyText);
  }
  items_ = qv::statements::StartOfListing();

  qv::rf::RecordFile& f = s_.f.movements;
  const char* start = s_.data + kPeriodStart;
  bool heading = false;
  qv::common::ReadPass pass;
  while (pass.Next(f)) {
    const char* m = f.record();
    if (!heading) {
      if (std::memcmp(m + movement::kDate, start, 8) < 0) {
        qv::statements::ApplyMovement(real_.balance, m);
        qv::statements::ApplyMovement(account_.balance, m);
        continue;
      }
      Heading();
      heading = true;
    }
    if (!InPeriod(m)) break;
    Line(m);
  }
  Totals();
  spool_.WritePage();
  const int handed = spool_.HandOff();
  if (pass.failed()) return s_.dialog.ShowMessage(pass.FailureText());
  return handed;
}

}  // namespace

int AccountStatement(StatementState& s) { return Statement(s).Run(); }

}  // namespace qvmap08
