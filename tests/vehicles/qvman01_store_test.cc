// QVMAN01's insert, change and delete (actions "B", "C", "D"): the record
// stored, the audit line handed over for each store that took effect, byte
// for byte, and each refused store with its message and no audit line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/records/vehicle_record.h"
#include "tests/vehicles/vehicles_home.h"

namespace qvman01::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace vf = qv::records::vehicle;

// The audit log line for the user JOAO: date, time, user and the 102
// characters handed over.
std::string LogLine(const std::string& text_utf8) {
  std::string text = W(text_utf8);
  text.resize(102, ' ');
  return "20240210 103000 JOAO       " + text;
}

class Qvman01Store : public ::testing::Test {
 protected:
  Qvman01Store() {
    home_.PutAllTables();
    home_.PutVehicles({NewVehicle("ABC1234", "12", "ONIBUS URBANO"),
                       NewVehicle("DEF5678", "34", "VAN ESCOLAR")});
  }
  // Reads the plate for the screen, applies `edits` on its first step and
  // answers it with `code`; then the general screen (after the message, when
  // one is expected) and the end.
  void Store(const std::string& plate, bool on_file, const std::string& edits, char code,
             const std::string& message = "") {
    std::string script = "expect SHOW-GERAL\n  set VEICULO.PLACA " + plate + "\n  action 1\n";
    if (!on_file) script += "expect MENSAGEM\n  message \"Usuário não autorizado\"\n";
    script += "expect MOSTRA-TUDO1\n" + edits + "  action " + std::string(1, code) + "\n";
    if (!message.empty()) script += "expect MENSAGEM\n  message \"" + message + "\"\n";
    script += "expect SHOW-GERAL\n  check ESTADO 1\n  action Z\n";
    home_.Run(script, "JOAO");
    EXPECT_THAT(home_.Failures(), IsEmpty());
  }
  std::string Stored(int n) const { return home_.Vehicles().at(n); }

  VehiclesHome home_;
};

TEST_F(Qvman01Store, InsertWritesTheScreenRecordAndItsAuditLine) {
  Store("xyz-9876", false,
        "  set VEICULO.PREFIXO 77\n  set VEICULO.DESCRICAO \"ÔNIBUS NOVO\"\n"
        "  set VEICULO.CIDADE \"SÃO PAULO\"\n",
        'B');
  ASSERT_EQ(home_.Vehicles().size(), 3u);
  std::string expected = NewVehicle("XYZ9876", "77", "ÔNIBUS NOVO");
  Put(expected, vf::kCity.offset, vf::kCity.width, "SÃO PAULO");
  EXPECT_EQ(Stored(2), expected);
  EXPECT_THAT(home_.AuditLog(),
              ElementsAre(LogLine("INCLUSÃO VEÍCULO: PLACA: XYZ9876   PREFIXO: 77        "
                                  "DESCRIÇÃO: ÔNIBUS NOVO")));
}

// A description of 20 characters ends the text at 85 (insert) or 86 (change).
TEST_F(Qvman01Store, ChangeRewritesTheRecordAndHandsOverTheNewFields) {
  Store("DEF5678", true, "  set VEICULO.DESCRICAO \"VAN ESCOLAR DE LUXO!\"\n", 'C');
  EXPECT_EQ(Stored(1), NewVehicle("DEF5678", "34", "VAN ESCOLAR DE LUXO!"));
  const std::vector<std::string> log = home_.AuditLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], LogLine("ALTERAÇÃO VEÍCULO: PLACA: DEF5678   PREFIXO: 34        "
                            "DESCRIÇÃO: VAN ESCOLAR DE LUXO!"));
  EXPECT_EQ(W("ALTERAÇÃO VEÍCULO: PLACA: DEF5678   PREFIXO: 34        DESCRIÇÃO: VAN ESCOLAR DE LUXO!")
                .size(),
            86u);
}

// The deletion's line names the vehicle as stored, not as the screen shows it.
TEST_F(Qvman01Store, DeleteHandsOverTheStoredFields) {
  Store("ABC1234", true, "  set VEICULO.DESCRICAO \"EDITADO NA TELA\"\n", 'D');
  EXPECT_EQ(home_.Vehicles(), std::vector<std::string>{NewVehicle("DEF5678", "34", "VAN ESCOLAR")});
  EXPECT_THAT(home_.AuditLog(),
              ElementsAre(LogLine("EXCLUSÃO VEÍCULO: PLACA: ABC1234   PREFIXO: 12        "
                                  "DESCRIÇÃO: ONIBUS URBANO")));
}

