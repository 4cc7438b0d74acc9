// The start step's pick list of accounts and the read step: the account,
// the vehicle's open operations, the record of the operation and start date
// on the form, read under a lock.
#include <cstring>

#include "common/file_status/file_status.h"
#include "common/records/operation_account_record.h"
#include "finance/operations/register.h"
#include "platform/sys/dates.h"
#include "platform/sys/text.h"

namespace qvman41 {

namespace rec = qv::records;
namespace op = qv::records::operation;
using qv::rf::Relation;
using qv::rf::Status;

void OperationRegister::BuildAccountPickList() {
  qv::rf::RecordFile& banco = s_.accounts;
  std::memcpy(db() + kPickCount, "000", 3);
  std::memset(banco.record(), ' ', banco.record_length());
  std::memset(banco.record(), '0', 6);
  banco.set_key_of_reference(0);
  if (!banco.Start(Relation::kNotLess).ok()) return;
  const std::string_view search(db() + kSearchText, 30);
  int count = 0;
  // Accounts in code order whose description is not less than the search
  // text; more than 100 of them show no list at all, nor does a failure of
  // the file, which is named.
  qv::common::ReadPass pass;
  while (pass.Next(banco)) {
    const std::string_view description(banco.record() + rec::account::kDescription, 30);
    if (description < search) continue;
    if (++count > kPickRowCount) {
      std::memcpy(db() + kPickCount, "000", 3);
      return;
    }
    char* row = db() + kPickRows + kPickRowWidth * (count - 1);
    std::memcpy(row, banco.record(), 36);
    const std::string digits = std::to_string(1000 + count).substr(1);
    std::memcpy(db() + kPickCount, digits.data(), 3);
  }
  if (pass.failed()) {
    std::memcpy(db() + kPickCount, "000", 3);
    return Message(pass.FailureText());
  }
  if (count == 0) return;
  Call("LE-NOME");
  if (failed()) return;
  std::memcpy(db() + kAccount, db() + kPicked, 6);
}

Operations OperationRegister::VehicleRecords(qv::common::ReadPass& pass) {
  Operations out;
  qv::rf::RecordFile& f = s_.operations;
  std::memset(f.record(), ' ', f.record_length());
  std::memcpy(f.record(), plate().data(), 9);
  std::memset(f.record() + 9, '0', 14);
  f.set_key_of_reference(0);
  if (!f.Start(Relation::kGreater).ok()) return out;
  while (pass.Next(f)) {
    if (std::memcmp(f.record(), plate().data(), 9) != 0) break;
    out.emplace_back(f.record(), f.record_length());
  }
  return out;
}

void OperationRegister::ShowOpenOperations() {
  s_.reference = qv::sys::Today();
  for (int k = 0; k < 3; ++k) {
    s_.slot_code[k] = "000000";
    s_.slot_start[k].clear();
    std::memset(db() + kOpenLines + kOpenLineWidth * k, ' ', kOpenLineWidth);
  }
  // With no record at or after the vehicle's key, "MOSTRA" is not named.
  qv::rf::RecordFile& f = s_.operations;
  std::memset(f.record(), ' ', f.record_length());
  std::memcpy(f.record(), plate().data(), 9);
  std::memset(f.record() + 9, '0', 14);
  f.set_key_of_reference(0);
  if (!f.Start(Relation::kGreater).ok()) return;
  int used = 0;
  qv::common::ReadPass pass;
  const Operations records = VehicleRecords(pass);
  if (pass.failed()) return Message(pass.FailureText());
  for (const std::string& r : records) {
    if (used == 3 || !rec::OperationOpenAt(r.data(), s_.reference)) continue;
    s_.slot_code[used] = r.substr(op::kCode, 6);
    s_.slot_start[used] = r.substr(op::kStartDate, 8);
    ++used;
  }
  for (int k = 0; k < used; ++k) {
    qv::rf::RecordFile& banco = s_.accounts;
    std::memset(banco.record(), ' ', banco.record_length());
    std::memcpy(banco.record(), s_.slot_code[k].data(), 6);
    banco.set_key_of_reference(0);
    std::string description(30, ' ');
    if (banco.ReadKey().ok()) description.assign(banco.record() + rec::account::kDescription, 30);
    const std::string line = OpenOperationLine(s_.slot_code[k], s_.slot_start[k], description);
    std::memcpy(db() + kOpenLines + kOpenLineWidth * k, line.data(), kOpenLineWidth);
  }
  Call("MOSTRA");
}

void OperationRegister::ReadVehicleOperation() {
  qv::rf::RecordFile& banco = s_.accounts;
  std::memset(banco.record(), ' ', banco.record_length());
  std::memcpy(banco.record(), code().data(), 6);
  banco.set_key_of_reference(0);
  const Status account = banco.ReadKey();
  if (!account.ok()) {
    // Not on file, or not read: back to the start step.
    Message(account.invalid_key() ? "Operação não cadastrada"
                                  : qv::common::FileFailureText(account, qv::common::FileStep::kRead));
    Next('C');
    return;
  }
  std::memcpy(db() + kAccount, banco.record(), rec::kOperationAccountRecordLength);
  s_.mode_new = false;
  ShowOpenOperations();
  if (failed()) return;
  for (int k = 0; k < 3; ++k) {
    if (s_.slot_code[k] != "000000" && s_.slot_code[k] == code()) {
      const std::string start = ToScreenDate(s_.slot_start[k]);
      std::memcpy(db() + kStartDate, start.data(), 8);
    }
  }
  Call("LEITURA");
  if (failed() || d_.action() == 'C') return;
  // The record read under its lock; a lock held elsewhere or a failed read
  // shows nothing of the record area and goes back to the start step.
  qv::rf::RecordFile& f = s_.operations;
  std::memset(f.record(), ' ', f.record_length());
  std::memcpy(f.record(), plate().data(), 9);
  std::memcpy(f.record() + op::kCode, code().data(), 6);
  const std::string start = ToKeyDate(std::string_view(db() + kStartDate, 8));
  std::memcpy(f.record() + op::kStartDate, start.data(), 8);
  f.set_key_of_reference(0);
  // A read with lock releases whatever this register held before.
  f.Unlock();
  s_.held = false;
  s_.maintenance.Forget();
  const Status read = f.ReadKey(/*lock=*/true);
  if (read.invalid_key()) {
    s_.mode_new = true;
    std::memset(db() + kEndDate, '0', 8);
    std::memcpy(db() + kHours, "000", 3);
    std::memset(db() + kNote, ' ', 20);
    return;
  }
  if (!read.ok()) {
    Message(qv::common::FileFailureText(read, qv::common::FileStep::kRead));
    Next('C');
    return;
  }
  s_.held_record.assign(f.record(), f.record_length());
  s_.held = true;
  const std::string end = ToScreenDate(std::string_view(f.record() + op::kEndDate, 8));
  std::memcpy(db() + kEndDate, end.data(), 8);
  std::memcpy(db() + kHours, f.record() + op::kHours, 3);
  std::memcpy(db() + kNote, f.record() + op::kNote, 20);
}

}  // namespace qvman41
