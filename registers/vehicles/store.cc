// Actions "B", "C" and "D": INCLUI-VEICULO, ALTERA-VEICULO and
// EXCLUI-VEICULO, each with its audit line.
//
// The audit line reports a store that took effect, so it is handed over only
// once the write, rewrite or delete returned success; a deletion's text comes
// from the record read under the lock. A store that does not take effect says
// why ("Registro já existe", "Registro bloqueado", "Registro inexistente", or
// the failure's own text) before the general screen.
#include <cstring>
#include <optional>
#include <string>

#include "common/audit/audit_log.h"
#include "common/file_status/file_status.h"
#include "common/records/vehicle_record.h"
#include "registers/vehicles/register.h"

namespace qvman01 {
namespace {

namespace vf = qv::records::vehicle;
using qv::common::FileFailureText;
using qv::common::FileStep;

// The action prefix and the three key fields of `rec`, with their labels.
qv::common::AuditText VehicleAuditText(std::string_view prefix, const char* rec) {
  qv::common::AuditText text;
  text.Literal(prefix)
      .Literal("PLACA: ")
      .Field(rec + vf::kPlate.offset, vf::kPlate.width)
      .Literal(" PREFIXO: ")
      .Field(rec + vf::kFleetNumber.offset, vf::kFleetNumber.width)
      .Literal(" DESCRIÇÃO: ")
      .Field(rec + vf::kDescription.offset, vf::kDescription.width);
  return text;
}

// Opens the vehicle file for update and reads the vehicle with this plate
// under a lock: the record a change or a deletion acts on.
qv::rf::Status OpenAndLock(qv::rf::RecordFile& file, const char* vehicle) {
  file.Open(qv::rf::OpenMode::kUpdate, qv::rf::LockMode::kManual);
  std::memcpy(file.record(), vehicle, vf::kPlate.width);
  file.set_key_of_reference(qv::records::kVehicleKeyPlate);
  return file.ReadKey(true);
}

}  // namespace

void VehicleRegister::InsertVehicle() {
  std::optional<std::string> refused;
  if (s_.vehicle_shown) {
    qv::rf::RecordFile& file = s_.vehicles;
    file.Open(qv::rf::OpenMode::kUpdate, qv::rf::LockMode::kManual);
    file.SetRecord(std::string_view(vehicle(), qv::records::kVehicleRecordLength));
    const qv::rf::Status wrote = file.Write();
    if (wrote.ok()) {
      qv::common::AuditText text = VehicleAuditText("INCLUSÃO VEÍCULO: ", vehicle());
      s_.return_code = qv::common::WriteAuditLog(user(), text);
    } else {
      refused = FileFailureText(wrote, FileStep::kStore);
    }
    if (file.is_open()) file.Close();
  }
  if (refused) Message(*refused);
  if (!leaving()) General();
}

void VehicleRegister::ChangeVehicle() {
  std::optional<std::string> refused;
  if (s_.vehicle_shown) {
    qv::rf::RecordFile& file = s_.vehicles;
    const qv::rf::Status read = OpenAndLock(file, vehicle());
    if (read.ok()) {
      file.SetRecord(std::string_view(vehicle(), qv::records::kVehicleRecordLength));
      const qv::rf::Status rewrote = file.Rewrite();
      if (rewrote.ok()) {
        qv::common::AuditText text = VehicleAuditText("ALTERAÇÃO VEÍCULO: ", vehicle());
        s_.return_code = qv::common::WriteAuditLog(user(), text);
      } else {
        refused = FileFailureText(rewrote, FileStep::kStore);
      }
      file.Unlock();
    } else {
      refused = FileFailureText(read, FileStep::kRead);
    }
    if (file.is_open()) file.Close();
  }
  if (refused) Message(*refused);
  if (!leaving()) General();
}

void VehicleRegister::DeleteVehicle() {
  std::optional<std::string> refused;
  if (s_.vehicle_shown) {
    qv::rf::RecordFile& file = s_.vehicles;
    const qv::rf::Status read = OpenAndLock(file, vehicle());
    if (read.ok()) {
      // The text names the vehicle as stored, not as the screen shows it.
      qv::common::AuditText text = VehicleAuditText("EXCLUSÃO VEÍCULO: ", file.record());
      const qv::rf::Status deleted = file.Delete();
      if (deleted.ok()) {
        s_.return_code = qv::common::WriteAuditLog(user(), text);
      } else {
        refused = FileFailureText(deleted, FileStep::kStore);
      }
      file.Unlock();
    } else {
      refused = FileFailureText(read, FileStep::kRead);
    }
    if (file.is_open()) file.Close();
  }
  if (refused) Message(*refused);
  if (!leaving()) General();
}

}  // namespace qvman01
