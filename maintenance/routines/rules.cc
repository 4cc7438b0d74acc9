/*
 * Fixed-width byte work on routine lines and the screen image, without state of its own: audit
 * text for the maintenance routine, list rows, and the two code resets that the routine step runs
 * before and after "CONTINUA".
 */
#include "maintenance/routines/rules.h"

#include <cstring>

#include "common/records/routine_record.h"

namespace qvman04 {

namespace rt = qv::records::routine;

void RoutineAuditFields(qv::common::AuditText& text, const char* line) {
  text.Field(line + rt::kService, rt::kServiceWidth)
      .Literal(" SEQUÊNCIA: ")
      .Field(line + rt::kSequence, rt::kSequenceWidth)
      .Literal(" DESCRIÇÃO: ")
      .Field(line + rt::kDescription, rt::kDescriptionWidth);
}

// The text part fills its 60 bytes exactly: 20 + 1 + 2 + 1 + 36.
void FillRoutineRow(char* row, const char* line) {
  std::memcpy(row, line + rt::kService, 20);
  std::memcpy(row + 20, line + rt::kSequence, 2);
  char* text = row + 22;
  std::memcpy(text, line + rt::kService, 20);
  text[20] = ' ';
  std::memcpy(text + 21, line + rt::kSequence, 2);
  text[23] = ' ';
  std::memcpy(text + 24, line + rt::kDescription, 36);
}

namespace {
void CodesOne(char* image) {
  for (int k = 0; k < rt::kCodeCount; ++k) std::memcpy(image + rt::kCodes + 3 * k, "001", 3);
}
}  // namespace

void ResetCodesOnTypeChange(char* image, char stored_type) {
  if (image[rt::kTableType] != stored_type) CodesOne(image);
}

// Compares characters, so '4' resets the codes while '0' or a blank leaves them.
void ResetCodesAboveTables(char* image) {
  if (image[rt::kTableType] > '3') CodesOne(image);
}

}  // namespace qvman04
