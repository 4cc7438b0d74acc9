// Actions "B", "C" and "D": INCLUI-VEICULO, ALTERA-VEICULO and
// EXCLUI-VEICULO, through the maintenance routine every register shares
// (common/maintenance): the vehicle on the screen is stored only while the
// screen shows it, changed or deleted only under the plate it was shown
// with, and audited once the store took effect. The general screen follows.
#include "common/maintenance/maintenance.h"
#include "common/records/vehicle_record.h"
#include "registers/vehicles/register.h"

namespace qvman01 {
namespace {

namespace vf = qv::records::vehicle;

// The three key fields of the vehicle, with their labels.
void VehicleAuditFields(qv::common::AuditText& text, const char* rec) {
  text.Literal("PLACA: ")
      .Field(rec + vf::kPlate.offset, vf::kPlate.width)
      .Literal(" PREFIXO: ")
      .Field(rec + vf::kFleetNumber.offset, vf::kFleetNumber.width)
      .Literal(" DESCRIÇÃO: ")
      .Field(rec + vf::kDescription.offset, vf::kDescription.width);
}

}  // namespace

const qv::common::MaintainedRecord kVehicleMaintenance = {
    {kVehicle, kVehicle + vf::kPlate.offset},
    {"Informe a placa e abra o veículo antes de incluir, alterar ou excluir",
     "Placa difere do veículo exibido"},
    {"INCLUSÃO VEÍCULO: ", "ALTERAÇÃO VEÍCULO: ", "EXCLUSÃO VEÍCULO: ", VehicleAuditFields}};

void VehicleRegister::InsertVehicle() {
  s_.maintenance.Insert(user());
  if (!leaving()) General();
}

void VehicleRegister::ChangeVehicle() {
  s_.maintenance.Change(user());
  if (!leaving()) General();
}

void VehicleRegister::DeleteVehicle() {
  s_.maintenance.Delete(user());
  if (!leaving()) General();
}

}  // namespace qvman01
