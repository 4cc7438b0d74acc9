// "I", ListPersons, and "O", ListPersonAccounts: 132-column listings on the
// print spool (common/print_spool), each page opened by its column-title
// line alone (no page header), 61 detail lines to a page: the page breaks
// after the line that takes the counter above 60, also when nothing follows.
//
// ListPersons lists every person in code order (000000 never); an empty file
// opens no spool and calls no print program. ListPersonAccounts lists the
// accounts the person on the form owns (on file or not), in the order they
// were written, each with its vehicle operations in the order they were
// written, or one line of its own when it has none (that line never breaks a
// page by itself). A person without accounts gives no listing. Reads take no
// lock; a read that fails otherwise than at the end ends its pass, and a file
// that did not open reads as empty. A failure of the file (a damaged record)
// ends the listing where it stands: what was printed is handed over and the
// file-failure text follows.
#include <cstring>
#include <string>

#include "common/file_status/file_status.h"
#include "common/print_spool/print_spool.h"
#include "common/records/operation_account_record.h"
#include "common/records/person_record.h"
#include "common/records/vehicle_operation_record.h"
#include "registers/persons/register.h"

namespace qvmap20 {
namespace {

namespace person = qv::records::person;
namespace account = qv::records::account;
namespace operation = qv::records::operation;

constexpr int kLineLimit = 60;

std::string_view Bytes(const char* rec, int offset, int width) {
  return {rec + offset, static_cast<std::size_t>(width)};
}

// YYYYMMDD as DD/MM/YYYY, by slicing: no date is tested or converted.
std::string SlashedDate(const char* yyyymmdd) {
  return std::string(yyyymmdd + 6, 2) + "/" + std::string(yyyymmdd + 4, 2) + "/" +
         std::string(yyyymmdd, 4);
}

void PersonTitle(qv::common::PrintLine& line) {
  line.Text(1, "CODIGO").Text(8, "DESCRICAO").Text(49, "TELEFONE").Text(65, "ENDERECO");
}

void AccountTitle(qv::common::PrintLine& line) {
  line.Text(0, "CODIGO").Text(8, "DESCRICAO").Text(39, "VEICULO").Text(53, "INICIO").Text(65, "FINAL");
}

// The title line, with the counter at "00".
void PageTitle(qv::common::PrintSpool& spool, qv::common::LineCounter& lines,
               void (*title)(qv::common::PrintLine&)) {
  lines.Set(0);
  title(spool.line());
  spool.Write(1);
}

}  // namespace

void PersonRegister::ListPersons() {
  qv::rf::RecordFile& f = s_.persons;
  std::memcpy(f.record() + person::kCode.offset, person::kNoPerson, 6);
  f.set_key_of_reference(0);
  if (!f.Start(qv::rf::Relation::kGreater).ok()) return;

  qv::common::PrintSpool spool;
  if (spool.Open() != qv::common::SpoolOpen::kOpen) return Message(qv::common::kSpoolBusyText);
  qv::common::LineCounter lines(kLineLimit);
  PageTitle(spool, lines, PersonTitle);
  qv::common::ReadPass pass;
  while (pass.Next(f)) {
    const char* p = f.record();
    spool.line()
        .Bytes(1, Bytes(p, person::kCode.offset, person::kCode.width))
        .Bytes(8, Bytes(p, person::kName.offset, person::kName.width))
        .Bytes(49, Bytes(p, person::kTelephone.offset, person::kTelephone.width))
        .Bytes(65, Bytes(p, person::kAddress.offset, person::kAddress.width))
        .Bytes(96, Bytes(p, person::kListed5.offset, person::kListed5.width))
        .Bytes(102, Bytes(p, person::kCity.offset, person::kCity.width));
    spool.Write(1);
    if (lines.Add(1)) {
      spool.WritePage();
      PageTitle(spool, lines, PersonTitle);
    }
  }
  return_code_ = spool.HandOff();
  if (pass.failed()) Message(pass.FailureText());
}

void PersonRegister::ListPersonAccounts() {
  qv::rf::RecordFile& accounts = s_.accounts;
  qv::rf::RecordFile& operations = s_.operations;
  operations.Open(qv::rf::OpenMode::kInput, qv::rf::LockMode::kManual);
  accounts.Open(qv::rf::OpenMode::kInput, qv::rf::LockMode::kManual);
  auto close = [&] {
    if (operations.is_open()) operations.Close();
    if (accounts.is_open()) accounts.Close();
  };
  const std::string owner(form_code(), 6);
  std::memcpy(accounts.record() + account::kOwner, owner.data(), 6);
  accounts.set_key_of_reference(2);
  if (!accounts.Start(qv::rf::Relation::kEqual).ok()) return close();

  qv::common::PrintSpool spool;
  if (spool.Open() != qv::common::SpoolOpen::kOpen) {
    close();
    return Message(qv::common::kSpoolBusyText);
  }
  qv::common::LineCounter lines(kLineLimit);
  PageTitle(spool, lines, AccountTitle);
  qv::common::ReadPass pass;
  while (pass.Next(accounts) && Bytes(accounts.record(), account::kOwner, 6) == owner) {
    const char* a = accounts.record();
    const std::string code(a + account::kCode, account::kCodeWidth);
    auto account_part = [&] {
      spool.line()
          .Bytes(0, code)
          .Bytes(8, Bytes(a, account::kDescription, account::kDescriptionWidth));
    };
    std::memcpy(operations.record() + operation::kCode, code.data(), operation::kCodeWidth);
    operations.set_key_of_reference(1);
    if (!operations.Start(qv::rf::Relation::kEqual).ok()) {
      account_part();
      spool.Write(1);
      lines.Add(1);  // never a page break by itself
      continue;
    }
    while (pass.Next(operations) &&
           Bytes(operations.record(), operation::kCode, operation::kCodeWidth) == code) {
      const char* o = operations.record();
      account_part();
      spool.line()
          .Bytes(39, Bytes(o, operation::kPlate, 9))
          .Bytes(49, SlashedDate(o + operation::kStartDate))
          .Bytes(60, SlashedDate(o + operation::kEndDate));
      spool.Write(1);
      if (lines.Add(1)) {
        spool.WritePage();
        PageTitle(spool, lines, AccountTitle);
      }
    }
    if (pass.failed()) break;
  }
  return_code_ = spool.HandOff();
  close();
  if (pass.failed()) Message(pass.FailureText());
}

}  // namespace qvmap20
