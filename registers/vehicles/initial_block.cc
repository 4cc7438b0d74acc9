#include "registers/vehicles/initial_block.h"

#include <cstring>

#include "common/records/vehicle_record.h"
#include "registers/vehicles/layout.h"

namespace qvman01 {
namespace {

void Zeros(char* data, int offset, int width) { std::memset(data + offset, '0', width); }

}  // namespace

void SetStartingValues(char* data) {
  std::memset(data, ' ', kSize);
  qv::records::InitNewVehicle(data + kVehicle);
  Zeros(data, kListCount, 3);
  for (const CodeTablePlace& t : kCodeTables) {
    for (int e = 0; e < kCodeListEntries; ++e) Zeros(data, t.list + e * kCodeListEntry, 3);
  }
  Zeros(data, kPositions, 15);
  Zeros(data, kFormReservedDigits, 15);
  Zeros(data, kCounts, 15);
  // From the cost basis to the batch's tolerance every field is digits.
  Zeros(data, kCostBasis, kSize - kCostBasis);
}

}  // namespace qvman01
