// The six code lists of the item display: one table's entries, copied into
// all six lists, and the position of each of the image's six codes in them.
#include <cstring>
#include <string>

#include "common/code_tables/code_tables.h"
#include "common/records/item_record.h"
#include "platform/sys/files.h"
#include "registers/items/item_register.h"

namespace qv::items {

namespace {

void CopyFirstListOverTheOthers(char* b) {
  for (int l = 1; l < blk::kCodeLists6; ++l) {
    std::memcpy(b + blk::kCodeLists + l * blk::kCodeListWidth, b + blk::kCodeLists,
                blk::kCodeListWidth);
  }
}

bool IsCodedLine(const char* line) {
  for (int i = 0; i < common::kCodeWidth; ++i) {
    if (line[i] < '0' || line[i] > '9') return false;
  }
  return true;
}

}  // namespace

void ClearItemCodeLists(char* b) {
  char* first = b + blk::kCodeLists;
  for (int e = 0; e < common::kCodeTableEntries; ++e) {
    char* entry = first + e * common::kCodeTableEntryWidth;
    std::memcpy(entry, "000", common::kCodeWidth);
    std::memset(entry + common::kCodeWidth, ' ', common::kCodeTextWidth);
  }
  std::memcpy(b + blk::kListEntryCount, "001", 3);
  CopyFirstListOverTheOthers(b);
}

bool LoadApplicabilityList(ItemRegisterState& s, int table) {
  const std::string name = "TAB0" + std::to_string(table);
  const bool called = common::LoadCodeTable(s.dialog, s.tab[table - 1], name,
                                            s.block + blk::kCodeLists, s.block + blk::kListEntryCount);
  if (called && s.dialog.error_code() != 0) return false;
  CopyFirstListOverTheOthers(s.block);
  return true;
}

// A code found on several lines shows the last of them; a code not found,
// and every code when all six are "000", shows "001".
void LookUpApplicabilityCodes(ItemRegisterState& s, int table) {
  char* positions = s.block + blk::kListPositions;
  for (int k = 0; k < 6; ++k) std::memcpy(positions + 3 * k, "001", 3);
  rf::RecordFile& f = s.tab[table - 1];
  if (sys::FileExists(f.path()) != 0) return;
  f.Open(rf::OpenMode::kInput, rf::LockMode::kAutomatic);
  const char* codes = s.block + blk::kItemImage + records::item::kApplicabilityCodes.offset;
  bool any = false;
  for (int k = 0; k < 6; ++k) any = any || std::memcmp(codes + 3 * k, "000", 3) != 0;
  if (any) {
    int n = 0;
    // "10" ends the table; an error has been through the error report.
    while (f.ReadNext().ok()) {
      const char* line = f.record();
      if (!IsCodedLine(line)) continue;
      if (++n > common::kCodeTableEntries) break;
      for (int k = 0; k < 6; ++k) {
        if (std::memcmp(codes + 3 * k, line, 3) == 0) {
          positions[3 * k] = static_cast<char>('0' + n / 100);
          positions[3 * k + 1] = static_cast<char>('0' + n / 10 % 10);
          positions[3 * k + 2] = static_cast<char>('0' + n % 10);
        }
      }
    }
  }
  f.Close();
}

}  // namespace qv::items
