// EmployeeRecord: one employee of the company, in \QV\DTA\QVMAN20.DTA under
// the data root (select name FUNCI). The employee register QVMAP19 keeps it;
// the driver assignment reads an employee by code for the name (00000: no
// driver).
//
// 572 bytes, indexed; keys:
//   0 employee code (0, 5) unique, prime: 5 digits; 00000 stands for no
//     employee
//   1 name (5, 40) duplicates, equal names in the order written
// A new or cleared record holds blanks in every text field and zeros in
// every digit field (ClearEmployeeRecord). Fields the programs give no
// meaning are held for the register's form.
#pragma once

#include "platform/recfile/recfile.h"

namespace qv::records {

inline constexpr int kEmployeeRecordLength = 572;
inline constexpr char kEmployeeFileSuffix[] = "\\QV\\DTA\\QVMAN20.DTA";
inline constexpr char kEmployeeSelectName[] = "FUNCI";

namespace employee {
struct Field {
  int offset;
  int width;
  bool digits = false;
};
inline constexpr Field kCode{0, 5, true};
inline constexpr Field kName{5, 40};
inline constexpr Field kTelephone{165, 15};
inline constexpr Field kMobile{180, 15};
inline constexpr Field kFunction{483, 30};
inline constexpr Field kUnit{513, 30};
inline constexpr Field kVehicle{555, 9};  // a plate; the vehicle file is not consulted
// Every field in record order, the ones held for the form included.
inline constexpr Field kFields[] = {
    kCode,       kName,       {45, 40},    {85, 30},    {115, 40},   {155, 2},    {157, 8, true},
    kTelephone,  kMobile,     {195, 12, true}, {207, 40}, {247, 25}, {272, 11},
    {283, 25},   {308, 15},   {323, 20},   {343, 20},   {363, 40},   {403, 40},
    {443, 40},   kFunction,   kUnit,       {543, 1, true}, {544, 11, true}, kVehicle,
    {564, 8, true}};
inline constexpr char kNoEmployee[] = "00000";
}  // namespace employee

rf::FileDescriptor EmployeeFileDescriptor();

// Blanks in every text field, zeros in every digit field.
void ClearEmployeeRecord(char* rec);

}  // namespace qv::records
