// VehicleRecord: one vehicle of the fleet, in \QV\DTA\QVMAN01.DTA under the
// data root (select name VEICULO). The one layout of the record for every
// program that reads or writes the vehicle file.
//
// 542 bytes, indexed; keys, numbered as programs name them when they position:
//   0 plate         (0, 9)   unique, prime
//   1 fleet number  (9, 9)   unique
//   2 description   (18, 20) duplicates
// Characters are Windows-1252, left-justified and blank-filled; digit fields
// are unsigned decimal characters, right-justified and zero-filled, with the
// implied decimals noted beside each; dates are DDMMYYYY with "00000000" for
// none; flags are "0" or "1". Every byte belongs to exactly one field of
// kVehicleFields, which says which fields are digits: a new record has every
// digit field "0" and every character field blank.
//
// The plate is stored normalised (capital letters and digits, left-justified),
// so a record whose plate has lower case or leading blanks cannot be found by
// the screens, which always look a plate up in that form.
#pragma once

#include <span>

#include "platform/recfile/recfile.h"

namespace qv::records {

inline constexpr int kVehicleRecordLength = 542;
inline constexpr char kVehicleFileSuffix[] = "\\QV\\DTA\\QVMAN01.DTA";
inline constexpr char kVehicleSelectName[] = "VEICULO";

// Key numbers for set_key_of_reference.
inline constexpr int kVehicleKeyPlate = 0;
inline constexpr int kVehicleKeyFleetNumber = 1;
inline constexpr int kVehicleKeyDescription = 2;

// A field: offset from 0 and width in bytes.
struct VehicleField {
  int offset;
  int width;
};

namespace vehicle {
inline constexpr VehicleField kPlate{0, 9};                    // X(9), prime key
inline constexpr VehicleField kFleetNumber{9, 9};              // X(9), unique
inline constexpr VehicleField kDescription{18, 20};            // X(20), duplicates
inline constexpr VehicleField kMechanicsCode{38, 3};           // 9(3), TAB01 code, "000" none
inline constexpr VehicleField kMechanicsText{41, 30};          // X(30), TAB01 text
inline constexpr VehicleField kMakeCode{71, 3};                // 9(3), TAB02
inline constexpr VehicleField kMakeText{74, 30};               // X(30)
inline constexpr VehicleField kModelCode{104, 3};              // 9(3), TAB03
inline constexpr VehicleField kModelText{107, 30};             // X(30)
inline constexpr VehicleField kChassis{137, 25};               // X(25)
inline constexpr VehicleField kPower{162, 4};                  // 9(4)
inline constexpr VehicleField kModelYear{166, 4};              // 9(4)
inline constexpr VehicleField kManufactureYear{170, 4};        // 9(4)
inline constexpr VehicleField kLoad{174, 4};                   // 9(3)V9
inline constexpr VehicleField kCapacity{178, 3};               // 9(3)
inline constexpr VehicleField kAxles{181, 2};                  // 9(2)
inline constexpr VehicleField kPaint{183, 15};                 // X(15)
inline constexpr VehicleField kObservation1Code{198, 3};       // 9(3), TAB04
inline constexpr VehicleField kObservation1Text{201, 30};      // X(30)
inline constexpr VehicleField kObservation2Code{231, 3};       // 9(3), TAB05
inline constexpr VehicleField kObservation2Text{234, 30};      // X(30)
inline constexpr VehicleField kReserved264{264, 1};            // 9, read by no program
inline constexpr VehicleField kGarage{265, 1};                 // 9, "1"-"6"
inline constexpr VehicleField kRenavam{266, 12};               // 9(12), national registration
inline constexpr VehicleField kCity{278, 40};                  // X(40)
inline constexpr VehicleField kAcquisitionDate{318, 8};        // DDMMYYYY
inline constexpr VehicleField kVehicleType{326, 1};            // 9, "1"-"5"
inline constexpr VehicleField kConsumptionRate{327, 4};        // 9(3)V9, km|h per litre
inline constexpr VehicleField kConsumptionTolerance{331, 2};   // 9(2), % for the fuel posting's check
inline constexpr VehicleField kKmhOffset{333, 6};              // 9(5)V9, km|h on top of the reading
inline constexpr VehicleField kMeterMode{339, 1};              // flag: "1" km|h estimated from litres
inline constexpr VehicleField kReserved340{340, 27};           // X(27), read by no program
inline constexpr VehicleField kReserved367{367, 11};           // 9(11), read by no program
inline constexpr VehicleField kSelectionAttribute{378, 2};     // X(2), fleet listing and charts
inline constexpr VehicleField kInitialReadingDate{380, 8};     // DDMMYYYY, start of the period
inline constexpr VehicleField kInitialReading{388, 8};         // 9(7)V9
inline constexpr VehicleField kCurrentReadingDate{396, 8};     // DDMMYYYY, end of the period
inline constexpr VehicleField kCurrentReading{404, 8};         // 9(7)V9
inline constexpr VehicleField kInactiveDays{412, 4};           // 9(4)
inline constexpr VehicleField kFuelQuantity{416, 8};           // 9(6)V99, litres in the period
inline constexpr VehicleField kAccumulatedCost{424, 11};       // 9(9)V99
inline constexpr VehicleField kPreventiveCount{435, 6};        // 9(6)
inline constexpr VehicleField kCorrectiveCount{441, 6};        // 9(6)
inline constexpr VehicleField kTrafficOffice{447, 30};         // X(30)
inline constexpr VehicleField kCompany{477, 30};               // X(30)
inline constexpr VehicleField kIndexedCost{507, 15};           // 9(9)V9(6), cost / value factor
inline constexpr VehicleField kForecast522{522, 5};            // 9(4)V9, read by the forecast
inline constexpr VehicleField kForecast527{527, 6};            // 9(3)V9(3), read by the forecast
inline constexpr VehicleField kFuelDieselS500{533, 1};         // flag
inline constexpr VehicleField kFuelDieselS10{534, 1};          // flag
inline constexpr VehicleField kFuelGasoline{535, 1};           // flag
inline constexpr VehicleField kFuelAlcohol{536, 1};            // flag
inline constexpr VehicleField kFuelElectric{537, 1};           // flag
inline constexpr VehicleField kFuelHydrogen{538, 1};           // flag
inline constexpr VehicleField kFuelLpg{539, 1};                // flag
inline constexpr VehicleField kManufactureMonth{540, 2};       // 9(2), "01"-"12"
}  // namespace vehicle

// Every field in record order, with its kind.
struct VehicleFieldKind {
  VehicleField field;
  bool digits;  // digits, dates and flags; false: characters
};
std::span<const VehicleFieldKind> VehicleFields();

// The vehicle file as every program declares it: indexed, 542 bytes, the
// three keys above, with a status item.
rf::FileDescriptor VehicleFileDescriptor();

// Fills `rec` (542 bytes) as an empty vehicle: every digit field "0", every
// character field blank.
void InitNewVehicle(char* rec);

}  // namespace qv::records
