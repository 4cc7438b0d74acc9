// The six code lists of the routine screen: one table's entries in all six,
// and the position of each of the line's six codes in them.
#include <cstring>

#include "common/code_tables/code_tables.h"
#include "common/records/routine_record.h"
#include "maintenance/routines/routines.h"

namespace qvman04 {

namespace ct = qv::common;
namespace rt = qv::records::routine;

namespace {

void CopyFirstList(char* d) {
  for (int l = 1; l < kCodeListCount; ++l) {
    std::memcpy(d + kCodeLists + l * kCodeListWidth, d + kCodeLists, kCodeListWidth);
  }
}

// "1" to "3" name TAB01 to TAB03; -1 for any other type.
int TableOf(char type) { return type >= '1' && type <= '3' ? type - '1' : -1; }

}  // namespace

void RoutineRegister::ClearCodeLists() {
  char* first = db() + kCodeLists;
  for (int e = 0; e < ct::kCodeTableEntries; ++e) {
    char* entry = first + e * ct::kCodeTableEntryWidth;
    std::memcpy(entry, "000", ct::kCodeWidth);
    std::memset(entry + ct::kCodeWidth, ' ', ct::kCodeTextWidth);
  }
  std::memcpy(db() + kTableCount, "001", 3);
  CopyFirstList(db());
}

void RoutineRegister::LoadRoutineCodeTable(char type) {
  const int t = TableOf(type);
  if (t < 0) return;
  const char name[] = {'T', 'A', 'B', '0', static_cast<char>('1' + t)};
  ct::LoadCodeTable(d_, s_.table(t), std::string_view(name, 5), db() + kCodeLists,
                    db() + kTableCount);
  s_.return_code = d_.return_code();
  CopyFirstList(db());
}

void RoutineRegister::LocateRoutineCodes(char type) {
  const int t = TableOf(type);
  if (t < 0) return;
  for (int k = 0; k < rt::kCodeCount; ++k) {
    // A code on two lines takes the later line's position.
    ct::LookUpCodeTable(s_.table(t), db() + kImage + rt::kCodes + 3 * k, db() + kPositions + 3 * k,
                        /*last_wins=*/true);
  }
}

}  // namespace qvman04