TEST_F(Qvman01Store, RefusedStoresSayWhyAndHandOverNothing) {
  const std::vector<std::string> before = home_.Vehicles();
  // Insert of a plate on file; insert of a fleet number another vehicle has.
  Store("ABC1234", true, "", 'B', "Registro já existe");
  Store("NEW0001", false, "  set VEICULO.PREFIXO 34\n", 'B', "Registro já existe");
  // Change to a fleet number another vehicle has.
  Store("ABC1234", true, "  set VEICULO.PREFIXO 34\n", 'C', "Registro já existe");
  // Change and delete of a vehicle that is not on file.
  Store("NEW0002", false, "", 'C', "Registro inexistente");
  Store("NEW0003", false, "", 'D', "Registro inexistente");
  EXPECT_EQ(home_.Vehicles(), before);
  EXPECT_FALSE(home_.Exists("C/QV/LOG/QVMANAU.LOG"));
}

// Another workstation holds the vehicle: the change and the delete take no
// effect, say so, and hand over nothing.
TEST_F(Qvman01Store, LockedVehicleIsNeitherChangedNorDeleted) {
  const std::vector<std::string> before = home_.Vehicles();
  {
    LockHolder holder("ABC1234");
    ASSERT_EQ(holder.answer(), "locked");
    Store("ABC1234", true, "  set VEICULO.DESCRICAO \"OUTRA\"\n", 'C', "Registro bloqueado");
    Store("ABC1234", true, "", 'D', "Registro bloqueado");
  }
  EXPECT_EQ(home_.Vehicles(), before);
  EXPECT_FALSE(home_.Exists("C/QV/LOG/QVMANAU.LOG"));
  // Once the other workstation lets go, the change goes through.
  Store("ABC1234", true, "  set VEICULO.DESCRICAO \"OUTRA\"\n", 'C');
  EXPECT_EQ(Stored(0), NewVehicle("ABC1234", "12", "OUTRA"));
  EXPECT_EQ(home_.AuditLog().size(), 1u);
}

// Store codes on the general screen, with or without a plate typed there,
// store nothing and say what to do.
TEST_F(Qvman01Store, StoreCodesOnTheGeneralScreenSayWhatToDo) {
  const std::vector<std::string> before = home_.Vehicles();
  // Each code is taken on the general screen, the first with a plate typed.
  std::string script = "expect SHOW-GERAL\n  set VEICULO.PLACA ABC1234\n  action B\n";
  for (const char* next : {"C", "D", "Z"}) {
    script += "expect MENSAGEM\n"
              "  message \"Informe a placa e abra o veículo antes de incluir, alterar ou excluir\"\n"
              "expect SHOW-GERAL\n  check ESTADO 1\n  action " + std::string(next) + "\n";
  }
  home_.Run(script, "JOAO");
  EXPECT_THAT(home_.Failures(), IsEmpty());
  EXPECT_EQ(home_.Vehicles(), before);
  EXPECT_FALSE(home_.Exists("C/QV/LOG/QVMANAU.LOG"));
}

// The plate edited on the vehicle screen into another vehicle's plate: the
// change and the delete act on neither vehicle, hand over nothing and say so.
TEST_F(Qvman01Store, ChangeAndDeleteUnderAnotherPlateAreRefused) {
  const std::vector<std::string> before = home_.Vehicles();
  for (char code : {'C', 'D'}) {
    Store("ABC1234", true, "  set VEICULO.PLACA DEF5678\n  set VEICULO.DESCRICAO \"POR CIMA\"\n",
          code, "Placa difere do veículo exibido");
  }
  // A plate the file does not hold is no better: nothing is stored under it.
  Store("ABC1234", true, "  set VEICULO.PLACA NOVA0001\n", 'C', "Placa difere do veículo exibido");
  EXPECT_EQ(home_.Vehicles(), before);
  EXPECT_FALSE(home_.Exists("C/QV/LOG/QVMANAU.LOG"));
}

// The plate edited into a free plate, then "Incluir": a new vehicle with the
// screen's data; the vehicle shown stays as it was.
TEST_F(Qvman01Store, InsertUnderAnEditedPlateAddsANewVehicle) {
  const std::string shown = Stored(0);
  Store("ABC1234", true, "  set VEICULO.PLACA NOVA0001\n  set VEICULO.PREFIXO 99\n", 'B');
  ASSERT_EQ(home_.Vehicles().size(), 3u);
  EXPECT_EQ(Stored(0), shown);
  std::string expected = shown;
  Put(expected, vf::kPlate.offset, vf::kPlate.width, "NOVA0001");
  Put(expected, vf::kFleetNumber.offset, vf::kFleetNumber.width, "99");
  EXPECT_EQ(Stored(2), expected);
  EXPECT_THAT(home_.AuditLog(),
              ElementsAre(LogLine("INCLUSÃO VEÍCULO: PLACA: NOVA0001  PREFIXO: 99        "
                                  "DESCRIÇÃO: ONIBUS URBANO")));
}

}  // namespace
}  // namespace qvman01::testing
