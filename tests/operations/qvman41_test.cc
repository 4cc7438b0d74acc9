// QVMAN41 run through the loader: no data root; the pick list (100 rows,
// 101 matches, the lower bound, code order); the read step with the open
// operations and the slot's start date; include, change and delete with
// their checks and the shares; a record another process holds; the listing
// byte for byte; "L" handing its three items to the posting.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/records/operation_account_record.h"
#include "common/records/vehicle_operation_record.h"
#include "finance/operations/operation_rules.h"
#include "platform/forms/definition_check.h"
#include "tests/operations/ops_home.h"
#include "tests/support/handler_front_end.h"

namespace {

namespace rec = qv::records;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace ops::testing;

constexpr char kLeave[] = "expect INICIA\n  action Z\n";
const std::string kOther = Operation("ZZZ9999", "000001", "20240101", "00000000", "080");

// The read step of `code` with `start` typed at "LEITURA".
std::string Read(const std::string& code, const std::string& start) {
  return "expect INICIA\n  set CONTA.CODIGO " + code + "\n  action 1\n"
         "expect MOSTRA\n"
         "expect LEITURA\n  set INICIO " + start + "\n  action 0\n";
}

// A read that finds nothing, the edit step and "I".
std::string Include(const std::string& code, const std::string& start, const std::string& end,
                    const std::string& hours) {
  return Read(code, start) + "expect INCLUI\n  set FIM " + end + "\n  set HORAS " + hours +
         "\n  action 0\nexpect DECIDE\n  action I\n";
}

std::string Said(const std::string& text) { return "expect MENSAGEM\n  message \"" + text + "\"\n"; }

class Qvman41 : public ::testing::Test {
 protected:
  void SetUp() override { home_.PutAccounts(); }
  void RunClean(const std::string& script) {
    EXPECT_EQ(home_.Run41(script), 0);
    EXPECT_THAT(home_.Failures(), IsEmpty()) << home_.Read("transcript.txt");
  }
  void PutOperations(const std::vector<std::string>& records) {
    home_.Put(rec::VehicleOperationDescriptor(), kOperationFile, records);
  }
  OpsHome home_;
};

TEST(Qvman41Definition, MatchesTheDataBlock) {
  qv::forms::ProgramLayout layout;
  layout.program = "QVMAN41";
  layout.version = 33;
  layout.size = 4022;
  layout.message_offset = 2;
  layout.message_width = 100;
  layout.fields = {{"ACAO", 0, 1},           {"ESCOLHIDA", 102, 6},   {"CONTA", 108, 62},
                   {"CONTA.CODIGO", 108, 6}, {"LISTA[1]", 170, 36},   {"PESQUISA", 3770, 30},
                   {"QTDE_LISTA", 3800, 3},  {"INICIO", 3803, 8},     {"FIM", 3811, 8},
                   {"HORAS", 3819, 3},       {"NOTA", 3822, 20},      {"ABERTA1", 3842, 60},
                   {"ABERTA3", 3962, 60}};
  const std::string definition = (qv::testing::BuildProgramFolder() / "QVMAN41.qvf").string();
  EXPECT_THAT(qv::forms::CheckDefinitionFile(definition, layout), IsEmpty());
}

// Without QVMAN.INI the register returns at once: no screen, no file.
TEST_F(Qvman41, NoDataRootReturnsAtOnce) {
  std::filesystem::remove(home_.Host("C/QV/PRG/QVMAN.INI"));
  EXPECT_EQ(home_.Run41(kLeave), 0);
  EXPECT_THAT(home_.Procedures("QVMAN41"), IsEmpty());
  EXPECT_FALSE(home_.Exists("C/QV/DTA/QVMAN10.DTA"));
}

// 100 matches fill the list in code order from the lower bound; the picked
// code lands in the operation code. 101 matches, or none, show no list.
TEST_F(Qvman41, PickListOfAccounts) {
  std::vector<std::string> accounts;
  for (int i = 101; i >= 1; --i) {
    const std::string n = std::to_string(1000 + i).substr(1);
    accounts.push_back(Account("000" + n, "CONTA " + n));
  }
  home_.Put(rec::OperationAccountDescriptor(), kAccountFile, accounts);
  RunClean(
      "expect INICIA\n  action 1\n"
      "expect CONSULTA\n  set PESQUISA \"CONTA 002\"\n  action 0\n"
      "expect LE-NOME\n  check QTDE_LISTA 100\n"
      "  check LISTA[1] raw \"000002CONTA 002\"\n  check LISTA[100] raw \"000101CONTA 101\"\n"
      "  select LISTA 99\n"
      "expect INICIA\n  check CONTA.CODIGO 000100\n  set CONTA.CODIGO 000000\n  action 0\n"
      "expect CONSULTA\n  set PESQUISA \"CONTA 001\"\n  action 0\n"
      "expect INICIA\n  set CONTA.CODIGO 000000\n  action 0\n"
      "expect CONSULTA\n  set PESQUISA \"ZZZ\"\n  action 0\n" +
      std::string(kLeave));
}

// The read step: the open operations (an ended one left out), the start
// date of the operation's slot, the record's fields on the edit step.
TEST_F(Qvman41, ReadStepShowsTheOpenOperations) {
  PutOperations({Operation(kPlate, "000001", "20240101", "00000000", "080"),
                 Operation(kPlate, "000002", "20240201", "20240310", "050"),
                 Operation(kPlate, "000002", "20240311", "00000000", "100", "0000", "TURNO B"),
                 kOther});
  RunClean(
      "expect INICIA\n  set CONTA.CODIGO 000002\n  action 1\n"
      "expect MOSTRA\n  check ABERTA1 raw \"000001  01/01/2024  FRETE NORTE\"\n"
      "  check ABERTA2 raw \"000002  11/03/2024  FRETE SUL\"\n  check ABERTA3 raw \"\"\n"
      "expect LEITURA\n  check INICIO 11032024\n  check CONTA.DESCRICAO \"FRETE SUL\"\n"
      "  action 0\n"
      "expect ALTERA\n  check FIM 00000000\n  check HORAS 10,0\n  check NOTA \"TURNO B\"\n"
      "  action C\n"
      "expect INICIA\n  set CONTA.CODIGO 000009\n  action 1\n" +
      Said("Operação não cadastrada") + kLeave);
}

struct IncludeCase {
  const char* name;
  std::vector<std::string> before;  // the vehicle's records
  std::string code, start, end, hours;
  const char* message;  // nullptr: written
};

// The include's checks through the program, the limits before the dates,
// and the shares after a write.
TEST_F(Qvman41, IncludeChecks) {
  const std::string o1 = Operation(kPlate, "000001", "20240101", "00000000", "080", "0500");
  const std::string o2 = Operation(kPlate, "000002", "20240101", "00000000", "080", "0500");
  const std::string o3 = Operation(kPlate, "000003", "20240101", "00000000", "080", "0333");
  const std::vector<IncludeCase> cases = {
      {"a third", {o1, o2}, "000003", "15032024", "00000000", "8,0", nullptr},
      {"a fourth", {o1, o2, o3}, "000004", "15032024", "00000000", "1,0",
       "Número operações excede limite"},
      {"24,1", {o1, o2}, "000003", "15032024", "00000000", "8,1", "Número horas excede limite"},
      {"limits before dates", {o1, o2, o3}, "000004", "15032024", "14032024", "1,0",
       "Número operações excede limite"},
      {"end a day before", {o1}, "000002", "15032024", "14032024", "1,0", "Datas inválidas"},
      {"end equal to start", {o1}, "000002", "15032024", "15032024", "8,0", nullptr},
  };
  for (const IncludeCase& c : cases) {
    std::vector<std::string> before = c.before;
    before.push_back(kOther);
    PutOperations(before);
    RunClean(Include(c.code, c.start, c.end, c.hours) + (c.message ? Said(c.message) : "") +
             kLeave);
    if (c.message != nullptr) {
      EXPECT_EQ(home_.Operations(), before) << c.name;
      continue;
    }
    const std::vector<std::string> after = home_.Operations();
    ASSERT_EQ(after.size(), before.size() + 1) << c.name;
    const std::string share = c.before.size() == 2 ? "0333" : "0500";
    for (const std::string& r : after) {
      if (r.compare(0, 9, kPlate) == 0) EXPECT_EQ(r.substr(34, 4), share) << c.name;
    }
  }
  // The written record, byte for byte.
  EXPECT_EQ(home_.Operations()[1],
            Operation(kPlate, "000002", "20240315", "20240315", "080", "0500"));
}

// A change is held to 24,0 hours over the other operations; the shares
// follow it; a delete recomputes the rest; "A" and "E" without a record read
// under lock are refused.
TEST_F(Qvman41, ChangeDeleteAndTheShares) {
  PutOperations({Operation(kPlate, "000001", "20240101", "00000000", "080", "0333"),
                 Operation(kPlate, "000002", "20240101", "00000000", "080", "0333"),
                 Operation(kPlate, "000003", "20240101", "00000000", "080", "0333"), kOther});
  RunClean(Read("000001", "01012024") +
           "expect ALTERA\n  set HORAS 8,1\n  action 0\nexpect DECIDE\n  action A\n" +
           Said("Número horas excede limite") + Read("000001", "01012024") +
           "expect ALTERA\n  set HORAS 4,0\n  set NOTA NOVA\n  action 0\n"
           "expect DECIDE\n  action A\n" +
           Read("000002", "01012024") + "expect ALTERA\n  action 0\nexpect DECIDE\n  action E\n" +
           Read("000004", "01012024") + "expect INCLUI\n  action 0\nexpect DECIDE\n  action A\n" +
           Said("Registro inexistente") +
           "expect INICIA\n  action 0\nexpect ALTERA\n  action 0\nexpect DECIDE\n  action E\n" +
           Said("Registro inexistente") + kLeave);
  EXPECT_THAT(home_.Operations(),
              ElementsAre(Operation(kPlate, "000001", "20240101", "00000000", "040", "0333", "NOVA"),
                          Operation(kPlate, "000003", "20240101", "00000000", "080", "0666"),
                          kOther));
}

// A record another process holds: the read step says so and goes back to
// the start.
TEST_F(Qvman41, RecordHeldElsewhere) {
  const std::string o1 = Operation(kPlate, "000001", "20240101", "00000000", "080", "1000");
  PutOperations({o1, kOther});
  stock::testing::Holder holder(rec::VehicleOperationDescriptor(), kOperationFile,
                                o1.substr(0, 23));
  ASSERT_TRUE(holder.locked());
  RunClean(Read("000001", "01012024") + Said("Registro bloqueado") + kLeave);
  EXPECT_THAT(home_.Operations(), ElementsAre(o1, kOther));
}

// A store and the share recomputation it causes are one run: when the last
// share to rewrite belongs to a record another workstation holds, the store
// is refused with "Registro bloqueado" and the file keeps every record as it
// was, the stored one included.
TEST_F(Qvman41, StoreWhoseShareRewriteIsRefusedLeavesTheFileAsItWas) {
  const std::string held = Operation(kPlate, "000001", "20240101", "00000000", "080", "0500");
  const std::string o2 = Operation(kPlate, "000002", "20240101", "00000000", "080", "0500");
  struct Case {
    const char* name;
    std::vector<std::string> before;
    std::string script;
  };
  const std::vector<Case> cases = {
      {"include", {Operation(kPlate, "000001", "20240101", "00000000", "080", "1000"), kOther},
       Include("000002", "15032024", "00000000", "8,0")},
      {"change", {held, o2, kOther},
       Read("000002", "01012024") +
           "expect ALTERA\n  set HORAS 4,0\n  action 0\nexpect DECIDE\n  action A\n"},
      {"delete", {held, o2, kOther},
       Read("000002", "01012024") + "expect ALTERA\n  action 0\nexpect DECIDE\n  action E\n"},
  };
  for (const Case& c : cases) {
    PutOperations(c.before);
    stock::testing::Holder holder(rec::VehicleOperationDescriptor(), kOperationFile,
                                  c.before[0].substr(0, 23));
    ASSERT_TRUE(holder.locked()) << c.name;
    RunClean(c.script + Said("Registro bloqueado") + kLeave);
    EXPECT_EQ(home_.Operations(), c.before) << c.name;
  }
}

// Another workstation writes a record under the key of an include between
// its checks and its write: "Registro já existe", its record stays, and the
// shares are not recomputed.
TEST_F(Qvman41, IncludeMeetingARecordWrittenMeanwhile) {
  const std::string theirs = Operation(kPlate, "000002", "20240315", "20200101", "050", "0777");
  PutOperations({kOther});
  auto fe = qv::forms::UseHandlers();
  std::vector<std::string> seen;
  auto answer = [&](char code, std::function<void(qv::forms::FormCall&)> more = {}) {
    fe->Add([&seen, code, more](qv::forms::FormCall& call) {
      seen.push_back(call.procedure_name() == "MENSAGEM" ? call.message() : call.procedure_name());
      if (more) more(call);
      if (code != 0) call.set_action(code);
      return 0;
    });
  };
  fe->Add([](qv::forms::FormCall&) { return 0; });
  answer('1', [](qv::forms::FormCall& call) { std::memcpy(call.data() + 108, "000002", 6); });
  answer(0);  // MOSTRA
  answer('0', [](qv::forms::FormCall& call) { std::memcpy(call.data() + 3803, "15032024", 8); });
  answer('0', [](qv::forms::FormCall& call) { std::memcpy(call.data() + 3819, "080", 3); });
  answer('I', [&](qv::forms::FormCall&) {
    qv::rf::RecordFile other(rec::VehicleOperationDescriptor());
    other.set_path(kOperationFile);
    other.Open(qv::rf::OpenMode::kUpdate);
    other.SetRecord(theirs);
    other.Write();
    other.Close();
  });
  answer(0);  // the message
  answer('Z');
  EXPECT_EQ(home_.Run41(""), 0);
  EXPECT_THAT(seen, ElementsAre("INICIA", "MOSTRA", "LEITURA", "INCLUI", "DECIDE",
                                "Registro já existe", "INICIA"));
  EXPECT_THAT(home_.Operations(), ElementsAre(theirs, kOther));
}

std::string Head(int page) {
  std::string number = std::to_string(page);
  number.insert(0, 4 - number.size(), ' ');
  std::string heading = qvman41::ListingHeading();
  heading.erase(heading.find_last_not_of(' ') + 1);
  return "Pagina: " + number +
         " - Data: 15/03/2024 - Powered by Quorvane Engenharia de Software\r\n" +
         std::string(132, '-') + "\r\n" + heading + "\r\n\n";
}

// The listing, byte for byte: every vehicle's records in operation-code
// order, 56 a page, then a page with its header alone.
TEST_F(Qvman41, ListingByteForByte) {
  RunClean("expect INICIA\n  action P\n" + std::string(kLeave));
  std::vector<std::string> records;
  for (int i = 0; i < 56; ++i) {
    records.push_back(Operation("V" + std::to_string(100 + i), i % 2 ? "000123" : "000002",
                                "20240101", i == 0 ? "00000000" : "20241231", "075"));
  }
  PutOperations(records);
  RunClean("expect INICIA\n  action P\n" + std::string(kLeave));
  const std::vector<std::string> spools = home_.PrintedSpools();
  ASSERT_EQ(spools.size(), 2u);
  EXPECT_EQ(spools[0], Head(1));
  std::string expected = Head(1);
  expected += "     2  FRETE SUL                        V100      01/01/2024  00/00/0000   7,5\r\n";
  for (int i = 2; i < 56; i += 2) {
    expected += qvman41::ListingDetail(records[i].data(), Pad("FRETE SUL", 30))
                    .substr(0, 79) + "\r\n";
  }
  for (int i = 1; i < 56; i += 2) {
    expected += qvman41::ListingDetail(records[i].data(), Pad("", 30)).substr(0, 79) + "\r\n";
  }
  expected += "\r\f" + Head(2);
  EXPECT_EQ(spools[1], expected);
}

// "L" on the edit step hands the vehicle item as received, the account
// image and the start date to QVMAN81, then shows the edit step again.
TEST_F(Qvman41, PostHandsItsThreeItems) {
  PutOperations({Operation(kPlate, "000002", "20240311", "00000000", "100"), kOther});
  RunClean(Read("000002", "11032024") + "expect ALTERA\n  action L\nexpect ALTERA\n  action C\n" +
           kLeave);
  EXPECT_EQ(home_.Read("C/QV/TMP/QVMAN81-CALLS.TXT"), "542 ABC1234  \n62 000002\n8 11032024\n");
}

}  // namespace
