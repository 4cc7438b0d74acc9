// The manual stock entry's rules, over the item record and plain values: the
// entry's checks in their order, the entry's value for the run's total, and
// the entry's stock-log line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/stock/stock_update.h"
#include "platform/sys/digits.h"

namespace qvman06 {

// What the checks answer: the messages to show, in order, and whether the
// entry goes on.
struct EntryCheck {
  std::vector<std::string> messages;
  bool accepted = false;
};

// In this order, the first failure ending the entry:
//   * dated before the item's latest entry (YYYYMMDD compared as text):
//     "Entrada com data anterior a última"; "ADMIN" and "SUPERVISOR" go on
//     after "Lançamento liberado pelo: " and their 10-character name;
//   * a garage other than "1" to "6": "Garagem inválida";
//   * a zero unit cost: "Custo inválido";
//   * a zero quantity: "Quantidade inválida".
EntryCheck CheckManualEntry(const char* item, std::string_view date8, char garage,
                            const char* cost10, const char* quantity10, const char* user10);

// Unit cost times quantity (4 decimals each) cut to cents: the product's
// decimals beyond the second are dropped.
qv::sys::Wide EntryValue(const qv::sys::Wide& cost, const qv::sys::Wide& quantity);

// The entry's 272-character line: the frame with ";REPOSIÇÃO MANUAL;", the
// edited quantity, ";;", the edited unit cost, ";", the edited new average,
// ";", the invoice number (8), ";", the supplier name (30), blanks.
void BuildEntryLine(char* line272, const char* item, char garage,
                    const qv::stock::EditedEntry& edited, const char* invoice8,
                    const char* supplier30);

}  // namespace qvman06
