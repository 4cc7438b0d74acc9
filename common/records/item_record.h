// ItemRecord: the master record of one part, supply or fuel, in
// \QV\DTA\QVMAN02.DTA under the data root (select name PRODUTO).
//
// 655 bytes, indexed; keys, numbered as programs name them when they position:
//   0 item code      (0, 20) unique, prime
//   1 similar code   (20, 10) duplicates
//   2 description    (30, 50) duplicates
//   3 EAN            (80, 13) duplicates
// Numbers are unsigned digit strings: quantities and money 9(6)V9(4), the
// daily issue average 9(4)V9(6), dates YYYYMMDD with zero for none. A new
// record has every character field blank and every digit field zero.
//
// The movement fields (first entry date to the garage of the latest entry,
// each garage's entered and issued quantities and stock, the four indexed
// costs and the recent suppliers) change only through stock entries, postings
// and their reversals; a change in the register keeps them as stored.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/recfile/recfile.h"

namespace qv::records {

inline constexpr int kItemRecordLength = 655;
inline constexpr char kItemFileSuffix[] = "\\QV\\DTA\\QVMAN02.DTA";
inline constexpr char kItemSelectName[] = "PRODUTO";

// Key numbers for set_key_of_reference.
inline constexpr int kItemKeyCode = 0;
inline constexpr int kItemKeySimilar = 1;
inline constexpr int kItemKeyDescription = 2;
inline constexpr int kItemKeyEan = 3;

// A field: offset from 0 and width in bytes.
struct ItemField {
  int offset;
  int width;
};

namespace item {
inline constexpr ItemField kItemCode{0, 20};                       // X(20)
inline constexpr ItemField kSimilarCode{20, 10};                   // X(10)
inline constexpr ItemField kDescription{30, 50};                   // X(50)
inline constexpr ItemField kEan{80, 13};                           // 9(13), right-aligned
inline constexpr ItemField kApplicabilityKind{93, 1};              // 9: "1"-"3" table, "4"+ all
inline constexpr ItemField kFuelKind{94, 1};                       // 9: "0" no fuel, "1"-"7"
inline constexpr ItemField kUnit{95, 5};                           // X(5)
inline constexpr ItemField kPurchaseFactor{100, 5};                // 9(5)
inline constexpr ItemField kFirstEntryDate{105, 8};                // YYYYMMDD
inline constexpr ItemField kLastEntryDate{113, 8};                 // YYYYMMDD
inline constexpr ItemField kAverageCost{121, 10};                  // 9(6)V9(4)
inline constexpr ItemField kPreviousAverageCost{131, 10};          // 9(6)V9(4)
inline constexpr ItemField kTotalStock{141, 10};                   // 9(6)V9(4)
inline constexpr ItemField kTotalStockBeforeLastEntry{151, 10};    // 9(6)V9(4)
inline constexpr ItemField kLastEntryPrice{161, 10};               // 9(6)V9(4)
inline constexpr ItemField kPreviousEntryPrice{171, 10};           // 9(6)V9(4)
inline constexpr ItemField kLastEntryQuantity{181, 10};            // 9(6)V9(4)
inline constexpr ItemField kPreviousEntryQuantity{191, 10};        // 9(6)V9(4)
inline constexpr ItemField kLastEntryGarage{201, 1};               // 9: "1"-"6"
inline constexpr ItemField kGarages{202, 240};                     // 6 x 40, see below
inline constexpr ItemField kApplicabilityCodes{442, 18};           // 6 x 9(3)
inline constexpr ItemField kIndexedAverageCost{460, 10};           // 9(6)V9(4)
inline constexpr ItemField kPreviousIndexedAverageCost{470, 10};   // 9(6)V9(4)
inline constexpr ItemField kIndexedLastEntryPrice{480, 10};        // 9(6)V9(4)
inline constexpr ItemField kPreviousIndexedEntryPrice{490, 10};    // 9(6)V9(4)
inline constexpr ItemField kRecentSuppliers{500, 135};             // 3 x 45, oldest first
inline constexpr ItemField kTankFlag{635, 1};                      // 9: "1" tank readings kept
inline constexpr ItemField kReserved{636, 19};                     // X(19), blank

// One block per garage 1 to 6, at kGarages.offset + 40 x (g - 1).
inline constexpr int kGarageCount = 6;
inline constexpr int kGarageBlockWidth = 40;
inline constexpr int kEnteredQuantity = 0;     // +0, 9(6)V9(4)
inline constexpr int kIssuedQuantity = 10;     // +10, 9(6)V9(4)
inline constexpr int kGarageStock = 20;        // +20, 9(6)V9(4)
inline constexpr int kDailyIssueAverage = 30;  // +30, 9(4)V9(6)
inline constexpr int kGarageFieldWidth = 10;

// Applicability code n (1 to 6), 3 digits each.
inline constexpr int kApplicabilityCodeWidth = 3;

// Supplier slot s (1 oldest, 3 newest): name X(30), then phone X(15).
inline constexpr int kSupplierSlotWidth = 45;
inline constexpr int kSupplierNameWidth = 30;
inline constexpr int kSupplierPhoneWidth = 15;
}  // namespace item

// Offset of garage g's block (g from 1 to 6).
constexpr int ItemGarageOffset(int g) {
  return item::kGarages.offset + item::kGarageBlockWidth * (g - 1);
}
// Offset of one field of garage g's block (field: item::kEnteredQuantity, ...).
constexpr int ItemGarageField(int g, int field) { return ItemGarageOffset(g) + field; }
// Offset of applicability code n (1 to 6).
constexpr int ItemApplicabilityOffset(int n) {
  return item::kApplicabilityCodes.offset + item::kApplicabilityCodeWidth * (n - 1);
}

// The item file as every program declares it: indexed, 655 bytes, the four
// keys above, with a status item.
rf::FileDescriptor ItemFileDescriptor();

// Fills `rec` (655 bytes) as a new record: character fields blank (code,
// similar code, description, unit, suppliers, reserved), every digit field
// zero.
void InitNewItem(char* rec);

// Whether items are fuel (fuel kind other than "0"), each item code read once
// a run from an open item file: a run that meets the same items posting after
// posting asks the file at the first only. An item not on file is not fuel.
class FuelItemsOfRun {
 public:
  explicit FuelItemsOfRun(rf::RecordFile& items) : items_(items) {}

  // "00" with `*fuel` set, or the status of a read that failed (nothing is
  // kept for the code then). Reads into the item file's own area.
  rf::Status Find(std::string_view code, bool* fuel);

 private:
  rf::RecordFile& items_;
  std::unordered_map<std::string, bool> known_;
};

}  // namespace qv::records
