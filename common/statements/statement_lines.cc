/*
 * Lays out the print lines of an account statement from fixed-width record bytes and a
 * debit/credit balance, and prepares the person's name and the page header values that go with
 * them. The balance belongs to the caller: ApplyMovement changes it and MovementLine prints
 * whatever balance it is handed, so a movement has to be applied before its line is built. Column
 * positions are literal offsets, so a title and the field under it must be moved together.
 */
#include "common/statements/statement_lines.h"

#include <cstring>

#include "common/edited_numbers/edited_number.h"
#include "common/records/account_movement_record.h"
#include "common/records/operation_account_record.h"
#include "common/records/person_record.h"
#include "platform/sys/dates.h"

namespace qv::statements {

namespace movement = records::movement;
namespace account = records::account;
namespace person = records::person;

void AccountLine(common::PrintLine& line, const char* a) {
  line.Text(0, "Conta: ")
      .Bytes(7, {a + account::kCode, 6})
      .Bytes(15, {a + account::kDescription, account::kDescriptionWidth});
}

void BroughtForward(common::PrintLine& line, const DebitCreditBalance& b) {
  line.Text(0, "Saldo anterior: ").Bytes(16, AmountEdit(b.magnitude)).Bytes(35, {&b.letter, 1});
}

void ColumnTitles(common::PrintLine& line) {
  line.Text(4, "Data")
      .Text(10, "Lan")
      .Text(14, "Documento")
      .Text(60, "Valor")
      .Text(66, "Historico")
      .Text(112, "Saldo")
      .Text(118, "Cadastro");
}

void MovementLine(common::PrintLine& line, const char* m, const DebitCreditBalance& after,
                  std::string_view name14) {
  char date[edit::kShortDateWidth], value[kAmountWidth], balance[kAmountWidth];
  edit::EditShortDateTo({m + movement::kDate, 8}, date);
  AmountEditTo(sys::ReadDigits(m + movement::kValue, movement::kValueWidth), value);
  AmountEditTo(after.magnitude, balance);
  line.Bytes(0, {date, edit::kShortDateWidth})
      .Bytes(9, {m + movement::kEntry, 4})
      .Bytes(14, {m + movement::kDocument, movement::kDocumentWidth})
      .Bytes(45, {value, kAmountWidth})
      .Bytes(64, {m + movement::kType, 1})
      .Bytes(66, {m + movement::kHistory, movement::kHistoryWidth})
      .Bytes(97, {balance, kAmountWidth})
      .Bytes(116, {&after.letter, 1})
      .Bytes(118, name14.substr(0, 14));
}

// With `at` 24 the debits fill 24-41, the credits 55-72, the balance 83-100 and the letter stands
// at 102. A title longer than `at` runs into the debits.
void TotalsLine(common::PrintLine& line, std::string_view title, int at, const sys::Wide& debits,
                const sys::Wide& credits, const DebitCreditBalance& b) {
  line.Text(0, title)
      .Bytes(at, AmountEdit(debits))
      .Text(at + 18, " - CREDITOS: ")
      .Bytes(at + 31, AmountEdit(credits))
      .Text(at + 49, " - SALDO: ")
      .Bytes(at + 59, AmountEdit(b.magnitude))
      .Bytes(at + 78, {&b.letter, 1});
}

sys::Wide ApplyMovement(DebitCreditBalance& balance, const char* m) {
  const sys::Wide value = sys::ReadDigits(m + movement::kValue, movement::kValueWidth);
  ApplyToBalance(balance, value, m[movement::kType]);
  // The value goes back without its type, so a caller totalling debits and credits separately has
  // to look at the type byte itself.
  return value;
}

std::string PersonName14(rf::RecordFile& p, const char* code6) {
  // Answered before the file is touched; every other code overwrites the file's record area and
  // its key of reference.
  if (std::memcmp(code6, "000000", 6) == 0) return std::string(14, ' ');
  std::memset(p.record(), ' ', p.record_length());
  std::memcpy(p.record() + person::kCode.offset, code6, 6);
  p.set_key_of_reference(0);
  if (!p.ReadKey(/*lock=*/false).ok()) return std::string(14, ' ');
  return std::string(p.record() + person::kName.offset, 14);
}

common::PageHeaderItems StartOfListing() {
  common::PageHeaderItems items;
  const std::string today = sys::Today();  // YYYYMMDD
  // "20311224" becomes "24" + "12" + "2031", that is "24122031".
  const std::string ddmmyyyy = today.substr(6, 2) + today.substr(4, 2) + today.substr(0, 4);
  std::memcpy(items.report_date, ddmmyyyy.data(), 8);
  items.page_number = 0;
  return items;
}

}  // namespace qv::statements
