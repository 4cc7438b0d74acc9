/*
 * Blanks the whole employee block first, then lays the non-blank fields over it, so the fill must
 * stay first.
 */
#include "registers/employees/initial_block.h"

#include <cstring>

#include "common/records/employee_record.h"
#include "platform/sys/fields.h"
#include "registers/employees/employee_rules.h"
#include "registers/employees/layout.h"

namespace qvmap19 {

void SetStartingValues(char* data, const char* data_root50) {
  std::memset(data, ' ', kSize);
  data[kPhotoFlag] = '0';
  qv::records::ClearEmployeeRecord(data + kEmployee);
  std::memcpy(data + kCount, "000", 3);
  for (int r = 0; r < kPickRows; ++r) EmptyPickListRow(data + kPickList + r * kPickRowWidth);
  // Clipping to 30 characters keeps a longer path inside the block, since 5268 + 30 is exactly
  // kSize.
  qv::sys::PutBytes(data, kPhotoPath, kPhotoPathWidth,
                    std::string_view(PhotoPath(data_root50, "00000")).substr(0, kPhotoPathWidth));
}

}  // namespace qvmap19
