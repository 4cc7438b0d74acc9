// QVMAN71 run through the loader: a new and an existing record; "00000"
// with "Sem motorista designado"; an unknown code and back to "INICIO"; "Z"
// after "FINAL" storing nothing and releasing the lock; a record another
// process holds; a form returning another plate; a record written by
// another workstation meanwhile.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/records/employee_record.h"
#include "common/records/vehicle_rate_record.h"
#include "platform/forms/definition_check.h"
#include "platform/loader/loader.h"
#include "tests/operations/financing_fixture.h"
#include "tests/support/handler_front_end.h"

namespace {

namespace rec = qv::records;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace ops::testing;

class Qvman71 : public ::testing::Test {
 protected:
  void SetUp() override {
    home_.Install("QVMAN71.so");
    home_.Install("QVMAN71.qvf");
    home_.Put(rec::EmployeeFileDescriptor(), kEmployeeFile, {Employee("00042", "JOSE DA SILVA")});
  }
  int Run(const std::string& script) {
    if (!script.empty()) home_.UseScript(script);
    std::string vehicle = Pad(kPlate, 542);
    return qv::loader::CallProgram("C:\\QV\\PRG\\QVMAN71.DLL", {{vehicle.data(), 542}});
  }
  void RunClean(const std::string& script) {
    EXPECT_EQ(Run(script), 0);
    EXPECT_THAT(home_.Failures(), IsEmpty()) << home_.Read("transcript.txt");
  }
  std::vector<std::string> Rates() { return home_.Records(rec::VehicleRateDescriptor(), kRateFile); }
  OpsHome home_;
};

TEST(Qvman71Definition, MatchesTheDataBlock) {
  qv::forms::ProgramLayout layout;
  layout.program = "QVMAN71";
  layout.version = 122;
  layout.size = 230;
  layout.message_offset = 2;
  layout.message_width = 100;
  layout.fields = {{"ACAO", 0, 1},           {"NOME", 102, 40},         {"TAXA", 142, 88},
                   {"TAXA.MOTORISTA", 195, 5}, {"TAXA.VALOR3", 220, 10}};
  const std::string definition = (qv::testing::BuildProgramFolder() / "QVMAN71.qvf").string();
  EXPECT_THAT(qv::forms::CheckDefinitionFile(definition, layout), IsEmpty());
}

// Without QVMAN.INI: at once, no screen, no file.
TEST_F(Qvman71, NoDataRootReturnsAtOnce) {
  std::filesystem::remove(home_.Host("C/QV/PRG/QVMAN.INI"));
  home_.Remove("C/QV/DTA/QVMAN20.DTA");
  EXPECT_EQ(Run("expect INICIO\n  action Z\n"), 0);
  EXPECT_THAT(home_.Procedures("QVMAN71"), IsEmpty());
  EXPECT_FALSE(home_.Exists("C/QV/DTA/QVMAN19.DTA"));
  EXPECT_FALSE(home_.Exists("C/QV/DTA/QVMAN20.DTA"));
}

// A new record: "00000" shows "Sem motorista designado" and is stored as
// typed; then the existing record: an unknown code goes back to "INICIO"
// with the code kept, a known one shows its name and is stored.
TEST_F(Qvman71, NewAndExistingRecords) {
  RunClean(
      "expect INICIO\n  check TAXA.PLACA ABC1234\n  check TAXA.MOTORISTA 00000\n"
      "  set TAXA.KMH1 1,50\n  set TAXA.DIA2 20,00\n  set TAXA.VALOR3 7\n  action 0\n"
      "expect MOSTRA\n  check NOME \"Sem motorista designado\"\n"
      "expect FINAL\n  action 0\nexpect TERMINA\n");
  std::string expected = Rate(150, 0, 0, 2000);
  expected.replace(78, 10, "0000000007");
  EXPECT_THAT(Rates(), ElementsAre(expected));
  RunClean(
      "expect INICIO\n  check TAXA.KMH1 1,50\n  set TAXA.MOTORISTA 00099\n  action 0\n"
      "expect MENSAGEM\n  message \"Funcionário não cadastrado\"\n"
      "expect INICIO\n  check TAXA.MOTORISTA 00099\n  set TAXA.MOTORISTA 00042\n  action 0\n"
      "expect MOSTRA\n  check NOME \"JOSE DA SILVA\"\n"
      "expect FINAL\n  action 0\nexpect TERMINA\n");
  expected.replace(53, 5, "00042");
  EXPECT_THAT(Rates(), ElementsAre(expected));
}

// "Z" at "INICIO" and after "FINAL" stores nothing and releases the lock;
// a failed call at "FINAL" likewise.
TEST_F(Qvman71, LeavingStoresNothingAndReleasesTheLock) {
  home_.Put(rec::VehicleRateDescriptor(), kRateFile, {Rate(1, 2, 3, 4)});
  RunClean("expect INICIO\n  set TAXA.KMH1 9,99\n  action 0\nexpect MOSTRA\n"
           "expect FINAL\n  action Z\n");
  RunClean("expect INICIO\n  set TAXA.KMH1 9,99\n  action Z\n");
  Run("expect INICIO\n  set TAXA.KMH1 9,99\n  action 0\nexpect MOSTRA\n"
      "expect FINAL\n  fail 10\n");
  EXPECT_THAT(Rates(), ElementsAre(Rate(1, 2, 3, 4)));
  stock::testing::Holder after(rec::VehicleRateDescriptor(), kRateFile, kPlate);
  EXPECT_TRUE(after.locked());
}

// A record another process holds: "Registro bloqueado", nothing stored.
TEST_F(Qvman71, RecordHeldElsewhere) {
  home_.Put(rec::VehicleRateDescriptor(), kRateFile, {Rate(1, 2, 3, 4)});
  stock::testing::Holder holder(rec::VehicleRateDescriptor(), kRateFile, kPlate);
  ASSERT_TRUE(holder.locked());
  RunClean("expect MENSAGEM\n  message \"Registro bloqueado\"\n");
  EXPECT_THAT(home_.Procedures("QVMAN71"), ElementsAre("-", "MENSAGEM"));
  EXPECT_THAT(Rates(), ElementsAre(Rate(1, 2, 3, 4)));
}

// The form returns another plate: the record is still the vehicle's. A new
// record another workstation wrote meanwhile: "Registro já existe", its
// record stays.
TEST_F(Qvman71, KeyFromTheEntryItemAndARecordWrittenMeanwhile) {
  auto fe = qv::forms::UseHandlers();
  std::vector<std::string> seen;
  fe->Add([](qv::forms::FormCall&) { return 0; });
  fe->Add([&](qv::forms::FormCall& call) {  // INICIO
    std::memcpy(call.data() + 142, "OUTRA999 ", 9);
    std::memcpy(call.data() + 142 + 9, "00000000500", 11);
    call.set_action('0');
    return 0;
  });
  fe->Add([](qv::forms::FormCall&) { return 0; });  // MOSTRA
  fe->Add([&](qv::forms::FormCall& call) {          // FINAL
    call.set_action('0');
    return 0;
  });
  fe->Add([&](qv::forms::FormCall& call) {  // TERMINA
    seen.push_back(call.procedure_name());
    return 0;
  });
  EXPECT_EQ(Run(""), 0);
  EXPECT_THAT(seen, ElementsAre("TERMINA"));
  EXPECT_THAT(Rates(), ElementsAre(Rate(500, 0, 0, 0)));

  home_.Put(rec::VehicleRateDescriptor(), kRateFile, {});
  fe = qv::forms::UseHandlers();
  seen.clear();
  fe->Add([](qv::forms::FormCall&) { return 0; });
  fe->Add([&](qv::forms::FormCall& call) {
    call.set_action('0');
    return 0;
  });
  fe->Add([](qv::forms::FormCall&) { return 0; });
  fe->Add([&](qv::forms::FormCall& call) {
    qv::testing::PutRecords(rec::VehicleRateDescriptor(), kRateFile, {Rate(7, 7, 7, 7)});
    call.set_action('0');
    return 0;
  });
  fe->Add([&](qv::forms::FormCall& call) {
    seen.push_back(call.message());
    return 0;
  });
  EXPECT_EQ(Run(""), 0);
  EXPECT_THAT(seen, ElementsAre("Registro já existe"));
  EXPECT_THAT(Rates(), ElementsAre(Rate(7, 7, 7, 7)));
}

}  // namespace
