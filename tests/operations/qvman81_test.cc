// QVMAN81 run through the loader: the proposal; "X", "E", "I" and the
// posting on stored and new records; the movement and the month record byte
// for byte; a forced "Z" after "FINAL"; an unknown account; a financing
// record another process holds; a month record held past the wait; two
// processes posting to one account; a new record written by another
// workstation meanwhile; a total that would not fit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/records/account_movement_record.h"
#include "common/records/operation_account_record.h"
#include "common/records/vehicle_financing_record.h"
#include "common/records/vehicle_monthly_totals_record.h"
#include "common/records/vehicle_rate_record.h"
#include "platform/forms/definition_check.h"
#include "platform/forms/forms.h"
#include "tests/operations/financing_fixture.h"
#include "tests/support/handler_front_end.h"

namespace {

namespace rec = qv::records;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using namespace ops::testing;
using qv::testing::Digits;

constexpr char kSuccess[] = "expect MENSAGEM\n  message \"Lançamento executado com sucesso\"\n"
                            "expect TERMINA\n";

std::string Said(const std::string& text) { return "expect MENSAGEM\n  message \"" + text + "\"\n"; }

class Qvman81 : public ::testing::Test {
 protected:
  void SetUp() override {
    home_.PutAccounts();
    home_.InstallPosting();
  }
  void RunClean(const std::string& script, const std::string& code = "000002") {
    EXPECT_EQ(home_.Run81(script, code), 0);
    EXPECT_THAT(home_.Failures(), IsEmpty()) << home_.Read("transcript.txt");
  }
  void PutFinancing(const std::vector<std::string>& records) {
    home_.Put(rec::VehicleFinancingDescriptor(), kFinancingFile, records);
  }
  std::vector<std::string> Financings() {
    return home_.Records(rec::VehicleFinancingDescriptor(), kFinancingFile);
  }
  std::vector<std::string> Movements() {
    return home_.Records(rec::AccountMovementDescriptor(), kMovementFile);
  }
  std::vector<std::string> Months() {
    return home_.Records(rec::MonthlyTotalsDescriptor(), kTotalsFile);
  }
  OpsHome home_;
};

TEST(Qvman81Definition, MatchesTheDataBlock) {
  qv::forms::ProgramLayout layout;
  layout.program = "QVMAN81";
  layout.version = 120;
  layout.size = 200;
  layout.message_offset = 2;
  layout.message_width = 100;
  layout.fields = {{"ACAO", 0, 1},           {"FINAN", 102, 98},
                   {"FINAN.VEICULO", 102, 9}, {"FINAN.INICIO", 144, 8},
                   {"FINAN.TOTAL_VALOR", 189, 11}};
  const std::string definition = (qv::testing::BuildProgramFolder() / "QVMAN81.qvf").string();
  EXPECT_THAT(qv::forms::CheckDefinitionFile(definition, layout), IsEmpty());
}

// Without QVMAN.INI: at once, no screen, no file.
TEST_F(Qvman81, NoDataRootReturnsAtOnce) {
  std::filesystem::remove(home_.Host("C/QV/PRG/QVMAN.INI"));
  EXPECT_EQ(home_.Run81("expect INICIO\n  action Z\n"), 0);
  EXPECT_THAT(home_.Procedures("QVMAN81"), IsEmpty());
  EXPECT_FALSE(home_.Exists("C/QV/DTA/QVMAN17.DTA"));
  EXPECT_FALSE(home_.Exists("C/QV/DTA/QVMAN19.DTA"));
}

// The proposal with a rate record (the amounts summed) and without one;
// leaving stores nothing.
TEST_F(Qvman81, ProposalWithAndWithoutRates) {
  home_.Put(rec::VehicleRateDescriptor(), kRateFile, {Rate(100, 2000, 5, 300)});
  RunClean(
      "expect INICIO\n  check FINAN.VEICULO ABC1234\n  check FINAN.VALOR_KMH 1,05\n"
      "  check FINAN.VALOR_DIA 23,00\n  check FINAN.INICIO 01032024\n  check FINAN.FIM 00000000\n"
      "  action Z\n");
  home_.Put(rec::VehicleRateDescriptor(), kRateFile, {});
  RunClean("expect INICIO\n  check FINAN.VALOR_KMH 0\n  check FINAN.VALOR_DIA 0\n  action Z\n");
  EXPECT_THAT(Financings(), IsEmpty());
  EXPECT_THAT(Movements(), IsEmpty());
}

// "I" writes a new record, which the next pass shows as stored with today
// as its end date; "X" drops the changes; "E" deletes, and the next pass
// proposes again.
TEST_F(Qvman81, SaveDiscardAndDelete) {
  RunClean(
      "expect INICIO\n  set FINAN.VALOR_FIXO 10,00\n  action 0\nexpect FINAL\n  action I\n"
      "expect INICIO\n  check FINAN.VALOR_FIXO 10,00\n  check FINAN.FIM 15032024\n"
      "  set FINAN.VALOR_FIXO 99,00\n  action 0\nexpect FINAL\n  action X\n"
      "expect INICIO\n  check FINAN.VALOR_FIXO 10,00\n  action Z\n");
  Period saved;
  saved.fixed = 1000;
  saved.start = "01032024";
  EXPECT_THAT(Financings(), ElementsAre(Financing(saved)));
  RunClean(
      "expect INICIO\n  action 0\nexpect FINAL\n  action E\n"
      "expect INICIO\n  check FINAN.VALOR_FIXO 0\n  check FINAN.FIM 00000000\n  action Z\n");
  EXPECT_THAT(Financings(), IsEmpty());
}

// A stored record posted: the credit line, the new month record, the record
// rolled forward; the next posting of the day takes the next number.
TEST_F(Qvman81, PostingAStoredRecord) {
  PutFinancing({Financing(Stored())});
  RunClean("expect INICIO\n  action 0\nexpect FINAL\n  action P\n" + std::string(kSuccess));
  EXPECT_THAT(Movements(), ElementsAre(Movement("0001", 3550)));
  EXPECT_THAT(Months(), ElementsAre(Month(3550)));
  EXPECT_THAT(Financings(), ElementsAre(Financing(RolledForward())));
  // The next pass shows today as the end date: 4 days at 2,50 more; a final
  // reading below the rolled initial one is refused until it is typed.
  RunClean("expect INICIO\n  check FINAN.FIM 15032024\n  action 0\nexpect FINAL\n  action P\n" +
           Said("Km|H inválidos") +
           "expect INICIO\n  set FINAN.KMH_FINAL 15,0\n  action 0\nexpect FINAL\n  action P\n" +
           std::string(kSuccess));
  EXPECT_THAT(Movements(), ElementsAre(Movement("0001", 3550), Movement("0002", 1000)));
  EXPECT_THAT(Months(), ElementsAre(Month(4550)));
}

// A new record posted: written, locked, posted, stored rolled forward. A
// new record without an end date and with a rate per day is refused and
// shown again as proposed.
TEST_F(Qvman81, PostingANewRecord) {
  home_.Put(rec::VehicleRateDescriptor(), kRateFile, {Rate(0, 250, 0, 0)});
  RunClean("expect INICIO\n  action 0\nexpect FINAL\n  action P\n" + Said("Datas inválidas") +
           "expect INICIO\n  set FINAN.FIM 05032024\n  set FINAN.VALOR_FIXO 1,00\n  action 0\n"
           "expect FINAL\n  action P\n" + kSuccess);
  Period after;
  after.per_day = 250;
  after.start = "05032024";
  after.total_days = 4;
  after.total_amount = 1100;
  EXPECT_THAT(Financings(), ElementsAre(Financing(after)));
  EXPECT_THAT(Movements(), ElementsAre(Movement("0001", 1100)));
}

// The checks refuse before anything is written, in their order.
TEST_F(Qvman81, RefusalsWriteNothing) {
  Period none = Stored();
  none.fixed = none.per_kmh = none.per_day = 0;
  Period kmh = Stored();
  kmh.final_kmh = 50;
  Period total = Stored();
  total.total_amount = 99999999999LL;
  for (const auto& [period, text] : {std::pair{none, "Valores inválidos"},
                                     std::pair{kmh, "Km|H inválidos"},
                                     std::pair{total, "Valores inválidos"}}) {
    PutFinancing({Financing(period)});
    RunClean("expect INICIO\n  action 0\nexpect FINAL\n  action P\n" + Said(text) +
             "expect INICIO\n  action Z\n");
    EXPECT_THAT(Financings(), ElementsAre(Financing(period))) << text;
    EXPECT_THAT(Movements(), IsEmpty()) << text;
    EXPECT_FALSE(home_.Exists("C/QV/DTA/QVMAN23.DTA")) << text;
  }
  // A month accumulator that would not fit refuses too.
  PutFinancing({Financing(Stored())});
  std::string month = Month(0);
  month.replace(17 + 67 * 2 + 56, 11, "99999999999");
  home_.Put(rec::MonthlyTotalsDescriptor(), kTotalsFile, {month});
  RunClean("expect INICIO\n  action 0\nexpect FINAL\n  action P\n" + Said("Valores inválidos") +
           "expect INICIO\n  action Z\n");
  EXPECT_THAT(Movements(), IsEmpty());
  EXPECT_THAT(Months(), ElementsAre(month));
}

// A failed call at "FINAL" never posts, and the lock is released; an
// unknown account ends at once and creates no movement file.
TEST_F(Qvman81, ForcedLeaveAndUnknownAccount) {
  PutFinancing({Financing(Stored())});
  EXPECT_EQ(home_.Run81("expect INICIO\n  action 0\nexpect FINAL\n  fail 10\n"), 10);
  EXPECT_THAT(Financings(), ElementsAre(Financing(Stored())));
  EXPECT_THAT(Movements(), IsEmpty());
  stock::testing::Holder after(rec::VehicleFinancingDescriptor(), kFinancingFile, kPlate);
  EXPECT_TRUE(after.locked());

  RunClean(Said("Operação não localizada") + "expect TERMINA\n", "000009");
  EXPECT_FALSE(home_.Exists("C/QV/DTA/MN000009.DTA"));
  RunClean(Said("Operação não localizada") + "expect TERMINA\n", "00A002");
}

// A financing record another process holds: "Registro bloqueado", the end,
// nothing written. A month record held past the wait: the posting stands
// and says the totals were not updated.
TEST_F(Qvman81, RecordsHeldElsewhere) {
  PutFinancing({Financing(Stored())});
  {
    stock::testing::Holder holder(rec::VehicleFinancingDescriptor(), kFinancingFile, kPlate);
    ASSERT_TRUE(holder.locked());
    RunClean(Said("Registro bloqueado") + "expect TERMINA\n");
    EXPECT_THAT(Movements(), IsEmpty());
  }
  home_.Put(rec::MonthlyTotalsDescriptor(), kTotalsFile, {Month(0)});
  stock::testing::Holder month(rec::MonthlyTotalsDescriptor(), kTotalsFile, kPlate);
  ASSERT_TRUE(month.locked());
  RunClean("expect INICIO\n  action 0\nexpect FINAL\n  action P\n"
           "expect MENSAGEM\n  message \"Lançamento executado com sucesso\"\n" +
           Said("Acumulado mensal não atualizado") + "expect TERMINA\n");
  EXPECT_THAT(Movements(), ElementsAre(Movement("0001", 3550)));
  EXPECT_THAT(Months(), ElementsAre(Month(0)));
}

// Two processes post to one account at the same moment: two lines under
// distinct numbers.
TEST_F(Qvman81, TwoProcessesOnOneAccount) {
  const std::string other = "XYZ9876  ";
  Period p = Stored();
  PutFinancing({Financing(p), Financing(p, other)});
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  std::vector<pid_t> children;
  for (const std::string& plate : {std::string(kPlate), other}) {
    const pid_t child = fork();
    if (child == 0) {
      close(go[1]);
      const std::string tag = plate.substr(0, 3);
      home_.Write("script-" + tag + ".txt",
                  "expect INICIO\n  action 0\nexpect FINAL\n  action P\n" + std::string(kSuccess));
      home_.Set("QV_DIALOG_SCRIPT", home_.Host("script-" + tag + ".txt").string());
      home_.Set("QV_TRANSCRIPT", home_.Host("transcript-" + tag + ".txt").string());
      home_.Set("QV_SCRIPT_FAILURE", "error");
      qv::forms::ResetForms();
      char c;
      (void)!read(go[0], &c, 1);
      home_.Run81("", "000002", "01032024", plate);
      _exit(0);
    }
    children.push_back(child);
  }
  close(go[0]);
  close(go[1]);  // both start
  for (pid_t c : children) waitpid(c, nullptr, 0);
  for (const char* tag : {"ABC", "XYZ"}) {
    const std::string transcript = home_.Read("transcript-" + std::string(tag) + ".txt");
    EXPECT_THAT(transcript, ::testing::HasSubstr("TERMINA")) << tag;
    EXPECT_THAT(transcript, ::testing::Not(::testing::HasSubstr("FAILED"))) << transcript;
  }
  EXPECT_THAT(Months(), SizeIs(2));
  const std::vector<std::string> lines = Movements();
  ASSERT_THAT(lines, SizeIs(2));
  EXPECT_EQ(lines[0].substr(8, 4), "0001");
  EXPECT_EQ(lines[1].substr(8, 4), "0002");
  EXPECT_NE(lines[0].substr(24, 9), lines[1].substr(24, 9));
}

// Another workstation writes the vehicle's new record while this one is on
// "FINAL": the posting says "Registro já existe", posts nothing, and the
// next pass shows the record that workstation wrote.
TEST_F(Qvman81, NewRecordWrittenMeanwhile) {
  Period theirs = Stored();
  auto fe = qv::forms::UseHandlers();
  std::vector<std::string> seen;
  fe->Add([](qv::forms::FormCall&) { return 0; });
  fe->Add([&](qv::forms::FormCall& call) {
    seen.push_back(call.procedure_name());
    std::memcpy(call.data() + 102 + 9, Digits(500, 11).data(), 11);
    call.set_action('0');
    return 0;
  });
  fe->Add([&](qv::forms::FormCall& call) {
    seen.push_back(call.procedure_name());
    qv::testing::PutRecords(rec::VehicleFinancingDescriptor(), kFinancingFile,
                            {Financing(theirs)});
    call.set_action('P');
    return 0;
  });
  fe->Add([&](qv::forms::FormCall& call) {
    seen.push_back(call.message());
    return 0;
  });
  fe->Add([&](qv::forms::FormCall& call) {
    seen.push_back(call.procedure_name() + " " + std::string(call.data() + 102 + 9, 11));
    call.set_action('Z');
    return 0;
  });
  EXPECT_EQ(home_.Run81(""), 0);
  EXPECT_THAT(seen, ElementsAre("INICIO", "FINAL", "Registro já existe", "INICIO 00000001000"));
  EXPECT_THAT(Financings(), ElementsAre(Financing(theirs)));
  EXPECT_THAT(Movements(), IsEmpty());
  EXPECT_FALSE(home_.Exists("C/QV/DTA/QVMAN23.DTA"));
}

}  // namespace
