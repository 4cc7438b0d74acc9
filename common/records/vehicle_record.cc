/*
 * Describes the vehicle file and holds one table that classes each field of the record as digits
 * or characters. VehicleFields hands that table to other code, and InitNewVehicle walks it to
 * build an empty record, so both follow the same classification.
 */
#include "common/records/vehicle_record.h"

#include <cstring>

namespace qv::records {
namespace {

using namespace vehicle;

// The fields run without gap or overlap, each starting where the one before ends, from 0 to 540 +
// 2 = 542. A field left out would keep whatever its bytes held when InitNewVehicle runs.
constexpr VehicleFieldKind kFields[] = {
    {kPlate, false},
    {kFleetNumber, false},
    {kDescription, false},
    {kMechanicsCode, true},
    {kMechanicsText, false},
    {kMakeCode, true},
    {kMakeText, false},
    {kModelCode, true},
    {kModelText, false},
    {kChassis, false},
    {kPower, true},
    {kModelYear, true},
    {kManufactureYear, true},
    {kLoad, true},
    {kCapacity, true},
    {kAxles, true},
    {kPaint, false},
    {kObservation1Code, true},
    {kObservation1Text, false},
    {kObservation2Code, true},
    {kObservation2Text, false},
    {kReserved264, true},
    {kGarage, true},
    {kRenavam, true},
    {kCity, false},
    {kAcquisitionDate, true},
    {kVehicleType, true},
    {kConsumptionRate, true},
    {kConsumptionTolerance, true},
    {kKmhOffset, true},
    {kMeterMode, true},
    {kReserved340, false},
    {kReserved367, true},
    {kSelectionAttribute, false},
    {kInitialReadingDate, true},
    {kInitialReading, true},
    {kCurrentReadingDate, true},
    {kCurrentReading, true},
    {kInactiveDays, true},
    {kFuelQuantity, true},
    {kAccumulatedCost, true},
    {kPreventiveCount, true},
    {kCorrectiveCount, true},
    {kTrafficOffice, false},
    {kCompany, false},
    {kIndexedCost, true},
    {kForecast522, true},
    {kForecast527, true},
    {kFuelDieselS500, true},
    {kFuelDieselS10, true},
    {kFuelGasoline, true},
    {kFuelAlcohol, true},
    {kFuelElectric, true},
    {kFuelHydrogen, true},
    {kFuelLpg, true},
    {kManufactureMonth, true},
};

}  // namespace

// The span views a constant table that lasts for the whole program, so callers may keep it and
// free nothing.
std::span<const VehicleFieldKind> VehicleFields() { return kFields; }

rf::FileDescriptor VehicleFileDescriptor() {
  rf::FileDescriptor d;
  d.select_name = kVehicleSelectName;
  d.organization = rf::Organization::kIndexed;
  d.record_length = kVehicleRecordLength;
  d.keys = {
      rf::Key({{kPlate.offset, kPlate.width}}),
      rf::Key({{kFleetNumber.offset, kFleetNumber.width}}),
      rf::Key({{kDescription.offset, kDescription.width}}, true),
  };
  d.has_status_item = true;
  return d;
}

// The buffer must hold 542 bytes. Plate and fleet number come out blank, and both are unique keys,
// so they need their own values before the record is stored beside others.
void InitNewVehicle(char* rec) {
  for (const VehicleFieldKind& f : kFields) {
    // For example, the mechanics code at 38 becomes 000 and its text, bytes 41 to 70, becomes
    // blanks.
    std::memset(rec + f.field.offset, f.digits ? '0' : ' ', f.field.width);
  }
}

}  // namespace qv::records
