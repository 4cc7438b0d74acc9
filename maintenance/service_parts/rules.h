// The parts-per-service rules, over records and plain values: the average
// cost shown, the audit fields, the listing's lines.
#pragma once

#include <string>

#include "common/audit/audit_log.h"

namespace qvman33 {

inline constexpr char kInsertPrefix[] = "INCLUSÃO PEÇA/INSUMO AO SERVIÇO: SERVIÇO: ";
inline constexpr char kChangePrefix[] = "ALTERAÇÃO PEÇA/INSUMO AO SERVIÇO: SERVIÇO: ";
inline constexpr char kDeletePrefix[] = "EXCLUSÃO PEÇA/INSUMO AO SERVIÇO: SERVIÇO: ";

// The 11-digit average-cost field: "000" and the first 8 digits of the item's
// 121, the cost cut to 2 decimals (1234,5678 shows 1234,56).
void AverageCostField(char* field11, const char* item);

// After the prefix: the service code (20), " ÍTEM: ", the item code (20),
// " DESCRIÇÃO: ", the description, all cut at 102 characters (so the
// inclusion and removal keep its first character, the alteration none).
void AuditFields(qv::common::AuditText& text, const char* relation50, const char* description50);

// The listing's column heading and an item line (132 characters, blanks
// elsewhere): code 0-19, description 21-70, the quantity edited 72-83.
std::string HeadingLine();
std::string ItemLine(const char* relation50, const char* description50);

}  // namespace qvman33
