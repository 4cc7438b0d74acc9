// QVMAN81's entry, start-up and the account check.
#include <cstring>

#include "common/data_paths.h"
#include "common/file_status/file_status.h"
#include "common/missing_files.h"
#include "common/records/account_movement_record.h"
#include "common/records/operation_account_record.h"
#include "common/records/vehicle_financing_record.h"
#include "common/records/vehicle_monthly_totals_record.h"
#include "common/records/vehicle_rate_record.h"
#include "finance/operation_posting/posting.h"

namespace qvman81 {

namespace rec = qv::records;

// Blanks the whole block, then zeroes the image after its 9-byte plate: with a record of 98 bytes
// that is 89 zeros from offset 111 to 200, the exact end of the block. It runs from the
// constructor and is also handed to StartDialog, so it may depend on nothing but d.
void SetStartingValues(char* d) {
  std::memset(d, ' ', kSize);
  std::memset(d + kImage + 9, '0', rec::kVehicleFinancingRecordLength - 9);
}

// The files get only their descriptors here, apart from ini, whose path is fixed. The other paths
// need the data root, which Run reads first, and the movement path needs the operation code as
// well.
PostingState::PostingState()
    : dialog({kDefinition, kVersion, 'S', kLeaveCode, kAction, kMessage, kMessageWidth}, data,
             kSize),
      ini(qv::common::DataRootDescriptor()),
      accounts(rec::OperationAccountDescriptor()),
      rates(rec::VehicleRateDescriptor()),
      financing(rec::VehicleFinancingDescriptor()),
      movements(rec::AccountMovementDescriptor()),
      totals(rec::MonthlyTotalsDescriptor()) {
  SetStartingValues(data);
  qv::common::InitialDataRoot(data_root);
  ini.set_path(qv::common::kDataRootPath);
  files.Declare({&ini, &accounts, &rates, &financing, &movements, &totals});
}

void OperationPosting::Run() {
  if (qv::common::ReadDataRoot(s_.ini, s_.data_root) != qv::common::DataRootSource::kFromFile) {
    return;
  }
  qv::common::BuildDataPaths(s_.data_root, s_.account_path, rec::kOperationAccountFileSuffix);
  qv::common::BuildDataPaths(s_.data_root, s_.rate_path, rec::kVehicleRateFileSuffix);
  qv::common::BuildDataPaths(s_.data_root, s_.financing_path, rec::kVehicleFinancingFileSuffix);
  qv::common::BuildDataPaths(s_.data_root, s_.totals_path, rec::kMonthlyTotalsFileSuffix);
  s_.accounts.set_path(std::string_view(s_.account_path, 100));
  s_.rates.set_path(std::string_view(s_.rate_path, 100));
  s_.financing.set_path(std::string_view(s_.financing_path, 100));
  s_.totals.set_path(std::string_view(s_.totals_path, 100));
  // Rates and accounts are opened for input below, so they have to exist by then; financing is
  // opened for update, which itself creates a missing file.
  qv::common::CreateMissingFiles({&s_.rates, &s_.accounts});
  const bool started = d_.StartDialog(SetStartingValues);
  // Stored before the test, so that a failed start leaves its code behind too.
  s_.return_code = d_.return_code();
  if (!started) return;
  s_.accounts.Open(qv::rf::OpenMode::kInput, qv::rf::LockMode::kManual);
  s_.rates.Open(qv::rf::OpenMode::kInput, qv::rf::LockMode::kManual);
  s_.financing.Open(qv::rf::OpenMode::kUpdate, qv::rf::LockMode::kManual);
  if (AccountFound()) FinancingDialog();
  // The closes follow either outcome, so movements is closed even when AccountFound stopped before
  // opening it. Totals is neither opened nor closed here; the posting step hands it to the monthly
  // totals functions.
  s_.accounts.Close();
  s_.rates.Close();
  s_.financing.Close();
  s_.movements.Close();
}

// Shows the reason first, then calls TERMINA, unless showing the message has already failed.
void OperationPosting::Terminate(std::string_view utf8) {
  Message(utf8);
  if (!failed()) Call("TERMINA");
}

bool OperationPosting::AccountFound() {
  // Only a code of six digits names an account and its movement file; the
  // movement file is opened, so created, only for an account on file.
  if (!rec::BuildMovementPath(s_.data_root, code(), s_.movement_path)) {
    Terminate("Operação não localizada");
    return false;
  }
  qv::rf::RecordFile& banco = s_.accounts;
  std::memset(banco.record(), ' ', banco.record_length());
  std::memcpy(banco.record(), code().data(), 6);
  banco.set_key_of_reference(0);
  const qv::rf::Status read = banco.ReadKey();
  // A code not on file gets the same text as a malformed one; any other read failure is named from
  // its status.
  if (!read.ok()) {
    Terminate(read.invalid_key() ? std::string("Operação não localizada")
                                 : qv::common::FileFailureText(read, qv::common::FileStep::kRead));
    return false;
  }
  // Kept as a copy because WriteOperationMovement takes the movement's description and owner from
  // it, without reading accounts again.
  s_.account.assign(banco.record(), banco.record_length());
  s_.movements.set_path(std::string_view(s_.movement_path, 100));
  const qv::rf::Status opened = s_.movements.Open(qv::rf::OpenMode::kUpdate, qv::rf::LockMode::kManual);
  if (!opened.ok()) {
    Terminate(qv::common::FileFailureText(opened, qv::common::FileStep::kStore));
    return false;
  }
  return true;
}

}  // namespace qvman81

namespace {

void OperationPostingMain(qvman81::PostingState& s, qv::frame::Params& p) {
  qvman81::OperationPosting(s, p).Run();
}

// OperationPostingParameters: the vehicle (9 read), the operation code (6),
// the start date (8).
constexpr qv::frame::ItemDecl kItems[] = {{9}, {6}, {8}};

}  // namespace

QV_MODULE(QVMAN81, qvman81::PostingState, OperationPostingMain, kItems)
