// The six code lists of the item screen: one table's entries, copied into all
// six lists, and the position of each of the item's six codes in them.
#include "registers/items/code_lists.h"

#include <cstring>
#include <string>

#include "common/code_tables/code_tables.h"
#include "common/records/item_record.h"
#include "platform/sys/files.h"
#include "registers/items/register.h"

namespace qvman02 {
namespace {

namespace ct = qv::common;

bool IsCodedLine(const char* line) {
  for (int i = 0; i < ct::kCodeWidth; ++i) {
    if (line[i] < '0' || line[i] > '9') return false;
  }
  return true;
}

}  // namespace

void CopyFirstListOverTheOthers(char* data) {
  for (int l = 1; l < kCodeListCount; ++l) {
    std::memcpy(data + kCodeLists + l * kCodeListWidth, data + kCodeLists, kCodeListWidth);
  }
}

void ClearCodeLists(char* data) {
  char* first = data + kCodeLists;
  for (int e = 0; e < ct::kCodeTableEntries; ++e) {
    char* entry = first + e * ct::kCodeTableEntryWidth;
    std::memcpy(entry, "000", ct::kCodeWidth);
    std::memset(entry + ct::kCodeWidth, ' ', ct::kCodeTextWidth);
  }
  std::memcpy(data + kCodeListEntries, "001", 3);
  CopyFirstListOverTheOthers(data);
}

bool ItemRegister::LoadApplicabilityList(int table) {
  const std::string name = "TAB0" + std::to_string(table);
  const bool called = ct::LoadCodeTable(d_, s_.tables[table - 1], name, db() + kCodeLists,
                                        db() + kCodeListEntries);
  if (called && failed()) return false;
  CopyFirstListOverTheOthers(db());
  return true;
}

// A code found on several lines shows the last of them; a code not found,
// and every code when all six are "000", shows "001".
void ItemRegister::LookUpApplicabilityCodes(int table) {
  char* positions = db() + kPositions;
  for (int k = 0; k < 6; ++k) std::memcpy(positions + 3 * k, "001", 3);
  qv::rf::RecordFile& f = s_.tables[table - 1];
  if (qv::sys::FileExists(f.path()) != 0) return;
  f.Open(qv::rf::OpenMode::kInput, qv::rf::LockMode::kAutomatic);
  const char* codes = item() + qv::records::item::kApplicabilityCodes.offset;
  bool any = false;
  for (int k = 0; k < 6; ++k) any = any || std::memcmp(codes + 3 * k, "000", 3) != 0;
  if (any) {
    int n = 0;
    // "10" ends the table; an error has been through the error report.
    while (f.ReadNext().ok()) {
      const char* line = f.record();
      if (!IsCodedLine(line)) continue;
      if (++n > ct::kCodeTableEntries) break;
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

}  // namespace qvman02
