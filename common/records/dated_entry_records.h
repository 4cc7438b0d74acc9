// The dated entries the lists print per vehicle. Both files are kept outside
// the system: no program writes them, and none creates them when missing.
//
// GroupDatedEntryRecord, \QV\DTA\QVMAN16.DTA (select name FEDERA), 73 bytes,
// indexed: entries per vehicle group and final plate digit.
//   0  X(2)   group code; two blanks: an entry for every group
//   2  X(1)   final plate digit "0" to "9"
//   3  9(2)   sequence number
//   5  X(30)  description
//   35 9(8)   date DDMMYYYY
//   43 X(30)  observation
// keys: 0 group + digit + sequence (0, 5) prime; 1 description (5, 30) dup.
//
// VehicleDatedEntryRecord, \QV\DTA\QVMAN11.DTA (select name FATDAT), 87
// bytes, indexed: entries per vehicle plate.
//   0  X(9)   plate
//   9  9(2)   sequence number
//   11 X(30)  description
//   41 X(8)   not used by the system
//   49 9(8)   date DDMMYYYY
//   57 X(30)  observation
// keys: 0 plate + sequence (0, 11) prime; 1 description (11, 30) dup.
#pragma once

#include "platform/recfile/recfile.h"

namespace qv::records {

inline constexpr int kGroupDatedEntryRecordLength = 73;
inline constexpr char kGroupDatedEntryFileSuffix[] = "\\QV\\DTA\\QVMAN16.DTA";
inline constexpr char kGroupDatedEntrySelectName[] = "FEDERA";

namespace group_entry {
inline constexpr int kGroup = 0;         // X(2)
inline constexpr int kFinalDigit = 2;    // X(1)
inline constexpr int kSequence = 3;      // 9(2)
inline constexpr int kDescription = 5;   // X(30)
inline constexpr int kDate = 35;         // DDMMYYYY
inline constexpr int kObservation = 43;  // X(30)
inline constexpr int kPrimeKeyWidth = 5;
}  // namespace group_entry

inline constexpr int kVehicleDatedEntryRecordLength = 87;
inline constexpr char kVehicleDatedEntryFileSuffix[] = "\\QV\\DTA\\QVMAN11.DTA";
inline constexpr char kVehicleDatedEntrySelectName[] = "FATDAT";

namespace vehicle_entry {
inline constexpr int kPlate = 0;         // X(9)
inline constexpr int kSequence = 9;      // 9(2)
inline constexpr int kDescription = 11;  // X(30)
inline constexpr int kUnused = 41;       // X(8)
inline constexpr int kDate = 49;         // DDMMYYYY
inline constexpr int kObservation = 57;  // X(30)
inline constexpr int kPrimeKeyWidth = 11;
}  // namespace vehicle_entry

rf::FileDescriptor GroupDatedEntryDescriptor();
rf::FileDescriptor VehicleDatedEntryDescriptor();

}  // namespace qv::records
