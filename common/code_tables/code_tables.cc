/*
 * Reads line files of coded descriptions, either into a caller's list or to find one code's place
 * in that list. Both readers open the table, skip lines that fail the same digit test, stop at the
 * same limit and close it again. The position found matches the loaded list only while those rules
 * stay alike in both loops.
 */
#include "common/code_tables/code_tables.h"

#include <cstring>
#include <string>

#include "platform/sys/digits.h"
#include "platform/sys/files.h"

namespace qv::common {
namespace {

bool IsEntry(const char* line) {
  for (int i = 0; i < kCodeWidth; ++i) {
    if (line[i] < '0' || line[i] > '9') return false;
  }
  return true;
}

}  // namespace

rf::FileDescriptor CodeTableDescriptor(std::string_view select_name) {
  rf::FileDescriptor d;
  d.select_name = std::string(select_name);
  d.organization = rf::Organization::kLineSequential;
  d.record_length = kCodeTableLineLength;
  d.has_status_item = false;
  return d;
}

bool LoadCodeTable(qv::dialog::Dialog& dialog, rf::RecordFile& table,
                   std::string_view table_name, char* list, char* count) {
  if (sys::FileExists(table.path()) != 0) {
    dialog.ShowMessage("Tabela " + std::string(table_name) + " não localizada");
    return true;
  }
  table.Open(rf::OpenMode::kInput, rf::LockMode::kAutomatic);
  int stored = 0;
  // Any status but "00" ends the reading: "10" is the end of the file, and an
  // error has been through the error report already.
  while (table.ReadNext().ok()) {
    const char* line = table.record();
    if (!IsEntry(line)) continue;
    // Tested before the copy, so a full list is never written past its end.
    if (stored == kCodeTableEntries) break;
    char* entry = list + stored * kCodeTableEntryWidth;
    std::memcpy(entry, line, kCodeWidth);
    // The separator is dropped: with two entries stored, the next begins at byte 66, and its text
    // goes from line byte 4 to list byte 69.
    std::memcpy(entry + kCodeWidth, line + kCodeWidth + 1, kCodeTextWidth);
    ++stored;
  }
  sys::StoreLast(count, 3, stored);
  table.Close();
  return false;
}

void LookUpCodeTable(rf::RecordFile& table, const char* code, char* position, bool last_wins) {
  // Set before the first return, so every way out without a match leaves the first position.
  std::memcpy(position, "001", 3);
  if (sys::FileExists(table.path()) != 0) return;
  table.Open(rf::OpenMode::kInput, rf::LockMode::kAutomatic);
  // Code "000" means none chosen: the first entry, without reading the file.
  if (std::memcmp(code, "000", kCodeWidth) != 0) {
    int counted = 0;
    while (table.ReadNext().ok()) {
      const char* line = table.record();
      if (!IsEntry(line)) continue;
      // Counts entries, not lines, to keep step with the list.
      if (++counted > kCodeTableEntries) break;
      if (std::memcmp(line, code, kCodeWidth) == 0) {
        sys::StoreLast(position, 3, counted);
        if (!last_wins) break;
      }
    }
  }
  table.Close();
}

}  // namespace qv::common
