// The routine register's rules, over records and plain values: a routine
// row's text, the audit fields, the codes a table-type change resets.
#pragma once

#include "common/audit/audit_log.h"

namespace qvman04 {

inline constexpr char kInsertPrefix[] = "INCLUSÃO ROTINA: CÓDIGO: ";
inline constexpr char kChangePrefix[] = "ALTERAÇÃO ROTINA: CÓDIGO: ";
inline constexpr char kDeletePrefix[] = "EXCLUSÃO ROTINA: CÓDIGO: ";

// After the prefix: the service code (20), " SEQUÊNCIA: ", the sequence (2),
// " DESCRIÇÃO: ", the description cut at 102 (31 characters after the
// insertion and deletion prefixes, 30 after the change's).
void RoutineAuditFields(qv::common::AuditText& text, const char* line113);

// Fills one 82-byte row from a routine line: code, sequence, then the text:
// the service code, a blank, the sequence, a blank, the description's first
// 36 characters.
void FillRoutineRow(char* row82, const char* line113);

// After the table-type step: codes 1 to 6 become "001" when the type differs
// from the stored one (`stored_type`, "0" for a new line).
void ResetCodesOnTypeChange(char* image113, char stored_type);
// After "CONTINUA": a type above "3" sets codes 1 to 6 to "001".
void ResetCodesAboveTables(char* image113);

}  // namespace qvman04
