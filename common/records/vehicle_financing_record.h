// VehicleFinancingRecord: a vehicle's rates and its open period for the
// operation posting, in \QV\DTA\QVMAN17.DTA under the data root (select name
// FINAN). The operation posting keeps it; nothing else reads it.
//
// 98 bytes, indexed, prime key the plate (0, 9), no alternate key. Every
// number is an unsigned digit string; the dates are DDMMYYYY (compared as
// YYYYMMDD). After a posting the fixed amount, the final reading and the end
// date are zero, the start date is the posted end date (when there was one)
// and the initial reading the posted final one (when it was higher).
#pragma once

#include "platform/recfile/recfile.h"

namespace qv::records {

inline constexpr int kVehicleFinancingRecordLength = 98;
inline constexpr char kVehicleFinancingFileSuffix[] = "\\QV\\DTA\\QVMAN17.DTA";
inline constexpr char kVehicleFinancingSelectName[] = "FINAN";

namespace financing {
struct Field {
  int offset;
  int width;
};
inline constexpr Field kVehicle{0, 9};       // X(9), prime key
inline constexpr Field kFixedAmount{9, 11};  // 9(9)V99
inline constexpr Field kRatePerKmH{20, 11};  // 9(9)V99
inline constexpr Field kRatePerDay{31, 11};  // 9(9)V99
inline constexpr Field kStartDate{42, 8};    // DDMMYYYY
inline constexpr Field kEndDate{50, 8};      // DDMMYYYY
inline constexpr Field kInitialKmH{58, 8};   // 9(7)V9
inline constexpr Field kFinalKmH{66, 8};     // 9(7)V9
inline constexpr Field kTotalKmH{74, 8};     // 9(7)V9
inline constexpr Field kTotalDays{82, 5};    // 9(5)
inline constexpr Field kTotalAmount{87, 11}; // 9(9)V99
}  // namespace financing

rf::FileDescriptor VehicleFinancingDescriptor();

}  // namespace qv::records
