// QVMAN71's entry, start-up and the assignment dialogue.
#include <cstring>

#include "common/data_paths.h"
#include "common/file_status/file_status.h"
#include "common/missing_files.h"
#include "common/records/employee_record.h"
#include "common/records/vehicle_rate_record.h"
#include "finance/driver_assignment/assignment.h"
#include "platform/sys/text.h"

namespace qvman71 {

namespace rec = qv::records;
using qv::common::FileFailureText;
using qv::common::FileStep;

// Blanks the block, then puts zeros in the rate image after its 9-byte plate: the image starts at
// 142, so the zeros begin at 151. The driver code therefore starts as "00000", which DriverName
// accepts as no driver.
void SetStartingValues(char* d) {
  std::memset(d, ' ', kSize);
  std::memset(d + kImage + 9, '0', rec::kVehicleRateRecordLength - 9);
}

AssignmentState::AssignmentState()
    : dialog({kDefinition, kVersion, 'S', kLeaveCode, kAction, kMessage, kMessageWidth}, data,
             kSize),
      ini(qv::common::DataRootDescriptor()),
      employees(rec::EmployeeFileDescriptor()),
      rates(rec::VehicleRateDescriptor()) {
  SetStartingValues(data);
  qv::common::InitialDataRoot(data_root);
  ini.set_path(qv::common::kDataRootPath);
  files.Declare({&ini, &rates, &employees});
}

void DriverAssignment::Run() {
  if (qv::common::ReadDataRoot(s_.ini, s_.data_root) != qv::common::DataRootSource::kFromFile) {
    return;
  }
  qv::common::BuildDataPaths(s_.data_root, s_.employee_path, rec::kEmployeeFileSuffix);
  qv::common::BuildDataPaths(s_.data_root, s_.rate_path, rec::kVehicleRateFileSuffix);
  s_.employees.set_path(std::string_view(s_.employee_path, 100));
  s_.rates.set_path(std::string_view(s_.rate_path, 100));
  qv::common::CreateMissingFiles({&s_.employees});
  const bool started = d_.StartDialog(SetStartingValues);
  // Copied before the test so that a failed start still reaches the caller as the return code.
  s_.return_code = d_.return_code();
  if (!started) return;
  s_.employees.Open(qv::rf::OpenMode::kInput, qv::rf::LockMode::kManual);
  s_.rates.Open(qv::rf::OpenMode::kUpdate, qv::rf::LockMode::kManual);
  AssignmentDialogue();
  s_.employees.Close();
  s_.rates.Close();
}

// Reads the vehicle's rate record under lock, keeps that lock through the form calls, then hands
// over to Store. Each return after a successful read has to release the lock, here or in Store, or
// other workstations stay shut out of the record.
void DriverAssignment::AssignmentDialogue() {
  qv::rf::RecordFile& taxa = s_.rates;
  std::memset(taxa.record(), ' ', taxa.record_length());
  std::memcpy(taxa.record(), plate().data(), 9);
  taxa.set_key_of_reference(0);
  const qv::rf::Status read = taxa.ReadKey(/*lock=*/true);
  bool existing;
  if (read.ok()) {
    existing = true;
    std::memcpy(image(), taxa.record(), rec::kVehicleRateRecordLength);
  } else if (read.invalid_key()) {
    // No record has this plate yet: the form starts from a fresh image, and the flag makes Store
    // write instead of rewrite.
    existing = false;
    rec::InitNewVehicleRate(image(), plate());
  } else {
    // Held by another workstation, or not read: nothing of it is shown.
    Message(FileFailureText(read, FileStep::kRead));
    return;
  }
  std::string name;
  // "INICIO" repeats while DriverName rejects the code. DriverName also returns false when its
  // message call fails, so failed() ends the loop and is tested again below, before the unset name
  // could be used.
  do {
    Call("INICIO");
    // "Z", or a failed call: nothing is stored and the lock goes.
    if (leaving()) {
      taxa.Unlock();
      return;
    }
  } while (!DriverName(&name) && !failed());
  if (failed()) {
    taxa.Unlock();
    return;
  }
  // Copies 40 bytes unchecked, so DriverName must deliver at least that many whenever it returns
  // true.
  std::memcpy(s_.data + kDriverName, name.data(), 40);
  Call("MOSTRA");
  if (!failed()) Call("FINAL");
  if (leaving()) {
    taxa.Unlock();
    return;
  }
  Store(existing);
}

bool DriverAssignment::DriverName(std::string* name) {
  const std::string_view code(image() + rec::rate::kDriver.offset, rec::rate::kDriver.width);
  // Five zeros mean no driver: accepted without a file read, with a fixed text in a 40-byte field
  // as the name.
  if (code == "00000") {
    char field[40];
    qv::sys::PutText(field, sizeof field, "Sem motorista designado");
    name->assign(field, sizeof field);
    return true;
  }
  qv::rf::RecordFile& funci = s_.employees;
  std::memset(funci.record(), ' ', funci.record_length());
  std::memcpy(funci.record(), code.data(), code.size());
  funci.set_key_of_reference(0);
  const qv::rf::Status read = funci.ReadKey();
  if (read.ok()) {
    name->assign(funci.record() + rec::employee::kName.offset, rec::employee::kName.width);
    return true;
  }
  Message(read.invalid_key() ? std::string("Funcionário não cadastrado")
                             : FileFailureText(read, FileStep::kRead));
  return false;
}

void DriverAssignment::Store(bool existing) {
  qv::rf::RecordFile& taxa = s_.rates;
  std::memcpy(taxa.record(), image(), rec::kVehicleRateRecordLength);
  // Stored under the vehicle's own plate, whatever the form returned.
  std::memcpy(taxa.record(), plate().data(), 9);
  // Rewrite replaces the record AssignmentDialogue read and still holds locked; Write adds one
  // where that read found no key.
  const qv::rf::Status stored = existing ? taxa.Rewrite() : taxa.Write();
  // Released before the next form call, so the record is not held while a message or "TERMINA" is
  // shown; the outcome is already kept in stored.
  taxa.Unlock();
  if (!stored.ok()) {
    Message(FileFailureText(stored, FileStep::kStore));
    return;
  }
  Call("TERMINA");
}

}  // namespace qvman71

namespace {

void DriverAssignmentMain(qvman71::AssignmentState& s, qv::frame::Params& p) {
  qvman71::DriverAssignment(s, p).Run();
}

// VehicleCallParameters: the vehicle, of which the plate (9) is read.
constexpr qv::frame::ItemDecl kItems[] = {{9}};

}  // namespace

QV_MODULE(QVMAN71, qvman71::AssignmentState, DriverAssignmentMain, kItems)
