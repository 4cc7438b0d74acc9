// QVMAN41's entry, start-up and its dialogue: the start, edit and decision
// steps with their action codes.
#include <cstring>

#include "common/data_paths.h"
#include "common/records/operation_account_record.h"
#include "finance/operations/register.h"

namespace qvman41 {

namespace rec = qv::records;

namespace {

const qv::common::MaintainedRecord kOperationMaintenance = {
    {0, 0},  // the operation form: image and key at its start
    // Change and delete come only after a read under lock: without one
    // the record is not there to act on.
    {"Registro inexistente", "Registro inexistente"},
    {"", "", "", nullptr}};  // this register keeps no audit

}  // namespace

void SetStartingValues(char* d) {
  std::memset(d, ' ', kSize);
  std::memset(d + kPicked, '0', 6);
  std::memset(d + kAccount, '0', 6);
  std::memset(d + kAccount + rec::account::kOwner, '0', 6);
  for (int r = 0; r < kPickRowCount; ++r) std::memset(d + kPickRows + kPickRowWidth * r, '0', 6);
  std::memset(d + kPickCount, '0', 3 + 8 + 8 + 3);  // count, start, end, hours
}

RegisterState::RegisterState()
    : dialog({kDefinition, kVersion, 'S', kLeaveCode, kAction, kMessage, kMessageWidth}, data,
             kSize),
      ini(qv::common::DataRootDescriptor()),
      accounts(rec::OperationAccountDescriptor()),
      operations(rec::VehicleOperationDescriptor()),
      operation_form({kDefinition, kVersion, 'S', kLeaveCode, 0, qv::dialog::kNoMessageField, 0},
                     operation, sizeof operation),
      maintenance(kOperationMaintenance, operations, operation_form, return_code,
                  {/*file_held_open=*/true,
                   [this](std::string_view text) {
                     if (holding_refusals) {
                       refusals.emplace_back(text);
                     } else {
                       return_code = dialog.ShowMessage(text);
                     }
                   }}) {
  SetStartingValues(data);
  qv::common::InitialDataRoot(data_root);
  ini.set_path(qv::common::kDataRootPath);
  files.Declare({&ini, &accounts, &operations});
  std::memset(operation, ' ', sizeof operation);
  for (auto& c : slot_code) c = "000000";
}

void OperationRegister::Run() {
  // Without a data root of its own the register does not start.
  if (qv::common::ReadDataRoot(s_.ini, s_.data_root) != qv::common::DataRootSource::kFromFile) {
    return;
  }
  qv::common::BuildDataPaths(s_.data_root, s_.account_path, rec::kOperationAccountFileSuffix);
  qv::common::BuildDataPaths(s_.data_root, s_.operation_path, rec::kVehicleOperationFileSuffix);
  s_.accounts.set_path(std::string_view(s_.account_path, 100));
  s_.operations.set_path(std::string_view(s_.operation_path, 100));
  const bool started = d_.StartDialog(SetStartingValues);
  s_.return_code = d_.return_code();
  if (!started) return;
  // Statuses stored, not acted on: a file that did not open reads as an
  // empty one; the open for update creates a missing file.
  s_.accounts.Open(qv::rf::OpenMode::kInput, qv::rf::LockMode::kManual);
  s_.operations.Open(qv::rf::OpenMode::kUpdate, qv::rf::LockMode::kManual);
  RunOperationDialog();
  s_.accounts.Close();
  s_.operations.Close();
}

void OperationRegister::RunOperationDialog() {
  for (;;) {
    // The start step.
    for (int r = 0; r < kPickRowCount; ++r) {
      char* row = db() + kPickRows + kPickRowWidth * r;
      std::memset(row, '0', 6);
      std::memset(row + 6, ' ', 30);
    }
    std::memcpy(db() + kPickCount, "000", 3);
    Call("INICIA");
    const char action = d_.action();
    if (action == kLeaveCode) return;
    if (action == 'P') {
      PrintOperationList();
      if (failed()) return;
      d_.set_action(' ');
      continue;
    }
    if (code() == "000000") {
      Call("CONSULTA");
      if (failed()) return;
      BuildAccountPickList();
      if (failed()) return;
      continue;
    }
    if (action == '1') {
      ReadVehicleOperation();
      if (failed()) return;
      if (d_.action() == 'C') continue;
    } else if (action == 'C') {
      continue;
    }
    EditStep();
    if (failed()) return;
  }
}

// The edit step and what follows it, until the dialogue goes back to the
// start step.
void OperationRegister::EditStep() {
  for (;;) {
    Call(s_.mode_new ? "INCLUI" : "ALTERA");
    s_.mode_new = false;
    if (failed()) return;
    const char action = d_.action();
    if (action == 'C') return;
    if (action == 'L') {
      PostOperation();
      continue;
    }
    Call("DECIDE");
    if (failed()) return;
    switch (d_.action()) {
      case 'L': PostOperation(); continue;
      case 'I': IncludeOperation(); return;
      case 'A': AlterOperation(); return;
      case 'E': DeleteOperation(); return;
      default: return;
    }
  }
}

}  // namespace qvman41

namespace {

void OperationRegisterMain(qvman41::RegisterState& s, qv::frame::Params& p) {
  qvman41::OperationRegister(s, p).Run();
}

// VehicleCallParameters: the vehicle, of which the plate (9) is read.
constexpr qv::frame::ItemDecl kItems[] = {{9}};

}  // namespace

QV_MODULE(QVMAN41, qvman41::RegisterState, OperationRegisterMain, kItems)
