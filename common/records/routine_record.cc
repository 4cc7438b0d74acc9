/*
 * Describes the routine file and prepares a new routine line in the caller's buffer.
 */
#include "common/records/routine_record.h"

#include <cstring>

namespace qv::records {

rf::FileDescriptor RoutineFileDescriptor() {
  rf::FileDescriptor d;
  d.select_name = kRoutineSelectName;
  d.organization = rf::Organization::kIndexed;
  d.record_length = kRoutineRecordLength;
  d.keys = {rf::Key({{routine::kService, routine::kKeyWidth}}),
            rf::Key({{routine::kDescription, routine::kDescriptionWidth}}, true)};
  d.has_status_item = true;
  return d;
}

void InitNewRoutineLine(char* rec, const char* service20, const char* sequence2) {
  // The zeros leave the code table, both intervals and the six codes at their empty values;
  // description and text are blanked afterwards.
  std::memset(rec, '0', kRoutineRecordLength);
  std::memset(rec + routine::kDescription, ' ', routine::kDescriptionWidth);
  std::memset(rec + routine::kText, ' ', routine::kTextWidth);
  std::memcpy(rec + routine::kService, service20, routine::kServiceWidth);
  // Sequence follows service directly, so these two copies fill the whole 22-byte prime key; the
  // callers' strings must supply 20 and 2 bytes.
  std::memcpy(rec + routine::kSequence, sequence2, routine::kSequenceWidth);
}

}  // namespace qv::records
