/*
 * Fills the fixed-width caption and list rows that main.cc places in the dialog's data block, as
 * plain bytes without a terminator.
 */
#include "maintenance/invoice_pick/pick_rules.h"

#include <cstring>

namespace qvmanx2 {

std::string Caption(const char* ean13) {
  std::string ean(ean13, 13);
  for (int k = 0; k < 12 && ean[k] == '0'; ++k) ean[k] = ' ';
  return "EAN NF-e: " + ean + std::string(7, ' ');
}

void ListRow(char* row, const char* item) {
  std::memcpy(row, item, 20);
  std::memcpy(row + 20, item, 20);
  row[40] = ' ';
  std::memcpy(row + 41, item + 30, 29);
}

}  // namespace qvmanx2
