// VehicleRateRecord: a vehicle's rates and its assigned driver, in
// \QV\DTA\QVMAN19.DTA under the data root (select name TAXA). The driver
// assignment keeps it (never deleted); the operation posting reads its four
// amounts to propose a new financing record.
//
// 88 bytes, indexed, prime key the plate (0, 9), no alternate key. Apart
// from the plate every field is an unsigned digit string. A new record is
// the plate followed by 79 "0": no amounts, driver "00000" (none), the three
// further values zero.
#pragma once

#include <string_view>

#include "platform/recfile/recfile.h"

namespace qv::records {

inline constexpr int kVehicleRateRecordLength = 88;
inline constexpr char kVehicleRateFileSuffix[] = "\\QV\\DTA\\QVMAN19.DTA";
inline constexpr char kVehicleRateSelectName[] = "TAXA";

namespace rate {
struct Field {
  int offset;
  int width;
};
inline constexpr Field kPlate{0, 9};              // X(9), prime key
inline constexpr Field kFirstPerKmH{9, 11};       // 9(9)V99
inline constexpr Field kFirstPerDay{20, 11};      // 9(9)V99
inline constexpr Field kSecondPerKmH{31, 11};     // 9(9)V99
inline constexpr Field kSecondPerDay{42, 11};     // 9(9)V99
inline constexpr Field kDriver{53, 5};            // 9(5), an employee code; "00000" none
inline constexpr Field kFurther1{58, 10};         // 9(10), meaning kept by the form
inline constexpr Field kFurther2{68, 10};
inline constexpr Field kFurther3{78, 10};
}  // namespace rate

rf::FileDescriptor VehicleRateDescriptor();

// The new record of a vehicle: the plate (9) and 79 "0".
void InitNewVehicleRate(char* rec88, std::string_view plate9);

}  // namespace qv::records
