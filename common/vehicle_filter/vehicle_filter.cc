/*
 * Tests one vehicle record against the selection held in a form's data block and returns true,
 * meaning rejected, at the first test that fails. The record is first upper-cased and its fuel
 * flags cleaned, so even a vehicle rejected at once comes back changed. The two small tables
 * translate selection order into record offsets, and the caller's place tells where the block
 * keeps its flags and tail, so the same tests serve both forms.
 */
#include "common/vehicle_filter/vehicle_filter.h"

#include <cstring>

#include "common/records/vehicle_record.h"
#include "platform/sys/text.h"

namespace qv::common {
namespace {

namespace vf = qv::records::vehicle;

// Each fuel selector, in the block's order, with the vehicle flag it is
// paired with: the record keeps its flags in another order.
constexpr int kFuelFlagOfSelector[7] = {
    vf::kFuelDieselS10.offset,  vf::kFuelDieselS500.offset, vf::kFuelGasoline.offset,
    vf::kFuelAlcohol.offset,    vf::kFuelLpg.offset,        vf::kFuelHydrogen.offset,
    vf::kFuelElectric.offset,
};

// The vehicle's code of table k (1 to 5).
constexpr int kCodeOfTable[5] = {vf::kMechanicsCode.offset, vf::kMakeCode.offset,
                                 vf::kModelCode.offset, vf::kObservation1Code.offset,
                                 vf::kObservation2Code.offset};

bool AllBlanks(const char* field, int width) {
  for (int i = 0; i < width; ++i) {
    if (field[i] != ' ') return false;
  }
  return true;
}

// A text filter that is set and differs from the vehicle's field.
bool TextRejects(const char* filter, const char* vehicle_field, int width) {
  return !AllBlanks(filter, width) && std::memcmp(filter, vehicle_field, width) != 0;
}

}  // namespace

void ZeroNonDigitFuelFlags(char* vehicle) {
  // The loop walks the record's own order, not the selector order, so it covers the seven flags
  // only while S500 comes first and LPG last among them.
  for (int at = vf::kFuelDieselS500.offset; at <= vf::kFuelLpg.offset; ++at) {
    if (vehicle[at] < '0' || vehicle[at] > '9') vehicle[at] = '0';
  }
}

bool VehicleFilter(char* vehicle, const char* block, SelectionPlace place) {
  constexpr qv::records::VehicleField kUpperCased[] = {vf::kPaint, vf::kTrafficOffice, vf::kCompany,
                                              vf::kCity};
  for (const qv::records::VehicleField& f : kUpperCased) {
    qv::sys::UpperCase1252(vehicle + f.offset, f.width);
  }
  ZeroNonDigitFuelFlags(vehicle);
  const char* tail = block + place.tail;

  const char garage = vehicle[vf::kGarage.offset];
  // Garage "3" reads the flag at garage_flags + 2. Only an exact "0" rejects; a blank flag lets
  // the vehicle pass.
  if (garage >= '1' && garage <= '6' && block[place.garage_flags + (garage - '1')] == '0') {
    return true;
  }

  for (int k = 0; k < 5; ++k) {
    const char* selected = tail + selection::kSelectedCodes + 3 * k;
    if (std::memcmp(selected, "001", 3) > 0 &&
        std::memcmp(selected, vehicle + kCodeOfTable[k], 3) != 0) {
      return true;
    }
  }

  bool fuel = false;
  for (int s = 0; s < 7; ++s) {
    if (vehicle[kFuelFlagOfSelector[s]] == '1' && tail[selection::kFuel + s] == '1') fuel = true;
  }
  // A vehicle with no fuel flag at "1" ends here whatever the selectors say.
  if (!fuel) return true;

  const char type = vehicle[vf::kVehicleType.offset];
  // The range test must stay first because the type becomes an index: "3" reads tail + 156, while
  // a blank would read before the selectors.
  if (type < '1' || type > '5' || tail[selection::kTypes + (type - '1')] != '1') return true;

  if (TextRejects(tail + selection::kPaint, vehicle + vf::kPaint.offset, vf::kPaint.width) ||
      TextRejects(tail + selection::kTrafficOffice, vehicle + vf::kTrafficOffice.offset,
                  vf::kTrafficOffice.width) ||
      TextRejects(tail + selection::kCompany, vehicle + vf::kCompany.offset, vf::kCompany.width) ||
      TextRejects(tail + selection::kCity, vehicle + vf::kCity.offset, vf::kCity.width) ||
      TextRejects(tail + selection::kGroup, vehicle + vf::kSelectionAttribute.offset,
                  vf::kSelectionAttribute.width)) {
    return true;
  }
  return false;
}

}  // namespace qv::common
