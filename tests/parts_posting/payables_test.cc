// The payables stand-in QVMAN18, called through the loader as its callers
// call it: the four-item layout recorded and taken (item 2 left at zeros),
// refused under its setting (item 2 as passed, nothing recorded); the invoice
// layout recorded with nothing written back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/loader/loader.h"
#include "tests/parts_posting/posting_home.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace qvman08::testing;

int Call(std::string& date, std::string& amount, std::string& document, std::string& party) {
  return qv::loader::CallProgram(
      "C:\\QV\\PRG\\QVMAN18.DLL",
      {{date.data(), static_cast<int>(date.size())},
       {amount.data(), static_cast<int>(amount.size())},
       {document.data(), static_cast<int>(document.size())},
       {party.data(), static_cast<int>(party.size())}});
}

TEST(Qvman18, TakesRefusesAndTellsLayoutsApart) {
  PostingHome home;
  std::string date = "15032024", amount = "00000006500", document = "00004711",
              party = "000000";
  EXPECT_EQ(Call(date, amount, document, party), 0);
  EXPECT_EQ(amount, "00000000000");

  home.Set("QV_QVMAN18_REFUSE", "1");
  amount = "00000001234";
  EXPECT_NE(Call(date, amount, document, party), 0);
  EXPECT_EQ(amount, "00000001234");
  home.Set("QV_QVMAN18_REFUSE", "");

  std::string totals(112, '7'), taxes(176, '8');
  EXPECT_EQ(Call(date, totals, document, taxes), 0);
  EXPECT_EQ(totals, std::string(112, '7'));
  EXPECT_THAT(home.PayableLines(),
              ElementsAre("20240315 103000 15032024 00000006500 00004711 000000",
                          "20240315 103000 15032024 " + std::string(112, '7') + " 00004711 " +
                              std::string(176, '8')));
}

}  // namespace
