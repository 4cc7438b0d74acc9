// QVMAN10 run through the loader from dialog scripts: an own-workshop
// service with every record it writes checked byte for byte, the third
// party with its amount owed handed to QVMAN18 once, the service search,
// and the refusals, each leaving every data file as it was.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/records/account_movement_record.h"
#include "common/records/posting_record.h"
#include "common/records/service_record.h"
#include "common/records/vehicle_monthly_totals_record.h"
#include "common/records/vehicle_record.h"
#include "platform/forms/definition_check.h"
#include "tests/services_posting/services_home.h"
#include "tests/support/test_records.h"

namespace {

namespace rec = qv::records;
namespace vh = qv::records::vehicle;
using qv::testing::Digits;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace qvman08::testing;
using namespace qvman10::testing;

// Action D at ROTINA2 leaves the service cycle and Z at DESABILITAR ends the dialogue. The tail
// fits only after a script whose last command brings ROTINA2 back, be it after a posting, a
// refusal or the opening screens.
constexpr char kLeave[] = "expect ROTINA2\n  action D\nexpect DESABILITAR\n  action Z\n";

// From the first screen to "INCLUIR" for an own-workshop service of
// ABC1234; `at_rate` adds commands to "ROTINA5", `at_date` to "ROTINA6",
// `at_hours` to "ROTINA4".
std::string OwnWorkshop(const std::string& code, const std::string& at_rate = "",
                        const std::string& at_date = "", const std::string& at_hours = "") {
  // The plate goes in as abc-1234 while the records are compared with ABC1234, so these runs also
  // depend on the program upper-casing it and dropping the hyphen. Added fragments land before
  // their screen's action 0 and must bring their own line end.
  return "expect DESABILITAR\n  set PLACA abc-1234\n  action 0\n"
         "expect ROTINA1\n  action 0\n"
         "expect HAB-MODELO\n  action 0\n"
         "expect ROTINA2\n  set CODIGO " + code + "\n  action 0\n"
         "expect ROTINA4\n" + at_hours + "  action 0\n"
         "expect ROTINA5\n" + at_rate + "  action 0\n"
         "expect ROTINA6\n  set LEITURA 10500\n" + at_date + "  action 0\n"
         "expect INCLUIR\n  action 0\n";
}

// A further turn for a dialogue that has already typed a code: ROTINA2 is confirmed without CODIGO
// and must still lead to ROTINA4A. With no code kept, the same action opens the search at ROTINA3,
// as ServiceSearchByCodeThenDescription expects.
std::string ThirdPartyTurn(const std::string& hours, const std::string& rate) {
  return "expect ROTINA2\n  action 0\n"
         "expect ROTINA4A\n  set HORAS " + hours + "\n  set VALOR " + rate + "\n  action 0\n"
         "expect ROTINA4B\n  set TERCEIRO \"OFICINA SILVA\"\n  set DOCUMENTO 4711\n  action 0\n"
         "expect ROTINA4C\n  action 0\n"
         "expect ROTINA4D\n  action 0\n"
         "expect ROTINA6\n  action 0\n"
         "expect INCLUIR\n  action 0\n";
}

class Qvman10 : public ::testing::Test {
 protected:
  void SetUp() override { home_.PutFleet(); }
  // Calls within one test share home_, so the files one run leaves are the next run's starting
  // point. The checks are EXPECTs: after a script failure the test still goes on to its file
  // comparisons.
  void RunClean(const std::string& script, const std::string& factor = kFactorOne) {
    EXPECT_EQ(home_.Run(script, "JOAO", factor), 0);
    EXPECT_THAT(home_.Failures(), IsEmpty()) << home_.Read("transcript.txt");
  }
  ServicesHome home_;
};

TEST(Qvman10Definition, MatchesTheDataBlock) {
  qv::forms::ProgramLayout layout;
  layout.program = "QVMAN10";
  layout.version = 110;
  layout.size = 10458;
  layout.message_offset = 2;
  layout.message_width = 100;
  // Name, offset and width. The tables can be worked out from their ends: SERVICOS[100] at 10025
  // with 70 bytes a row puts row 1 at 3095, which is 100 rows of 29 after VEICULOS[1] at 195.
  // TERCEIRO ends at 10428 + 30 = 10458, the size given above, so widening a field in the middle
  // moves the offsets behind it and the size.
  layout.fields = {{"ACAO", 0, 1},           {"QTDE_LISTA", 172, 3},
                   {"PESQUISA_VEICULO", 175, 20}, {"VEICULOS[1]", 195, 29},
                   {"VEICULOS[1].PLACA", 215, 9}, {"SERVICOS[100]", 10025, 70},
                   {"PESQUISA_SERVICO", 10095, 20}, {"PLACA", 10115, 9},
                   {"FROTA", 10124, 9},           {"DESCRICAO_VEICULO", 10133, 20},
                   {"CODIGO", 10153, 20},         {"DESCRICAO", 10173, 50},
                   {"HORAS", 10223, 5},           {"VALOR", 10228, 11},
                   {"DIAS_PARADO", 10239, 3},     {"DATA", 10242, 8},
                   {"TEXTO", 10250, 30},          {"LEITURA", 10330, 8},
                   {"GARAGEM", 10338, 1},         {"GARAGEM2", 10339, 1},
                   {"MANUTENCAO", 10340, 1},      {"OPERACAO1", 10341, 6},
                   {"OPERACAO3", 10353, 6},       {"NOME_OPERACAO1", 10359, 20},
                   {"NOME_OPERACAO3", 10399, 20}, {"EXECUTOR", 10419, 1},
                   {"DOCUMENTO", 10420, 8},       {"TERCEIRO", 10428, 30}};
  const std::string definition = (qv::testing::BuildProgramFolder() / "QVMAN10.qvf").string();
  EXPECT_THAT(qv::forms::CheckDefinitionFile(definition, layout), IsEmpty());
}

// 2.50 standard hours at the hour type's 40.00, 3 inactive days, kind "0"
// on the screen: every record the run writes.
TEST_F(Qvman10, OwnWorkshopServiceWritesEveryRecord) {
  // 2.50 x 40.00 = 100.00, the 10000 cents behind the figures below. The next ROTINA2 must already
  // show MANUTENCAO 2, the kind that is filed.
  RunClean(OwnWorkshop("FREIO", "  check HORAS 2,5\n  check VALOR 40\n  set DIAS_PARADO 3\n") +
           "expect ROTINA2\n  check MANUTENCAO 2\n  check OPERACAO2 000100\n  action D\n"
           "expect DESABILITAR\n  action Z\n");
  EXPECT_THAT(home_.Messages(), IsEmpty());
  EXPECT_THAT(home_.PayableLines(), IsEmpty());

  // Only the fields replaced here may differ from Vehicle(); a change to another byte fails the
  // comparison. The reading date is day first, unlike the year-first dates in postings and
  // movements.
  std::string v = Vehicle();
  v.replace(vh::kCurrentReadingDate.offset, 8, "15032024");
  v.replace(vh::kInactiveDays.offset, 4, "0003");
  v.replace(vh::kAccumulatedCost.offset, 11, Digits(10000, 11));
  v.replace(vh::kCorrectiveCount.offset, 6, Digits(1, 6));
  // The same 100.00 with six decimals instead of two: 10000 cents become 100000000 under
  // kFactorOne.
  v.replace(vh::kIndexedCost.offset, 15, Digits(100000000, 15));
  EXPECT_THAT(home_.Records(rec::VehicleFileDescriptor(), kVehicleFile), ElementsAre(v));

  const std::string document = Pad("ABC1234  -FREIO", 30);
  const std::string history = Pad("LANCAMENTO SERVICOS", 30);
  auto line = [&](int entry, long long cents) {
    return std::string("20240315") + Digits(entry, 4) + Digits(cents, 11) + "D" + document +
           history + "000000" + "0";
  };
  // The 100.00 is split into 50.00, 30.00 and 20.00 over the three operations. The first two both
  // name 000100, so its file gets entries 1 and 2, while the third starts the file of 000200 at
  // entry 1.
  EXPECT_THAT(home_.Records(rec::AccountMovementDescriptor(), "C:\\QV\\DTA\\MN000100.DTA"),
              ElementsAre(line(1, 5000), line(2, 3000)));
  EXPECT_THAT(home_.Records(rec::AccountMovementDescriptor(), "C:\\QV\\DTA\\MN000200.DTA"),
              ElementsAre(line(1, 2000)));

  // Filled with zeros first, so positions not replaced below are asserted too, such as the
  // document number at 174, which stays zero for an own-workshop service.
  std::string posting(rec::kPostingRecordLength, '0');
  posting.replace(0, 39, Pad("ABC1234", 9) + Pad("FREIO", 20) + "20240315" + "01");
  posting.replace(39, 4, "2220");
  // The reading is kept with one decimal: 10500 typed is filed as 105000.
  posting.replace(43, 8, Digits(105000, 8));
  posting.replace(67, 3, "003");
  // Hours and values have four decimals in ten digits: 2.50 is 25000 and 40.00 is 400000.
  posting.replace(70, 50, "0000025000" "0000400000" "0000400000" "0000400000" "0000400000");
  posting.replace(120, 18, "000100000100000200");
  // Date and entry number of each operation's movement, in the order of the operations at 120:
  // entries 1 and 2 of 000100, then entry 1 of 000200. They must match the account lines checked
  // above.
  posting.replace(138, 36, "202403150001202403150002202403150001");
  posting.replace(182, 60, Pad("", 60));
  posting.replace(242, 10, Pad("JOAO", 10));
  EXPECT_THAT(home_.Records(rec::PostingFileDescriptor(), kPostingFile), ElementsAre(posting));

  std::string totals(rec::kMonthlyTotalsRecordLength, '0');
  totals.replace(0, 9, Pad("ABC1234", 9));
  totals.replace(9, 8, Digits(105000, 8));
  const int slot = rec::MonthSlotOffset(3);
  // The slot itself tells the month, so 20240315 leaves only year 2024 and day 15 to store.
  totals.replace(slot, 6, "202415");
  totals.replace(slot + 13, 8, Digits(5000, 8));
  totals.replace(slot + 21, 2, "03");
  totals.replace(slot + 45, 11, Digits(10000, 11));
  EXPECT_THAT(home_.Records(rec::MonthlyTotalsDescriptor(), kTotalsFile), ElementsAre(totals));
}

// Two services of 2.00 hours at 50.00 by a third party: one call of QVMAN18
// with 200.00 when the service cycle is left; garage "0"; no hour type read
// (MOTOR's is not on file).
TEST_F(Qvman10, ThirdPartyAmountOwedHandedOverOnce) {
  // EXECUTOR 1 takes the dialogue through ROTINA4A to ROTINA4D in place of HAB-MODELO, ROTINA4 and
  // ROTINA5.
  RunClean("expect DESABILITAR\n  set PLACA ABC1234\n  action 0\n"
           "expect ROTINA1\n  set EXECUTOR 1\n  action 0\n"
           "expect ROTINA2\n  set CODIGO MOTOR\n  action 0\n"
           "expect ROTINA4A\n  set HORAS 2\n  set VALOR 50\n  action 0\n"
           "expect ROTINA4B\n  set TERCEIRO \"OFICINA SILVA\"\n  set DOCUMENTO 4711\n  action 0\n"
           "expect ROTINA4C\n  set MANUTENCAO 1\n  action 0\n"
           "expect ROTINA4D\n  action 0\n"
           "expect ROTINA6\n  action 0\n"
           "expect INCLUIR\n  action 0\n" +
           ThirdPartyTurn("2", "50") + kLeave);
  EXPECT_THAT(home_.Messages(), IsEmpty());
  // 2 x 2.00 x 50.00 = 200.00, hence 20000 cents on a single line; two lines of 10000 would mean a
  // hand-over for each posting.
  EXPECT_THAT(home_.PayableLines(),
              ElementsAre("20240315 103000 15032024 00000020000 00004711 000000"));
  const auto postings = home_.Records(rec::PostingFileDescriptor(), kPostingFile);
  ASSERT_EQ(postings.size(), 2u);
  // Only the first turn typed MANUTENCAO 1, so kind 1 in the second posting shows that the choice
  // is kept between turns.
  EXPECT_EQ(postings[1].substr(29, 14), "20240315021200");  // sequence 02, kind 1, garage 0
  EXPECT_EQ(postings[1].substr(174, 38), "00004711" + Pad("OFICINA SILVA", 30));
  std::string v = Vehicle();
  EXPECT_EQ(home_.Records(rec::VehicleFileDescriptor(), kVehicleFile)[0].substr(435, 6),
            Digits(2, 6));
}

TEST_F(Qvman10, NoCallForAnOwnWorkshopOrANothingPosted) {
  // Covers a service that is posted but owed to nobody; the next run picks the third party and
  // leaves before posting. The check after both would catch a line from either.
  RunClean(OwnWorkshop("FREIO") + kLeave);
  RunClean("expect DESABILITAR\n  set PLACA ABC1234\n  action 0\n"
           "expect ROTINA1\n  set EXECUTOR 1\n  action 0\n" + std::string(kLeave));
  EXPECT_THAT(home_.PayableLines(), IsEmpty());
}

TEST_F(Qvman10, ServiceSearchByCodeThenDescription) {
  home_.Put(rec::ServiceFileDescriptor(), kServiceFile,
            {Service("FREIO", "FREIO A DISCO DIANTEIRO", "001", 250),
             Service("FREIO2", "TAMBOR", "001", 100), Service("MOTOR", "REGULAGEM", "001", 100)});
  // FREIO is listed twice, once for its code and once for its description, with the code matches
  // first; MOTOR matches neither way. Each text is cut at 50 characters, so the shorter DESCRIÇÃO
  // label leaves room for two more letters. The lower-case search at the end expects ROTINA2
  // straight away, with no list in between.
  RunClean("expect DESABILITAR\n  set PLACA ABC1234\n  action 0\n"
           "expect ROTINA1\n  action 0\n"
           "expect HAB-MODELO\n  action 0\n"
           "expect ROTINA2\n  action 0\n"
           "expect ROTINA3\n  set PESQUISA_SERVICO FREIO\n  action 0\n"
           "expect LE-PECA\n  check QTDE_LISTA 3\n"
           "  check SERVICOS[1].TEXTO \"CÓDIGO ÍTEM: FREIO                FREIO A DISCO DI\"\n"
           "  check SERVICOS[2].TEXTO \"CÓDIGO ÍTEM: FREIO2               TAMBOR\"\n"
           "  check SERVICOS[3].TEXTO \"DESCRIÇÃO: FREIO                FREIO A DISCO DIAN\"\n"
           "  action D\n"
           "expect ROTINA2\n  set CODIGO XPTO\n  action 0\n"
           "expect MENSAGEM\n  check MENSAGEM \"Serviço não cadastrado\"\n"
           "expect ROTINA2\n  set CODIGO \"\"\n  action 0\n"
           "expect ROTINA3\n  set PESQUISA_SERVICO freio\n  action 0\n" +
           std::string(kLeave));
}

// Each refusal leaves every data file as it was.
TEST_F(Qvman10, RefusalsWriteNothing) {
  // The cases built with OwnWorkshop run through INCLUIR before the message is expected, so these
  // values are refused at the confirmation and not on their own screens. The missing hour type is
  // refused earlier, on leaving ROTINA4.
  const struct {
    const char* what;
    std::string script;
    std::string message;
  } cases[] = {
      {"hours zero", OwnWorkshop("FREIO", "", "", "  set HORAS 0\n"), "Campo Horas inválido"},
      {"value zero", OwnWorkshop("FREIO", "  set VALOR 0\n"), "Campo Valor inválido"},
      {"value above 999.999,99", OwnWorkshop("FREIO", "  set VALOR 1234567\n"),
       "Campo Valor inválido"},
      {"not a calendar date", OwnWorkshop("FREIO", "", "  set DATA 30022024\n"), "Data inválida"},
      {"operation not found", OwnWorkshop("FREIO", "", "  set OPERACAO1 000300\n"),
       "Operação 1 inválida"},
      {"hour type not on file",
       "expect DESABILITAR\n  set PLACA ABC1234\n  action 0\n"
       "expect ROTINA1\n  action 0\nexpect HAB-MODELO\n  action 0\n"
       "expect ROTINA2\n  set CODIGO MOTOR\n  action 0\n"
       "expect ROTINA4\n  action 0\n",
       "Hora não cadastrada"},
  };
  for (const auto& c : cases) {
    // Taken anew for each case, so a refusal that does write is reported under its own name and
    // does not fail the cases after it.
    const std::string before = home_.Snapshot();
    std::string script = c.script;
    if (!c.message.empty()) {
      script += "expect MENSAGEM\n  check MENSAGEM \"" + c.message + "\"\n";
    }
    RunClean(script + kLeave);
    EXPECT_EQ(home_.Snapshot(), before) << c.what;
  }
}

TEST_F(Qvman10, NinetyNinthServiceOfTheDayIsRefused) {
  std::vector<std::string> postings;
  // Sequences 01 to 98 are on file, so the service confirmed below would be number 99; the last
  // one accepted in a day is 98.
  for (int s = 1; s <= 98; ++s) {
    std::string p(rec::kPostingRecordLength, '0');
    p.replace(0, 39, Pad("ABC1234", 9) + Pad("FREIO", 20) + "20240315" + Digits(s, 2));
    // Gives the seeded records the same 2 at byte 40 as the postings the program files for
    // services.
    p[40] = '2';
    postings.push_back(p);
  }
  home_.Put(rec::PostingFileDescriptor(), kPostingFile, postings);
  const std::string before = home_.Snapshot();
  RunClean(OwnWorkshop("FREIO") +
           "expect MENSAGEM\n  check MENSAGEM \"Lançamentos excederam limite do dia\"\n" + kLeave);
  EXPECT_EQ(home_.Snapshot(), before);
}

}  // namespace

