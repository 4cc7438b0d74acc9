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
// the pass there, and the listing closes with its totals.
#include <cstring>
#include <string>

#include "common/print_spool/page_header.h"
#include "common/print_spool/print_spool.h"
#include "common/records/account_movement_record.h"
#include "common/records/operation_account_record.h"
#include "common/records/person_record.h"
#include "common/statements/balance.h"
#include "finance/statements/balances/statements.h"
#include "platform/sys/dates.h"

namespace qvmap08 {
namespace {

namespace movement = qv::records::movement;
namespace account = qv::records::account;
namespace person = qv::records::person;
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
  const char* a = s_.accounts.record();
  spool_.line()
      .Text(0, "Conta: ")
      .Bytes(7, {a + account::kCode, 6})
      .Bytes(15, {a + account::kDescription, account::kDescriptionWidth});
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
  spool_.line()
      .Text(4, "Data")
      .Text(10, "Lan")
      .Text(14, "Documento")
      .Text(60, "Valor")
      .Text(66, "Historico")
      .Text(112, "Saldo")
      .Text(118, "Cadastro");
  spool_.Write(2);
  lines_.Set(7);
}

void Statement::TotalsLine(const char* title, const Group& g) {
  spool_.line()
      .Text(0, title)
      .Bytes(29, AmountEdit(g.debits))
      .Text(47, " - CREDITOS: ")
      .Bytes(60, AmountEdit(g.credits))
      .Text(78, " - SALDO: ")
      .Bytes(88, AmountEdit(g.balance.magnitude))
      .Bytes(107, std::string(1, g.balance.letter));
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
  const char type = m[movement::kType];
  real_.Take(value, type);
  account_.Take(value, type);

  std::string name(14, ' ');
  if (std::memcmp(m + movement::kPerson, "000000", 6) != 0) {
    qv::rf::RecordFile& p = s_.persons;
    std::memset(p.record(), ' ', p.record_length());
    std::memcpy(p.record() + person::kCode.offset, m + movement::kPerson, 6);
    p.set_key_of_reference(0);
    if (p.ReadKey(/*lock=*/false).ok()) name.assign(p.record() + person::kName.offset, 14);
  }
  spool_.line()
      .Bytes(0, qv::statements::ShortDate(m + movement::kDate))
      .Bytes(9, {m + movement::kEntry, 4})
      .Bytes(14, {m + movement::kDocument, movement::kDocumentWidth})
      .Bytes(45, AmountEdit(value))
      .Bytes(64, std::string(1, type))
      .Bytes(66, {m + movement::kHistory, movement::kHistoryWidth})
      .Bytes(97, AmountEdit(real_.balance.magnitude))
      .Bytes(116, std::string(1, real_.balance.letter))
      .Bytes(118, name);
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
  const std::string today = qv::sys::Today();
  std::memcpy(items_.report_date, (today.substr(6, 2) + today.substr(4, 2) + today.substr(0, 4)).data(), 8);
  items_.page_number = 0;

  qv::rf::RecordFile& f = s_.movements;
  const char* start = s_.data + kPeriodStart;
  bool heading = false;
  while (f.ReadNext().ok()) {
    const char* m = f.record();
    if (!heading) {
      if (std::memcmp(m + movement::kDate, start, 8) < 0) {
        const qv::sys::Wide value = qv::sys::ReadDigits(m + movement::kValue, movement::kValueWidth);
        qv::statements::ApplyToBalance(real_.balance, value, m[movement::kType]);
        qv::statements::ApplyToBalance(account_.balance, value, m[movement::kType]);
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
  return spool_.HandOff();
}

}  // namespace

int AccountStatement(StatementState& s) { return Statement(s).Run(); }

}  // namespace qvmap08
