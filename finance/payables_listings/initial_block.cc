#include "finance/payables_listings/initial_block.h"

#include <cstring>

#include "finance/payables_listings/layout.h"

namespace qvmap06 {

void InitialBlock(char* b) {
  std::memset(b, ' ', block::kLength);
  // Everything from the unused byte at 61 to the report kind at 262 starts
  // as zeros, but the export path, which starts blank.
  std::memset(b + block::kUnused61.offset, '0', block::kReportTitle.offset - block::kUnused61.offset);
  std::memset(b + block::kExportFileName.offset, ' ', block::kExportFileName.width);
}

}  // namespace qvmap06
