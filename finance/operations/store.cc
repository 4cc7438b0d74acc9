// Include, alter and delete through common/maintenance, each followed by the
// share recomputation when the store took effect; and the posting of the
// operation on the form through QVMAN81.
//
// A store and its recomputation are one run: the record and every share it
// changes are on file together or not at all. A share record that another
// workstation holds, or any rewrite that fails, refuses the whole store with
// the reason; the messages of a store are shown once its run has ended.
#include <cstring>

#include "common/file_status/file_status.h"
#include "finance/operations/register.h"
#include "platform/loader/loader.h"
#include "platform/recfile/run.h"

namespace qvman41 {

namespace op = qv::records::operation;

namespace {

int HoursOf(const char* three) {
  int h = 0;
  for (int i = 0; i < 3; ++i) h = h * 10 + (three[i] >= '0' && three[i] <= '9' ? three[i] - '0' : 0);
  return h;
}

}  // namespace

// The limits come before the dates.
std::string OperationRegister::CheckStore(const char* image, LimitCheck limits) {
  qv::common::ReadPass pass;
  const Operations records = VehicleRecords(pass);
  if (pass.failed()) return pass.FailureText();  // nothing is stored on a partial view
  std::string refused = limits(records, code(), s_.reference, HoursOf(image + op::kHours));
  if (refused.empty()) {
    refused = CheckPeriod(std::string_view(image + op::kStartDate, 8),
                          std::string_view(image + op::kEndDate, 8));
  }
  return refused;
}

void OperationRegister::IncludeOperation() {
  s_.reference = ToKeyDate(std::string_view(db() + kStartDate, 8));
  char* r = s_.operation;
  std::memset(r, ' ', sizeof s_.operation);
  std::memcpy(r + op::kPlate, plate().data(), 9);
  std::memcpy(r + op::kCode, code().data(), 6);
  std::memcpy(r + op::kStartDate, s_.reference.data(), 8);
  const std::string end = ToKeyDate(std::string_view(db() + kEndDate, 8));
  std::memcpy(r + op::kEndDate, end.data(), 8);
  std::memcpy(r + op::kHours, db() + kHours, 3);
  std::memcpy(r + op::kShare, "0000", 4);
  std::memcpy(r + op::kNote, db() + kNote, 20);
  // The new record is prepared for its key; the limits come before the
  // dates, and a refusal writes nothing.
  s_.maintenance.Shown();
  StoreWithShares([this] {
    return s_.maintenance.Insert(p_.item(1), {[this](const char* image) {
      return CheckStore(image, CheckNewOperation);
    }});
  });
  s_.maintenance.Forget();
}

void OperationRegister::AlterOperation() {
  if (!s_.held) {
    Message("Registro inexistente");
    return;
  }
  char* r = s_.operation;
  std::memcpy(r, s_.held_record.data(), sizeof s_.operation);
  s_.maintenance.Shown();
  const std::string end = ToKeyDate(std::string_view(db() + kEndDate, 8));
  std::memcpy(r + op::kEndDate, end.data(), 8);
  std::memcpy(r + op::kHours, db() + kHours, 3);
  std::memcpy(r + op::kNote, db() + kNote, 20);
  const bool stored = StoreWithShares([this] {
    return s_.maintenance.Change(
        p_.item(1),
        {[this](const char* image) { return CheckStore(image, CheckChangedOperation); },
         // The share is the recomputation's, as stored now.
         [](char* record, const char* stored) {
           std::memcpy(record + op::kShare, stored + op::kShare, op::kShareWidth);
         }});
  });
  if (!stored) return;
  s_.operations.Unlock();
  s_.held = false;
  s_.maintenance.Forget();
}

void OperationRegister::DeleteOperation() {
  if (!s_.held) {
    Message("Registro inexistente");
    return;
  }
  std::memcpy(s_.operation, s_.held_record.data(), sizeof s_.operation);
  s_.maintenance.Shown();
  const bool stored = StoreWithShares([this] { return s_.maintenance.Delete(p_.item(1)); });
  if (!stored) return;
  s_.held = false;
  s_.maintenance.Forget();
}

bool OperationRegister::StoreWithShares(const std::function<bool()>& store) {
  s_.refusals.clear();
  std::string refused;
  bool stored = false;
  {
    qv::rf::Run run;
    s_.holding_refusals = true;
    stored = store();
    s_.holding_refusals = false;
    if (stored) {
      const qv::rf::Status shares = RecomputeHourShares(s_.reference);
      const qv::rf::Status committed = shares.ok() ? run.Commit() : shares;
      if (!committed.ok()) {
        stored = false;
        refused = qv::common::FileFailureText(committed, qv::common::FileStep::kStore);
      }
    }
  }  // a run not committed leaves every record as before the store
  if (!refused.empty()) s_.refusals.push_back(refused);
  for (const std::string& text : s_.refusals) {
    if (failed()) break;
    Message(text);
  }
  s_.refusals.clear();
  return stored;
}

qv::rf::Status OperationRegister::RecomputeHourShares(const std::string& reference) {
  qv::common::ReadPass pass;
  Operations records = VehicleRecords(pass);
  if (pass.failed()) return pass.failure();
  // Rewritten without a lock of their own; one that another workstation
  // holds answers so, and the run of the store is rolled back.
  for (int i : RecomputeShares(records, reference)) {
    s_.operations.SetRecord(records[i]);
    const qv::rf::Status rewrote = s_.operations.Rewrite();
    if (!rewrote.ok()) return rewrote;
  }
  return qv::rf::Status::Of(qv::rf::st::kOk);
}

void OperationRegister::PostOperation() {
  // The vehicle item as received, the account image's code, the start date.
  const std::vector<qv::loader::Item> items = {{p_.item(1), p_.length(1)},
                                               {db() + kAccount, 62},
                                               {db() + kStartDate, 8}};
  s_.return_code = qv::loader::CallProgram("C:\\QV\\PRG\\QVMAN81.DLL", items);
}

}  // namespace qvman41
