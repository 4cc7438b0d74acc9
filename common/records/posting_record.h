// PostingRecord: one maintenance posting against a vehicle, in
// \QV\DTA\QVMAN05.DTA under the data root (select name MOVIMENTO): a part,
// supply or fuel (type "1") or a service (type "2").
//
// 252 bytes, indexed; keys, numbered as programs name them when they position:
//   0 vehicle plate + item code + date + day sequence (0, 39) unique, prime
//   1 item code (9, 20) duplicates
// So a vehicle's postings come grouped by item and only then by date.
// Numbers are unsigned digit strings: readings 9(7)V9, quantities and values
// 9(6)V9(4); the posting date is YYYYMMDD. The record is written once by a
// posting run; later only the reading at the next posting (51) changes, and
// reversals delete it.
#pragma once

#include "platform/recfile/recfile.h"

namespace qv::records {

inline constexpr int kPostingRecordLength = 252;
inline constexpr char kPostingFileSuffix[] = "\\QV\\DTA\\QVMAN05.DTA";
inline constexpr char kPostingSelectName[] = "MOVIMENTO";

// Key numbers for set_key_of_reference.
inline constexpr int kPostingKeyPrime = 0;
inline constexpr int kPostingKeyItem = 1;
inline constexpr int kPostingPrimeKeyLength = 39;

struct PostingField {
  int offset;
  int width;
};

namespace posting {
inline constexpr PostingField kPlate{0, 9};                 // X(9), vehicle key
inline constexpr PostingField kItemCode{9, 20};             // X(20), item, or service code
inline constexpr PostingField kDate{29, 8};                 // 9(8) YYYYMMDD
inline constexpr PostingField kDaySequence{37, 2};          // 9(2) "01"-"98"
inline constexpr PostingField kMaintenanceKind{39, 1};      // X: "1" preventive
inline constexpr PostingField kType{40, 1};                 // X: "1" part/supply/fuel, "2" service
inline constexpr PostingField kGarage{41, 1};               // X: "1"-"6", "0" third party
inline constexpr PostingField kWarrantyKind{42, 1};         // X: "0" none, "1" date, "2" reading
inline constexpr PostingField kReading{43, 8};              // 9(7)V9 at the posting
inline constexpr PostingField kNextReading{51, 8};          // 9(7)V9 at the next posting
inline constexpr PostingField kWarrantyLimit{59, 8};        // 9(8)
inline constexpr PostingField kDayCount{67, 3};             // 9(3), "000" in type "1"
inline constexpr PostingField kQuantity{70, 10};            // 9(6)V9(4)
inline constexpr PostingField kUnitValue{80, 10};           // 9(6)V9(4)
inline constexpr PostingField kUnitCost{90, 10};            // 9(6)V9(4)
inline constexpr PostingField kIndexedUnitValue{100, 10};   // 9(6)V9(4)
inline constexpr PostingField kIndexedUnitCost{110, 10};    // 9(6)V9(4)
inline constexpr PostingField kOperationCodes{120, 18};     // 3 x 9(6)
inline constexpr PostingField kMovementKeys{138, 36};       // 3 x 9(12): date 8 + entry 4
inline constexpr PostingField kDocumentNumber{174, 8};      // 9(8)
inline constexpr PostingField kThirdPartyName{182, 30};     // X(30)
inline constexpr PostingField kFreeText{212, 30};           // X(30)
inline constexpr PostingField kUser{242, 10};               // X(10)

inline constexpr int kOperationCodeWidth = 6;
inline constexpr int kMovementKeyWidth = 12;
}  // namespace posting

// The posting file as every program declares it: indexed, 252 bytes, the two
// keys above, with a status item.
rf::FileDescriptor PostingFileDescriptor();

// The warranty fields (42 and 59) of a posting, from the screen's warranty
// date (DDMMYYYY) and warranty reading (9(7)V9), in this order:
//   * a date above "00000000": kind "1", the date as it is;
//   * else a reading above zero: kind "2", "0" + its first seven digits (the
//     whole units);
//   * else, for a fuel item: kind "0", "000" + the first five digits of the
//     vehicle's 333 (9(5)V9, its whole units);
//   * else kind "0" and zeros.
void SetWarrantyFields(char* posting252, const char* warranty_date8,
                       const char* warranty_reading8, bool fuel, const char* vehicle333);

}  // namespace qv::records
