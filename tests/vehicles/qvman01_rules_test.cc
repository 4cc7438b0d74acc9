// QVMAN01's rules called directly, on tables: no form, no file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "registers/vehicles/batch_rules.h"

namespace qvman01 {
namespace {

TEST(Qvman01PassedOver, NamesThePlatesThatFitTheMessage) {
  const std::string nine(9, ' ');
  std::vector<std::string> many;
  for (int i = 0; i < 20; ++i) many.push_back("PLC" + std::to_string(1000 + i) + "  ");
  const struct {
    std::vector<std::string> plates;
    std::string text;
  } cases[] = {
      {{}, ""},
      {{"ABC1234  "}, "Registro bloqueado: ABC1234"},
      {{"ABC1234  ", "XY12     "}, "Registro bloqueado: ABC1234, XY12"},
      // 20 + 11 plates of 7 and 10 separators of 2 = 117 > 100: 10 whole
      // plates (20 + 70 + 18 = 108 > 100), so 9 (20 + 63 + 16 = 99).
      {many,
       "Registro bloqueado: PLC1000, PLC1001, PLC1002, PLC1003, PLC1004, PLC1005, PLC1006, "
       "PLC1007, PLC1008"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PassedOverText(c.plates, 100), c.text);
    EXPECT_LE(PassedOverText(c.plates, 100).size(), 100u);
  }
}

}  // namespace
}  // namespace qvman01
