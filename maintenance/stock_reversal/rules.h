// The manual entry reversal's rules, over the item record and plain values:
// its six checks in order, the changes it makes to the item, and its
// stock-log line.
#pragma once

#include <string>
#include <vector>

#include "platform/sys/digits.h"

namespace qvman07 {

struct ReversalCheck {
  std::vector<std::string> messages;  // to show, in order
  bool accepted = false;
};

// In this order, the first failure ending the reversal:
//   1. a garage other than "1" to "6": "Garagem inválida";
//   2. a zero quantity: "Quantidade inválida";
//   3. a garage other than the latest entry's (201): "Garagem entrada
//      inválida", for every user;
//   4. a quantity other than the latest entry's (181, the ten digits as they
//      stand): "Quantidade difere última entrada"; "ADMIN" and "SUPERVISOR"
//      go on after "Lançamento liberado pelo: " and their name;
//   5. more than the total stock (141), 6. more than the garage's stock:
//      "Quantidade insuficiente na garagem". Equal passes.
ReversalCheck CheckReversal(const char* item, char garage, const char* quantity10,
                            const char* user10);

// What the reversal line shows, taken where the changes say.
struct ReversalEdits {
  std::string quantity;      // 12 characters, 4 decimals
  std::string unit_cost;     // 161 before it is put back, 10 characters, 2 decimals
  std::string average_cost;  // 121 before it is put back, the same form
};

// Takes quantity q out of garage g (checked before) and puts back the values
// the entry saved: 460 <- 470, 480 <- 490, 151 <- 141, 141 - q, 181 <- 0,
// 121 <- 131, 161 <- 171, the garage's stock and entered quantity - q (the
// entered quantity held at zero), the newest supplier slot blank. Every other
// field stays.
ReversalEdits ApplyReversal(char* item, const qv::sys::Wide& quantity, char garage);

// The reversal's 272-character line: the frame with ";ESTORNO MANUAL;", ";",
// the quantity, ";", the unit cost, ";", the average, ";;", blanks.
void BuildReversalLine(char* line272, const char* item, char garage, const ReversalEdits& edits);

}  // namespace qvman07
