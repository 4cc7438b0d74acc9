// The chart selection's data block at start.
#include <cstring>

#include "charts/chart_selection/chart_selection.h"
#include "common/code_tables/code_tables.h"

namespace qvman20 {

// The blank fill must come first, since the digit fields are then laid over it.
void SetStartingValues(char* data) {
  std::memset(data, ' ', kSize);
  data[kChartCode] = kLeaveCode;
  std::memset(data + kGarageFlags, '0', 6);
  std::memset(data + kFormOnly198, '0', 2);
  std::memset(data + kFormOnly209, '0', 3);
  for (const CodeTablePlace& t : kCodeTables) {
    for (int e = 0; e < qv::common::kCodeTableEntries; ++e) {
      // Only the code of each entry becomes zeros; its text stays blank.
      std::memset(data + t.list + e * qv::common::kCodeTableEntryWidth, '0',
                  qv::common::kCodeWidth);
    }
  }
  std::memset(data + kFormOnly65652, '0', 15);
  std::memset(data + kSelectedCodes, '0', 30);  // the codes, then the counts
  std::memset(data + kFuelSelectors, '0', 7);
  std::memset(data + kTypeSelectors, '0', 5);
}

}  // namespace qvman20
