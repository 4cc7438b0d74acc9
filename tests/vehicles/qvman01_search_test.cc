// QVMAN01's search (action "A"): the three passes over plate, fleet number and
// description, the 100-row limit and the bytes of each 49-byte row.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/vehicles/vehicles_home.h"

namespace qvman01::testing {
namespace {

using ::testing::IsEmpty;

class Qvman01Search : public ::testing::Test {
 protected:
  Qvman01Search() {
    home_.PutAllTables();
    home_.PutVehicles({
        NewVehicle("ABC1234", "12", "ONIBUS URBANO"),
        NewVehicle("ABD0001", "ABC9", "VAN"),
        NewVehicle("XYZ0001", "123456", "CAMINHAO"),
        NewVehicle("XYZ0002", "999999999", "CAMINHAO"),
        NewVehicle("KLM0001", "55", "CAMINHAO    BAU X"),
    });
  }
  // One search for `text`, then the checks on the general screen it shows.
  void Search(const std::string& text, const std::string& checks) {
    home_.Run("expect SHOW-GERAL\n  set PESQUISA \"" + text + "\"\n  action A\n" +
              "expect SHOW-GERAL\n" + checks + "  action Z\n");
    EXPECT_THAT(home_.Failures(), IsEmpty()) << "search for " << text;
  }
  static std::string Row(int n, const std::string& text40, const std::string& plate) {
    std::string row = text40;
    row.resize(40, ' ');
    row += plate;
    return "  check LISTA[" + std::to_string(n) + "] raw \"" + row + "\"\n";
  }
  VehiclesHome home_;
};

TEST_F(Qvman01Search, PlatePassComesFirstAndStopsAtTheFirstMismatch) {
  // "ABC" also begins the fleet number ABC9: only the plate match is listed.
  Search("ABC", "  check ESTADO 2\n  check QTDE 001\n" + Row(1, "12 ONIBUS URBANO ABC1234", "ABC1234") +
                    Row(2, "", ""));
}

TEST_F(Qvman01Search, FleetPassWhenNoPlateMatches) {
  // A fleet number of six characters keeps its three trailing blanks.
  Search("12", "  check QTDE 002\n" + Row(1, "12 ONIBUS URBANO ABC1234", "ABC1234") +
                   Row(2, "123456    CAMINHAO XYZ0001", "XYZ0001"));
}

TEST_F(Qvman01Search, DescriptionPassWhenNeitherMatches) {
  // Equal descriptions come in the order they were written; a description
  // ends at its first run of four blanks.
  Search("CAMINHAO", "  check QTDE 003\n" + Row(1, "123456    CAMINHAO XYZ0001", "XYZ0001") +
                         Row(2, "999999999 CAMINHAO XYZ0002", "XYZ0002") +
                         Row(3, "55 CAMINHAO KLM0001", "KLM0001"));
  // Past the ninth character only descriptions can match; inner blanks count.
  Search("CAMINHAO    B", "  check QTDE 001\n" + Row(1, "55 CAMINHAO KLM0001", "KLM0001"));
}

TEST_F(Qvman01Search, NothingFoundLeavesTheListEmpty) {
  // The text is compared as typed: no case folding, and a leading blank
  // matches no plate.
  Search("abc", "  check ESTADO 1\n  check QTDE 000\n" + Row(1, "", ""));
  Search(" ABC", "  check ESTADO 1\n  check QTDE 000\n");
}

TEST_F(Qvman01Search, BlankTextListsTheFirstHundredInPlateOrder) {
  std::vector<std::string> many;
  for (int i = 0; i < 120; ++i) many.push_back(NewVehicle("P" + Digits(i, 4), "F" + Digits(i, 4), "V"));
  home_.PutVehicles(many);
  // The five of the fixture sort first (A.., K.., XYZ after P..): 3 + 97.
  Search("", "  check ESTADO 2\n  check QTDE 100\n" + Row(1, "12 ONIBUS URBANO ABC1234", "ABC1234") +
                 Row(3, "55 CAMINHAO KLM0001", "KLM0001") + Row(100, "F0096 V P0096", "P0096") +
                 "  check LISTA[101] raw \"\"\n");
}

// A chosen row brings its plate back with the code "1": that vehicle is read,
// and the list is emptied.
TEST_F(Qvman01Search, ChosenRowIsReadForTheScreen) {
  home_.Run(
      "expect SHOW-GERAL\n  set PESQUISA XYZ\n  action A\n"
      "expect SHOW-GERAL\n  check QTDE 002\n  select LISTA 2\n"
      "expect MOSTRA-TUDO1\n"
      "  check ESTADO 4\n  check VEICULO.PREFIXO 999999999\n  check QTDE 000\n"
      "  check LISTA[1] raw \"\"\n  action F\n"
      "expect SHOW-GERAL\n  action Z\n");
  EXPECT_THAT(home_.Failures(), IsEmpty());
}

}  // namespace
}  // namespace qvman01::testing
