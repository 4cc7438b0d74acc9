/*
 * Blanks the item screen's block, then writes the new item, code lists and digit zeros over it.
 */
#include "registers/items/initial_block.h"

#include <cstring>

#include "common/records/item_record.h"
#include "registers/items/code_lists.h"
#include "registers/items/layout.h"

namespace qvman02 {
namespace {

void Zeros(char* data, int offset, int width) { std::memset(data + offset, '0', width); }

}  // namespace

void SetStartingValues(char* data) {
  std::memset(data, ' ', kSize);
  qv::records::InitNewItem(data + kItem);
  Zeros(data, kLastEntryShown, 8);
  Zeros(data, kListCount, 3);
  ClearCodeLists(data);
  Zeros(data, kPositions, 18);
  // ClearCodeLists has just put "001" here, so this must run after it for the count to start at
  // "000".
  Zeros(data, kCodeListEntries, 3);
  Zeros(data, kExportFromDate, 8);
  Zeros(data, kExportToDate, 8);
  Zeros(data, kExportGarage, 1);
}

}  // namespace qvman02
