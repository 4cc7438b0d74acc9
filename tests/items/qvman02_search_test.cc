// QVMAN02's search (action "1") run from scripts: the four passes in order
// with their labels and row bytes, the EAN rules, the 100-row limit, exact
// comparisons, and a chosen row shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/items/qvman02_home.h"

namespace {

using qv::items::testing::NewItem;
using qv::items::testing::Qvman02Home;
using qv::testing::Digits;

// A register row as a script checks it raw (UTF-8): the code in 20, then the
// label, the code in 20, one blank and the description, cut at 60.
std::string Row(const std::string& label, const std::string& code, const std::string& description) {
  std::string padded = code;
  padded.resize(20, ' ');
  // Cut the text at 60 characters, not bytes: the labels hold accented letters.
  std::string text = label + padded + " " + description;
  std::size_t bytes = 0, chars = 0;
  while (bytes < text.size() && chars < 60) {
    const unsigned char c = text[bytes];
    bytes += c < 0x80 ? 1 : c < 0xE0 ? 2 : 3;
    ++chars;
  }
  return padded + text.substr(0, bytes);
}

std::string Search(const std::string& text) {
  return "expect SHOW-GERAL\n  set PESQUISA \"" + text + "\"\n  action 1\n";
}

class Qvman02Search : public ::testing::Test {
 protected:
  void SetUp() override {
    home_.PutItems({
        NewItem("7891234567895", "OLEO DIESEL S10 GRANEL PARA FROTA", "", "7891234567895"),
        NewItem("ABC-001", "ABRACADEIRA ABC 1/2 POLEGADA", "ABC"),
        NewItem("ABC-002", "ABC CORREIA DENTADA", "XYZ"),
        NewItem("abc-003", "abc minúsculo", "ABC"),
        NewItem("FILTRO", "FILTRO DE AR", "ABCDEFGHIJ", "0000000000017"),
        NewItem("LIXA", "LIXA 120", "", "7891234567895"),
    });
  }
  void RunAndExpectClean(const std::string& script) {
    // The script ends with a step that takes no action: it leaves there.
    EXPECT_EQ(home_.Run(script + "  action Z\n"), 0);
    EXPECT_EQ(home_.Failures(), std::vector<std::string>{});
  }
  Qvman02Home home_;
};

// Every pass runs after the one before, so one item can have several rows;
// a chosen row shows its item.
TEST_F(Qvman02Search, FourPassesInOrderWithTheirLabels) {
  RunAndExpectClean(
      "expect SHOW-GERAL\n  check ESTADO 1\n  check QTDE_LISTA 000\n"
      "  set PESQUISA ABC\n  action 1\n"
      "expect SHOW-GERAL\n  check ESTADO 2\n  check QTDE_LISTA 006\n"
      "  check LISTA[1] raw \"ABC-001             CÓDIGO ÍTEM: ABC-001              "
      "ABRACADEIRA ABC 1/2 POLEGA\"\n"
      "  check LISTA[2] raw \"" + Row("CÓDIGO ÍTEM: ", "ABC-002", "ABC CORREIA DENTADA") + "\"\n"
      "  check LISTA[3] raw \"" + Row("DESCRIÇÃO: ", "ABC-002", "ABC CORREIA DENTADA") + "\"\n"
      "  check LISTA[4] raw \"" + Row("SIMILAR: ", "ABC-001", "ABRACADEIRA ABC 1/2 POLEGADA") + "\"\n"
      "  check LISTA[5] raw \"" + Row("SIMILAR: ", "abc-003", "abc minúsculo") + "\"\n"
      "  check LISTA[6] raw \"" + Row("SIMILAR: ", "FILTRO", "FILTRO DE AR") + "\"\n"
      "  check LISTA[7] raw \"\"\n"
      "  select LISTA 3\n"
      "expect SHOW-GERAL\n  check ESTADO 4\n  check ITEM.CODIGO ABC-002\n"
      "  check ITEM.DESCRICAO \"ABC CORREIA DENTADA\"\n  check QTDE_LISTA 000\n  action D\n"
      "expect SHOW-GERAL\n  check ESTADO 1\n");
}

// Comparisons are exact; a blank text searches nothing; the similar code
// holds 10 characters, so a longer text never finds one.
TEST_F(Qvman02Search, ExactComparisonsAndEmptyResults) {
  RunAndExpectClean(
      Search("abc") +
      "expect SHOW-GERAL\n  check ESTADO 2\n  check QTDE_LISTA 002\n"
      "  check LISTA[1] raw \"" + Row("CÓDIGO ÍTEM: ", "abc-003", "abc minúsculo") + "\"\n"
      "  check LISTA[2] raw \"" + Row("DESCRIÇÃO: ", "abc-003", "abc minúsculo") + "\"\n" +
      Search("oleo") + "expect SHOW-GERAL\n  check ESTADO 1\n  check QTDE_LISTA 000\n" +
      Search("") + "expect SHOW-GERAL\n  check ESTADO 1\n  check QTDE_LISTA 000\n" +
      Search(" ABC") + "expect SHOW-GERAL\n  check ESTADO 1\n" +
      Search("ABCDEFGHIJ") +
      "expect SHOW-GERAL\n  check QTDE_LISTA 001\n"
      "  check LISTA[1] raw \"" + Row("SIMILAR: ", "FILTRO", "FILTRO DE AR") + "\"\n" +
      Search("ABCDEFGHIJK") + "expect SHOW-GERAL\n  check ESTADO 1\n  check QTDE_LISTA 000\n");
}

// The EAN pass runs only for 13 digits that do not begin with 0 (characters
// after the 13th do not count), and comes first.
TEST_F(Qvman02Search, EanRules) {
  const std::string ean_rows =
      "  check LISTA[1] raw \"" +
      Row("CÓDIGO EAN: ", "7891234567895", "OLEO DIESEL S10 GRANEL PARA FROTA") + "\"\n"
      "  check LISTA[2] raw \"" + Row("CÓDIGO EAN: ", "LIXA", "LIXA 120") + "\"\n";
  RunAndExpectClean(
      Search("7891234567895") + "expect SHOW-GERAL\n  check QTDE_LISTA 003\n" + ean_rows +
      "  check LISTA[3] raw \"" +
      Row("CÓDIGO ÍTEM: ", "7891234567895", "OLEO DIESEL S10 GRANEL PARA FROTA") + "\"\n" +
      Search("7891234567895X") + "expect SHOW-GERAL\n  check QTDE_LISTA 002\n" + ean_rows +
      // 12 digits: no EAN pass, but the code pass finds the prefix.
      Search("789123456789") +
      "expect SHOW-GERAL\n  check QTDE_LISTA 001\n"
      "  check LISTA[1] raw \"" +
      Row("CÓDIGO ÍTEM: ", "7891234567895", "OLEO DIESEL S10 GRANEL PARA FROTA") + "\"\n" +
      // 13 digits beginning with 0: the EAN 0000000000017 is never searched.
      Search("0000000000017") + "expect SHOW-GERAL\n  check ESTADO 1\n" +
      // Non-digits are skipped when the candidate is built: 1-2-3 is 0...0123.
      Search("78912-34567895") + "expect SHOW-GERAL\n  check ESTADO 1\n");
}

// The 101st match ends the whole search: 100 rows, the count "100", and the
// description pass (which would match too) never runs.
TEST_F(Qvman02Search, HundredRowLimit) {
  std::vector<std::string> items;
  for (int n = 1; n <= 150; ++n) {
    items.push_back(NewItem("P" + Digits(n, 4), "PECA " + Digits(n, 4)));
  }
  home_.PutItems(items);
  RunAndExpectClean(
      Search("P") + "expect SHOW-GERAL\n  check ESTADO 2\n  check QTDE_LISTA 100\n" +
      "  check LISTA[1] raw \"" + Row("CÓDIGO ÍTEM: ", "P0001", "PECA 0001") + "\"\n" +
      "  check LISTA[100] raw \"" + Row("CÓDIGO ÍTEM: ", "P0100", "PECA 0100") + "\"\n");
}

}  // namespace
