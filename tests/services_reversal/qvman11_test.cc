// QVMAN11 run through the loader with the selection stand-in QVMAN19 marking
// given candidates: the work file byte for byte, every effect of a reversal
// byte for byte, all services, "D" at "ESTORNAR", a vehicle held elsewhere,
// QVMAN19 missing; the give-back rule on a table; and a reversal killed at
// random points.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/records/account_movement_record.h"
#include "common/records/posting_record.h"
#include "common/records/reversal_candidate_record.h"
#include "common/records/vehicle_monthly_totals_record.h"
#include "common/records/vehicle_record.h"
#include "maintenance/services_reversal/rules.h"
#include "platform/forms/definition_check.h"
#include "platform/loader/loader.h"
#include "platform/sys/text.h"
#include "tests/parts_posting/posting_agreement.h"
#include "tests/services_posting/services_home.h"
#include "tests/support/record_holder.h"
#include "tests/support/test_records.h"
#include "tests/support/text_files.h"

namespace {

namespace rec = qv::records;
namespace vh = qv::records::vehicle;
using qv::testing::Digits;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace qvman08::testing;
using namespace qvman10::testing;

constexpr char kWorkFile[] = "C:\\QV\\TMP\\QVMAN19.TMP";
// The file name carries the account number, so movements of account 000100 are in MN000100.
constexpr char kMn100[] = "C:\\QV\\DTA\\MN000100.DTA";
constexpr char kMn200[] = "C:\\QV\\DTA\\MN000200.DTA";

// Builds a posting record by byte position. Each replacement must be exactly as long as the range
// it covers, or every later field shifts: the date needs 8 characters, the slots 18 and the keys
// 36.
std::string ServicePosting(std::string_view code, std::string_view date, int seq, char kind,
                           int days, long long hours4, long long rate4, std::string_view slots,
                           std::string_view keys) {
  // Starting from zeros gives every number not set below a valid zero.
  std::string p(rec::kPostingRecordLength, '0');
  // The first 39 bytes identify the posting: plate 9, code 20, date 8 and sequence 2.
  p.replace(0, 39, Pad("ABC1234", 9) + Pad(code, 20) + std::string(date) + Digits(seq, 2));
  p[39] = kind;
  p[40] = '2';
  p[41] = '2';
  p.replace(67, 3, Digits(days, 3));
  p.replace(70, 10, Digits(hours4, 10));
  // All four value fields get the same rate, as for a factor of 1, where unit and corrected value
  // are equal.
  for (int at : {80, 90, 100, 110}) p.replace(at, 10, Digits(rate4, 10));
  // Three account numbers of six digits, zeros for an unused slot: 000100, 000200 and none in
  // Freio1.
  p.replace(120, 18, slots);
  // Three movement keys of twelve digits in the order of the slots, each a date and a four-digit
  // sequence: 20240301 and 0001 name the movement to take back.
  p.replace(138, 36, keys);
  p.replace(182, 60, Pad("", 60));
  p.replace(242, 10, Pad("JOAO", 10));
  return p;
}

// 2.5000 hours at 40.0000 make 10000 cents, corrective, with three days off the road. It points at
// movement 1 of both accounts, so reversing it touches two movement files.
std::string Freio1() {
  return ServicePosting("FREIO", "20240301", 1, '2', 3, 25000, 400000, "000100000200000000",
                        "202403010001202403010001000000000000");
}
// Same service and day as Freio1, but sequence 2, preventive and without inactive days: 1.5000 x
// 40.0000 is 6000 cents. Its one movement is number 2 of account 000100, which must survive when
// only Freio1 is reversed.
std::string Freio2() {
  return ServicePosting("FREIO", "20240301", 2, '1', 0, 15000, 400000, "000100000000000000",
                        "202403010002000000000000000000000000");
}
// A posting with no account slot filled, so it has no movement to take back.
std::string Motor() {
  return ServicePosting("MOTOR", "20240305", 1, '2', 1, 10000, 100000, "000000000000000000",
                        std::string(36, '0'));
}
// A part's posting in the same file. Its code begins with FREIO and its key sorts between the
// FREIO and MOTOR services, so a reading by code prefix or straight through the file would meet
// it; it must never become a candidate.
std::string PartPosting() {
  std::string p = PreviousFuelling();
  p.replace(0, 39, Pad("ABC1234", 9) + Pad("FREIO-PASTILHA", 20) + "20240302" + "01");
  return p;
}

// The figures are high enough that taking Freio1 away leaves something in each: 10 days less 3,
// 50000 cents less 10000, 500000000 less 100000000. A result held at zero could not pass for a
// right one.
std::string ReversalVehicle() {
  std::string v = Vehicle();
  v.replace(vh::kInactiveDays.offset, 4, "0010");
  v.replace(vh::kAccumulatedCost.offset, 11, Digits(50000, 11));
  v.replace(vh::kPreventiveCount.offset, 6, Digits(2, 6));
  v.replace(vh::kCorrectiveCount.offset, 6, Digits(5, 6));
  v.replace(vh::kIndexedCost.offset, 15, Digits(500000000, 15));
  return v;
}

// Fills a single slot and leaves the rest of the record zero. The inactive days have two digits
// here, against four in the vehicle; the two totals are in cents and lie side by side, 34 + 11
// being 45.
std::string MonthTotals(int inactive, long long preventive, long long corrective) {
  std::string t(rec::kMonthlyTotalsRecordLength, '0');
  t.replace(0, 9, Pad("ABC1234", 9));
  const int slot = rec::MonthSlotOffset(3);
  t.replace(slot, 6, "202405");
  t.replace(slot + 21, 2, Digits(inactive, 2));
  t.replace(slot + 34, 11, Digits(preventive, 11));
  t.replace(slot + 45, 11, Digits(corrective, 11));
  return t;
}

// A work file record is 121 bytes: the posting's code, date and sequence (30 bytes from 9, so
// without the plate), the text shown in 90, and the mark, "1" for chosen or "0".
std::string Candidate(std::string_view posting, std::string_view text, char mark) {
  return std::string(posting.substr(9, 30)) + Pad(text, 90) + mark;
}

// Adds QVMAN11, the selection QVMAN19 and the audit program QVMANAU to the services workstation.
// QV_QVMAN19_MARK answers the selection without a screen: "-" marks nothing, "*" marks every
// candidate, and a list such as FREIO@2024030101 marks by code, date and sequence, with commas
// between entries.
class ReversalHome : public ServicesHome {
 public:
  ReversalHome() {
    Install("QVMAN11.so");
    Install("QVMAN11.qvf");
    Install("QVMAN19.so");
    Install("QVMAN19.qvf");
    Install("QVMANAU.so");
    // Unattended unless a test says otherwise: nothing marked.
    Set("QV_QVMAN19_MARK", "-");
  }
  // The base lays out its files first, then the vehicle and the empty posting file are replaced.
  // Postings, movements and month totals must fit together: Freio1 and Freio2 name the movements
  // written here, and Freio2's 6000 cents are the month's preventive total.
  void PutFleet() const {
    ServicesHome::PutFleet();
    Put(rec::VehicleFileDescriptor(), kVehicleFile, {ReversalVehicle()});
    Put(rec::PostingFileDescriptor(), kPostingFile, {Freio1(), Freio2(), PartPosting(), Motor()});
    Put(rec::AccountMovementDescriptor(), kMn100,
        {Movement("20240301", 1, 5000), Movement("20240301", 2, 3000)});
    Put(rec::AccountMovementDescriptor(), kMn200, {Movement("20240301", 1, 2000)});
    Put(rec::MonthlyTotalsDescriptor(), kTotalsFile, {MonthTotals(5, 6000, 20000)});
  }
  // Unlike QVMAN10, this program takes the user alone, with no value factor.
  int Run11(const std::string& script) {
    UseScript(script);
    std::string u = Pad("JOAO", 10);
    return qv::loader::CallProgram("C:\\QV\\PRG\\QVMAN11", {{u.data(), 10}});
  }
  std::vector<std::string> Messages11() const {
    std::vector<std::string> out;
    for (const std::string& line : Transcript()) {
      if (line.rfind("QVMAN11 MENSAGEM ", 0) != 0) continue;
      const std::size_t from = line.find("message=\"") + 9;
      out.push_back(line.substr(from, line.find('"', from) - from));
    }
    return out;
  }
};

// Stops right after the answer at ESTORNAR, so the caller must add how the dialogue goes on.
// at_service is pasted in as whole lines and must end with a line break; at_confirm is "0" to go
// ahead and "D" to decline.
std::string Script(const std::string& at_service, const std::string& at_confirm = "0") {
  return "expect DESABILITAR\n  set PLACA ABC1234\n  action 0\n"
         "expect ROTINA1\n  action 0\n"
         "expect ROTINA2\n" + at_service +
         "expect ROTINA4\n  action 0\n"
         "expect ESTORNAR\n  action " + at_confirm + "\n";
}

constexpr char kFreio[] = "  set CODIGO FREIO\n  action 0\n";
// After a reversal by code the program asks for the next service, so D steps back to the vehicle
// and Z leaves from there.
constexpr char kEnd[] = "expect ROTINA2\n  action D\nexpect DESABILITAR\n  action Z\n";

// Each test gets a new fixture, and with it a fresh workstation and fleet, so no test sees what
// another reversed.
class Qvman11 : public ::testing::Test {
 protected:
  void SetUp() override { home_.PutFleet(); }
  // A run counts as clean when the program returns 0 and the script met every screen and check it
  // expected; the transcript is printed otherwise.
  void RunClean(const std::string& script) {
    EXPECT_EQ(home_.Run11(script), 0);
    EXPECT_THAT(home_.Failures(), IsEmpty()) << home_.Read("transcript.txt");
  }
  // The work file is still there after the program has ended, which lets the tests read the
  // candidates and marks of the last run.
  std::vector<std::string> WorkFile() const {
    return home_.Records(rec::ReversalCandidateDescriptor(), kWorkFile);
  }
  ReversalHome home_;
};

// Each entry is a name, an offset and a width, and the tables are given by their last row. The
// figures close up: SERVICOS[100] ends at 10025 + 70 = 10095, where PESQUISA_SERVICO starts, and
// DESCRICAO ends at 10173 + 50 = 10223, the block's size.
TEST(Qvman11Definition, MatchesTheDataBlock) {
  qv::forms::ProgramLayout layout;
  layout.program = "QVMAN11";
  layout.version = 111;
  layout.size = 10223;
  layout.message_offset = 2;
  layout.message_width = 100;
  layout.fields = {{"ACAO", 0, 1},           {"QTDE_LISTA", 172, 3},
                   {"PESQUISA_VEICULO", 175, 20}, {"VEICULOS[1]", 195, 29},
                   {"SERVICOS[100]", 10025, 70},  {"PESQUISA_SERVICO", 10095, 20},
                   {"PLACA", 10115, 9},           {"FROTA", 10124, 9},
                   {"DESCRICAO_VEICULO", 10133, 20}, {"CODIGO", 10153, 20},
                   {"DESCRICAO", 10173, 50}};
  const std::string definition = (qv::testing::BuildProgramFolder() / "QVMAN11.qvf").string();
  EXPECT_THAT(qv::forms::CheckDefinitionFile(definition, layout), IsEmpty());
}

// Nothing goes below zero: 5 days less 7 is 0, while 10 less 7 is 3. The posting is worth far less
// than a cent, yet 10000 becomes 9999, because the exact difference is cut to cents after the
// subtraction. Kind "1" lowers the preventive count, and any other kind tried here, even "X", the
// corrective one.
TEST(ServiceGiveBack, FloorsCountersAndTheInactiveDays) {
  const struct {
    const char* what;
    char kind;
    int posting_days, vehicle_days, after_days;
    long long cost_before, cost_after;  // cents; the posting takes 0.0001 x 1
    long long prev_before, corr_before, prev_after, corr_after;
  } cases[] = {
      {"days 0005 less 007", '2', 7, 5, 0, 10000, 9999, 2, 5, 2, 4},
      {"days 0010 less 007", '1', 7, 10, 3, 10000, 9999, 2, 5, 1, 5},
      {"another kind", 'X', 0, 0, 0, 10000, 9999, 2, 5, 2, 4},
      {"counters and cost held at zero", '1', 0, 0, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    std::string v = Vehicle();
    v.replace(vh::kInactiveDays.offset, 4, Digits(c.vehicle_days, 4));
    v.replace(vh::kAccumulatedCost.offset, 11, Digits(c.cost_before, 11));
    v.replace(vh::kPreventiveCount.offset, 6, Digits(c.prev_before, 6));
    v.replace(vh::kCorrectiveCount.offset, 6, Digits(c.corr_before, 6));
    std::string p = ServicePosting("FREIO", "20240301", 1, c.kind, c.posting_days, 1, 1,
                                   std::string(18, '0'), std::string(36, '0'));
    // The vehicle record is changed in place, so v holds the result.
    qvman11::SubtractServiceFromVehicle(v.data(), p.data());
    EXPECT_EQ(v.substr(vh::kInactiveDays.offset, 4), Digits(c.after_days, 4)) << c.what;
    EXPECT_EQ(v.substr(vh::kAccumulatedCost.offset, 11), Digits(c.cost_after, 11)) << c.what;
    EXPECT_EQ(v.substr(vh::kPreventiveCount.offset, 6), Digits(c.prev_after, 6)) << c.what;
    EXPECT_EQ(v.substr(vh::kCorrectiveCount.offset, 6), Digits(c.corr_after, 6)) << c.what;
  }
}

// Only Freio1 is marked, and every file it touched is compared whole, so a change to a
// neighbouring field or record fails the test too.
TEST_F(Qvman11, OneServiceOneMarkEveryEffect) {
  home_.Set("QV_QVMAN19_MARK", "FREIO@2024030101");
  RunClean(Script(kFreio) + kEnd);
  home_.Set("QV_QVMAN19_MARK", "-");
  EXPECT_THAT(home_.Messages11(), IsEmpty());
  const std::string text1 = "REVISAO DE FREIOS 01/03/2024 S01       2,5000 G2";
  // Both FREIO postings are listed and only the chosen one has "1". The text shows hours with a
  // comma and four decimals: 25000 reads 2,5000.
  EXPECT_THAT(WorkFile(),
              ElementsAre(Candidate(Freio1(), text1, '1'),
                          Candidate(Freio2(), "REVISAO DE FREIOS 01/03/2024 S02       1,5000 G2",
                                    '0')));

  // Freio1 is corrective, so the corrective count drops from 5 to 4 and the preventive count stays
  // at 2.
  std::string v = ReversalVehicle();
  v.replace(vh::kInactiveDays.offset, 4, "0007");
  v.replace(vh::kAccumulatedCost.offset, 11, Digits(40000, 11));
  v.replace(vh::kCorrectiveCount.offset, 6, Digits(4, 6));
  v.replace(vh::kIndexedCost.offset, 15, Digits(400000000, 15));
  EXPECT_THAT(home_.Records(rec::VehicleFileDescriptor(), kVehicleFile), ElementsAre(v));
  // Movement 1 goes from both accounts; movement 2 of account 000100 belongs to Freio2 and stays.
  EXPECT_THAT(home_.Records(rec::AccountMovementDescriptor(), kMn100),
              ElementsAre(Movement("20240301", 2, 3000)));
  EXPECT_THAT(home_.Records(rec::AccountMovementDescriptor(), kMn200), IsEmpty());
  // 5 days less 3 and 20000 cents less 10000; the preventive total is untouched.
  EXPECT_THAT(home_.Records(rec::MonthlyTotalsDescriptor(), kTotalsFile),
              ElementsAre(MonthTotals(2, 6000, 10000)));
  EXPECT_THAT(home_.Records(rec::PostingFileDescriptor(), kPostingFile),
              ElementsAre(Freio2(), PartPosting(), Motor()));
  const std::string audit = home_.Read("C/QV/LOG/QVMANAU.LOG");
  // The time is the workstation's fixed clock. Padding comes before the conversion, and Ç takes
  // two bytes in UTF-8, so the order of these two calls decides the length of the line.
  EXPECT_EQ(audit, "20240315 103000 " + Pad("JOAO", 10) + " " +
                       qv::sys::FromUtf8(Pad("ESTORNO SERVIÇO - " + text1, 103)) + "\r\n");
}

// Action 3 asks for all services instead of one code. The texts then start with a blank where the
// description would be, and the dialogue returns to the vehicle screen, not to the service.
// Nothing is marked, so answering "0" at ESTORNAR reverses nothing and writes no audit line.
TEST_F(Qvman11, AllServicesListsServicePostingsOnly) {
  RunClean(Script("  action 3\n") + "expect DESABILITAR\n  action Z\n");
  EXPECT_THAT(WorkFile(),
              ElementsAre(Candidate(Freio1(), " 01/03/2024 S01       2,5000 G2", '0'),
                          Candidate(Freio2(), " 01/03/2024 S02       1,5000 G2", '0'),
                          Candidate(Motor(), " 05/03/2024 S01       1,0000 G2", '0')));
  EXPECT_FALSE(home_.Exists("C/QV/LOG/QVMANAU.LOG"));
}

TEST_F(Qvman11, NothingReversedWithoutAYes) {
  const std::string before = home_.Snapshot();
  // Every candidate is marked, so the answer at ESTORNAR is the only thing that holds the reversal
  // back.
  home_.Set("QV_QVMAN19_MARK", "*");
  RunClean(Script(kFreio, "D") + kEnd);  // "D" at "ESTORNAR"
  home_.Set("QV_QVMAN19_MARK", "-");
  EXPECT_EQ(home_.Snapshot(), before);
}

// QVMAN19 cannot be loaded (never loaded in this process from here): every
// mark stays "0", nothing is reversed.
TEST_F(Qvman11, SelectionLibraryMissingReversesNothing) {
  // Taken before the library is removed and before the run writes its work file; the comparison at
  // the end relies on Snapshot leaving both out.
  const std::string before = home_.Snapshot();
  std::filesystem::remove(home_.Host("C/QV/PRG/QVMAN19.so"));
  // With the library in place this would mark every candidate, so a "0" in the work file shows
  // that the selection did not run.
  home_.Set("QV_QVMAN19_MARK", "*");
  RunClean(Script(kFreio) + kEnd);
  home_.Set("QV_QVMAN19_MARK", "-");
  EXPECT_EQ(home_.Snapshot(), before);
  EXPECT_EQ(WorkFile()[0].back(), '0');
  EXPECT_FALSE(home_.Exists("C/QV/LOG/QVMANAU.LOG"));
}

// Another workstation (a process of its own) holds the vehicle: both marked
// candidates are left whole and named once at the end.
TEST_F(Qvman11, VehicleHeldElsewhereSkipsTheCandidateWhole) {
  const std::string before = home_.Snapshot();
  // The -1 keeps the record held until Release, that is for the whole run.
  qv::testing::RecordHolder holder(rec::VehicleFileDescriptor(), home_.Host("C/QV/DTA/QVMAN01.DTA"),
                                   Pad("ABC1234", 9), -1);
  // Without a lock really in place the run would simply reverse both postings, and the test would
  // say nothing about a held vehicle.
  ASSERT_TRUE(holder.locked());
  home_.Set("QV_QVMAN19_MARK", "*");
  RunClean(Script(kFreio) +
           "expect MENSAGEM\n  check MENSAGEM \"Lançamentos não estornados: FREIO 01/03/2024 "
           "S01, FREIO 01/03/2024 S02\"\n" +
           kEnd);
  home_.Set("QV_QVMAN19_MARK", "-");
  holder.Release();
  EXPECT_EQ(home_.Snapshot(), before);
}

// The month record held by another run for a moment: waited for, and the
// reversal is finished with nothing to say.
TEST_F(Qvman11, MonthRecordHeldBrieflyIsWaitedFor) {
  // With 300 the hold ends by itself: Release is called only after the run, which could not finish
  // the month record otherwise.
  qv::testing::RecordHolder holder(rec::MonthlyTotalsDescriptor(),
                                   home_.Host("C/QV/DTA/QVMAN23.DTA"), Pad("ABC1234", 9), 300);
  ASSERT_TRUE(holder.locked());
  home_.Set("QV_QVMAN19_MARK", "FREIO@2024030101");
  RunClean(Script(kFreio) + kEnd);
  home_.Set("QV_QVMAN19_MARK", "-");
  holder.Release();
  EXPECT_THAT(home_.Messages11(), IsEmpty());
  EXPECT_THAT(home_.Records(rec::MonthlyTotalsDescriptor(), kTotalsFile),
              ElementsAre(MonthTotals(2, 6000, 10000)));
}


// Interactively QVMAN19 shows the candidates with their marks; the row the
// user marks is the one reversed.
TEST_F(Qvman11, SelectionOnTheScreen) {
  ::unsetenv("QV_QVMAN19_MARK");
  // With the variable unset QVMAN19 opens its screen MARCAR between ROTINA4 and ESTORNAR. Script
  // has no answer for that screen, so the dialogue is written out here.
  RunClean(std::string("expect DESABILITAR\n  set PLACA ABC1234\n  action 0\n"
                       "expect ROTINA1\n  action 0\n"
                       "expect ROTINA2\n") +
           kFreio +
           "expect ROTINA4\n  action 0\n"
           "expect MARCAR\n  check QTDE 2\n"
           "  check LINHAS[2].TEXTO \"REVISAO DE FREIOS 01/03/2024 S02       1,5000 G2\"\n"
           "  set LINHAS[2].MARCA X\n  action 0\n"
           "expect ESTORNAR\n  action 0\n" +
           kEnd);
  // Row 2 of the screen is Freio2, so this time Freio1 is the one that stays.
  EXPECT_THAT(home_.Records(rec::PostingFileDescriptor(), kPostingFile),
              ElementsAre(Freio1(), PartPosting(), Motor()));
  // Rows count from 1 on the screen and from 0 here.
  EXPECT_EQ(WorkFile()[1].back(), '1');
}

using qv::testing::PageScript;

TEST_F(Qvman11, Qvman11DocsWorkedScriptRuns) {
  const std::string script = PageScript(QV_SOURCE_DIR "/docs/QVMAN11.md");
  // An empty script would mean that the page has lost its example, so the test stops here instead
  // of running nothing.
  ASSERT_FALSE(script.empty());
  home_.Set("QV_QVMAN19_MARK", "FREIO@2024030101");
  RunClean(script);
  home_.Set("QV_QVMAN19_MARK", "-");
  EXPECT_THAT(home_.Records(rec::PostingFileDescriptor(), kPostingFile),
              ElementsAre(Freio2(), PartPosting(), Motor()));
}

}  // namespace

// A reversal of every service of a dialogue of QVMAN10, killed with SIGKILL
// at random points: after every kill the vehicle, its movements and its
// month slot agree with the postings left on file (see
// tests/parts_posting/posting_agreement.h), and running the reversal again
// takes back the rest. QVTEST_KILLS sets a larger number of kills for a
// campaign by hand.
namespace {

constexpr int kServices = 12;
const std::string kReverseFreio = Script(kFreio) + kEnd;

// The services fleet with the services of the dialogue posted, and QVMAN19
// set to mark every one of them; what the files held before the services.
qvman08::testing::PostingAgreement PostAndMarkAll(ReversalHome& home) {
  // The base's fleet is asked for by name because its posting file starts empty: the only postings
  // are then those QVMAN10 makes below.
  home.ServicesHome::PutFleet();
  // Must be built before the services are posted, since it keeps the figures from which the later
  // ones are judged.
  const qvman08::testing::PostingAgreement agreement(home);
  EXPECT_EQ(home.Run(FreioServicesScript(kServices)), 0);
  std::string marks;
  for (const std::string& p : home.Records(rec::PostingFileDescriptor(), kPostingFile)) {
    // Bytes 29 to 38 of a posting are its date and sequence, after the plate (9) and the code
    // (20), which is the form the mark list wants after the "@".
    marks += (marks.empty() ? "FREIO@" : ",FREIO@") + p.substr(29, 10);
  }
  home.Set("QV_QVMAN19_MARK", marks);
  return agreement;
}

// Tries the checker on the two whole states first: all twelve services posted, then none left. The
// count n matters, since a checker that found no postings at all would also report no
// disagreement.
TEST(Qvman11Kills, TheCheckerAgreesWithACompleteReversal) {
  ReversalHome home;
  const auto agreement = PostAndMarkAll(home);
  int n = 0;
  EXPECT_THAT(agreement.Disagreements(home, &n), IsEmpty());
  EXPECT_EQ(n, kServices);
  EXPECT_EQ(home.Run11(kReverseFreio), 0);
  EXPECT_THAT(home.Failures(), IsEmpty()) << home.Read("transcript.txt");
  EXPECT_THAT(agreement.Disagreements(home, &n), IsEmpty());
  EXPECT_EQ(n, 0);
}

TEST(Qvman11Kills, KilledAnywhereTheFilesAgreeAndAGoAgainTakesBackTheRest) {
  // The run to be killed returns nothing to check; the state of the files after the kill is what
  // counts. The final true asks for the second run that takes back what was left.
  qvman08::testing::KillAtRandom<ReversalHome>(20, kServices, PostAndMarkAll,
                                              [](ReversalHome& home) { home.Run11(kReverseFreio); },
                                              /*run_again=*/true);
}

}  // namespace