namespace {

// Another workstation holds the vehicle while this one confirms: "Registro
// bloqueado", nothing written; once it lets go, the same confirmation posts.
TEST_F(Qvman10, VehicleHeldElsewhereRefusesThenPosts) {
  qv::rf::RecordFile holder(rec::VehicleFileDescriptor());
  holder.set_path(kVehicleFile);
  const std::string before = home_.Snapshot();
  ASSERT_TRUE(holder.Open(qv::rf::OpenMode::kUpdate).ok());
  // The key is read from the record buffer, so the plate must stand there padded to its nine bytes
  // before ReadKey.
  std::memset(holder.record(), ' ', rec::kVehicleRecordLength);
  std::memcpy(holder.record(), "ABC1234  ", 9);
  ASSERT_TRUE(holder.ReadKey(/*lock=*/true).ok());
  // The vehicle step reads without lock; the run's read with lock is refused.
  RunClean(OwnWorkshop("FREIO") +
           "expect MENSAGEM\n  check MENSAGEM \"Registro bloqueado\"\n" + kLeave);
  // Compared while the holder still has the record, before the second run changes the files.
  EXPECT_EQ(home_.Snapshot(), before);
  holder.Close();
  RunClean(OwnWorkshop("FREIO") + kLeave);
  // Exactly one posting after two confirmations: the refused one left none behind, and closing the
  // holder was enough to let the second through.
  EXPECT_EQ(home_.Records(rec::PostingFileDescriptor(), kPostingFile).size(), 1u);
}

}  // namespace
