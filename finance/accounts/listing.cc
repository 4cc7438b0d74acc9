// "P", ListAccounts: every account in code order with its owner's name, on
// the print spool (common/print_spool), 132 columns.
//
// Each page opens with the page header (common/print_spool/page_header.h:
// the page line and the dashes) and the column titles followed by an empty
// line; the line counter counts detail lines only and the page breaks after
// the 56th (the counter above 55), also when no account follows: a blank
// line advancing to a new page, then the heading again. The date is taken
// when the listing starts. An empty account file gives the heading alone,
// handed to the print program all the same; the spool ends with its last
// line. The reads take no lock; an owner not on the person file (or
// "000000") prints a blank name; a read that fails otherwise than at the end
// ends the listing, which is handed over as it stands; a failure of the file
// (a damaged account) is then named with the file-failure text.
#include <cstring>
#include <string>

#include "common/file_status/file_status.h"
#include "common/print_spool/page_header.h"
#include "common/print_spool/print_spool.h"
#include "common/records/operation_account_record.h"
#include "common/records/person_record.h"
#include "common/statements/statement_lines.h"
#include "finance/accounts/account_rules.h"
#include "finance/accounts/register.h"

namespace qvmap21 {
namespace {

namespace account = qv::records::account;
namespace person = qv::records::person;

constexpr int kLineLimit = 55;

void Heading(qv::common::PrintSpool& spool, qv::common::PageHeaderItems& items,
             qv::common::LineCounter& lines) {
  qv::common::PageHeader(spool, items);
  spool.line().Text(5, "Codigo").Text(14, "Descricao").Text(48, "Cadastro");
  spool.Write(2);
  lines.Set(0);
}

}  // namespace

void AccountRegister::ListAccounts() {
  qv::common::PrintSpool spool;
  if (spool.Open() != qv::common::SpoolOpen::kOpen) return Message(qv::common::kSpoolBusyText);
  qv::common::PageHeaderItems items = qv::statements::StartOfListing();
  qv::common::LineCounter lines(kLineLimit);
  Heading(spool, items, lines);

  qv::rf::RecordFile& accounts = s_.accounts;
  qv::rf::RecordFile& persons = s_.persons;
  std::memset(accounts.record(), ' ', accounts.record_length());
  std::memcpy(accounts.record() + account::kCode, "000000", 6);
  accounts.set_key_of_reference(0);
  qv::common::ReadPass pass;
  if (accounts.Start(qv::rf::Relation::kNotLess).ok()) {
    while (pass.Next(accounts)) {
      const char* a = accounts.record();
      std::memset(persons.record(), ' ', persons.record_length());
      std::memcpy(persons.record() + person::kCode.offset, a + account::kOwner, 6);
      persons.set_key_of_reference(0);
      const bool owner = persons.ReadKey(/*lock=*/false).ok();
      spool.line()
          .Bytes(5, EditedAccountCode({a + account::kCode, account::kCodeWidth}))
          .Bytes(15, {a + account::kDescription, account::kDescriptionWidth});
      if (owner) spool.line().Bytes(48, {persons.record() + person::kName.offset, 30});
      spool.Write(1);
      if (lines.Add(1)) {
        spool.WritePage();
        Heading(spool, items, lines);
      }
    }
  }
  return_code_ = spool.HandOff();
  if (pass.failed()) Message(pass.FailureText());
}

}  // namespace qvmap21
