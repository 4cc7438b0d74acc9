// QVMAN12 run through the loader on a small fleet, its screens answered from
// scripts: the listing byte for byte in the fuel mode, the choices on a
// table, the period's edges, a zero value factor, the look-up by fleet
// number, the page break after the 64th line, a forms failure before the
// listing, the spool held by the other program, a work file of another
// layout, a posting file that fails, and a listing run while another
// process posts for the same vehicle.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "common/file_status/file_status.h"
#include "common/print_spool/print_spool.h"
#include "common/records/item_record.h"
#include "common/records/posting_record.h"
#include "common/records/service_record.h"
#include "common/records/vehicle_record.h"
#include "platform/forms/definition_check.h"
#include "platform/recfile/recfile.h"
#include "tests/histories/history_home.h"
#include "tests/support/test_records.h"

namespace {

namespace rec = qv::records;
using namespace history::testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::string kDashes(132, '-');
const std::string kHeading =
    "      DATA DESCRICAO               KM|H EXECUTA  GAR        QTDE      TOTAL  CORRIGIDO "
    "NOTA/TERCEIRO";
const std::string kVehicleLine =
    "PLACA: ABC1234   - DESCRICAO: ONIBUS URBANO        - PREFIXO: 1234";

PostingSpec Diesel(std::string date, long long reading, long long quantity) {
  PostingSpec p;
  p.plate = "ABC1234";
  p.code = "DIESEL";
  p.date = std::move(date);
  p.reading = reading;
  p.quantity = quantity;
  p.unit_value = p.reference = 50000;
  p.text = "ABASTECIMENTO";
  return p;
}

std::vector<std::string> FleetPostings() {
  PostingSpec filter;
  filter.plate = "ABC1234";
  filter.code = "FILTRO-1";
  filter.date = "20240310";
  filter.garage = '0';
  filter.reading = 105000;
  filter.unit_value = filter.reference = 200000;
  filter.third_party = "OFICINA DO ZE";
  filter.text = "NOTA 123";
  PostingSpec service = filter;
  service.code = "TROCA-OLEO";
  service.type = '2';
  service.garage = '2';
  service.quantity = 15000;
  service.unit_value = service.reference = 800000;
  service.text = "TROCA NA GARAGEM";
  PostingSpec gone = filter;
  gone.code = "PECA-VELHA";
  gone.date = "20240312";
  PostingSpec other = Diesel("20240306", 55000, 100000);
  other.plate = "XYZ9876";
  PostingSpec before = Diesel("20240307", 55000, 100000);
  before.plate = "ABC1233";
  return {Posting(Diesel("20240301", 98000, 400000)), Posting(Diesel("20240305", 100000, 500000)),
          Posting(Diesel("20240310", 105000, 400000)), Posting(Diesel("20240315", 104000, 300000)),
          Posting(Diesel("20240320", 110000, 450000)), Posting(filter), Posting(service),
          Posting(gone), Posting(other), Posting(before)};
}

class Qvman12 : public ::testing::Test {
 protected:
  void SetUp() override {
    home_.Put(rec::VehicleFileDescriptor(), kVehicleFile,
              {Vehicle("ABC1233", "1233", "MICRO"), Vehicle("ABC1234", "1234", "ONIBUS URBANO"),
               Vehicle("XYZ9876", "9876", "CAMINHAO")});
    home_.Put(rec::ItemFileDescriptor(), kItemFile,
              {Item("DIESEL", "OLEO DIESEL S10", '1'), Item("FILTRO-1", "FILTRO DE OLEO", '0')});
    home_.Put(rec::ServiceFileDescriptor(), kServiceFile, {Service("TROCA-OLEO", "TROCA DE OLEO")});
    home_.Put(rec::PostingFileDescriptor(), kPostingFile, FleetPostings());
  }

  // One listing of ABC1234 for the period and choices; the spool it wrote.
  std::string List(const std::string& start, const std::string& end, const std::string& choices,
                   const std::string& factor = "0000010000") {
    const std::string script =
        "expect DESABILITAR\n  set PLACA abc-1234\n  action 0\n"
        "expect ROTINA1\n  check PLACA ABC1234\n  action 0\n"
        "expect ROTINA2\n  set DATA_INICIAL " + start + "\n  set DATA_FINAL " + end +
        "\n  set COMBUSTIVEIS " + choices.substr(0, 1) + "\n  set PECAS " + choices.substr(1, 1) +
        "\n  set SERVICOS " + choices.substr(2, 1) + "\n  action 0\n"
        "expect PROCESSAR\n  action 0\n"
        "expect DESABILITAR\n  action Z\n";
    EXPECT_EQ(home_.Run("QVMAN12", script, factor), 0);
    EXPECT_THAT(home_.Failures(), IsEmpty()) << home_.Read("transcript.txt");
    const std::vector<std::string> printed = home_.Printed();
    EXPECT_EQ(printed.size(), 1u);
    EXPECT_EQ(home_.Read(kSpool), printed.empty() ? "" : printed.back());
    return home_.Read(kSpool);
  }

  HistoryHome home_;
};

// The detail lines of a spool: those that begin with a date.
std::vector<std::string> Details(const std::string& spool) {
  std::vector<std::string> out;
  static const std::regex date("^[0-9]{2}/[0-9]{2}/[0-9]{4} ");
  std::size_t from = 0;
  while (from < spool.size()) {
    std::size_t to = spool.find('\r', from);
    if (to == std::string::npos) to = spool.size();
    const std::string line = spool.substr(from, to - from);
    if (std::regex_search(line, date)) out.push_back(line);
    from = spool.find_first_not_of("\r\n\f", to);
    if (from == std::string::npos) break;
  }
  return out;
}

std::string Head() {
  return kVehicleLine + "\r\n\n" + kDashes + "\r\n" + kHeading + "\r\n\n";
}

TEST(Qvman12Definition, MatchesTheDataBlock) {
  qv::forms::ProgramLayout layout;
  layout.program = "QVMAN12";
  layout.version = 119;
  layout.size = 3172;
  layout.message_offset = 2;
  layout.message_width = 100;
  layout.fields = {{"ACAO", 0, 1},           {"QTDE_LISTA", 172, 3},
                   {"PESQUISA_VEICULO", 175, 20}, {"VEICULOS[1]", 195, 29},
                   {"VEICULOS[1].PLACA", 215, 9}, {"VEICULOS[100]", 3066, 29},
                   {"PLACA", 3115, 9},       {"FROTA", 3124, 9},
                   {"DESCRICAO_VEICULO", 3133, 20}, {"DATA_INICIAL", 3153, 8},
                   {"DATA_FINAL", 3161, 8},  {"COMBUSTIVEIS", 3169, 1},
                   {"PECAS", 3170, 1},       {"SERVICOS", 3171, 1}};
  const std::string definition = (qv::testing::BuildProgramFolder() / "QVMAN12.qvf").string();
  EXPECT_THAT(qv::forms::CheckDefinitionFile(definition, layout), IsEmpty());
}

// Fuels alone from 5 March, value factor 2: the reading of 1 March is the
// previous one, the falling reading of 15 March says so and counts nothing,
// the filter and the service are not fuels, a posting of an item no longer
// on file and the postings of the vehicles beside ABC1234 are not listed.
TEST_F(Qvman12, TheFuelModeListingByteForByte) {
  const std::string spool = List("05032024", "31032024", "100", "0000020000");
  auto line = [](const char* date, const char* reading, const char* quantity, const char* total,
                 const char* revalued, const char* text) {
    return Line({{0, date}, {11, "OLEO DIESEL S10"}, {37, reading}, {50, "2"}, {52, quantity},
                 {65, total}, {76, revalued}, {87, text}}) + "\r\n";
  };
  EXPECT_EQ(spool,
            Head() +
                line("05/03/2024", "  10.000,0", "     50,0000", "    250,00", "    500,00",
                     "ABASTECIMENTO") +
                line("10/03/2024", "  10.500,0", "     40,0000", "    200,00", "    400,00",
                     "ABASTECIMENTO") +
                line("15/03/2024", "  10.400,0", "     30,0000", "    150,00", "    300,00",
                     "ERRO LANCAMENTO ANTERIOR") +
                line("20/03/2024", "  11.000,0", "     45,0000", "    225,00", "    450,00",
                     "ABASTECIMENTO") +
                // 1.200,0 km over 135 units: 8,888 (8,8888...).
                Line({{52, "    165,0000"}, {65, "    825,00"}, {76, "  1.650,00"},
                      {87, "KM TOTAL:"}, {96, "   1.200,0"}, {106, " CONSUMO: "},
                      {116, "  8,888"}}) + "\r\n");
}

TEST_F(Qvman12, TheChoicesPickTheKindsAndOnlyFuelsAloneAddTheConsumption) {
  struct Case {
    const char* choices;
    std::vector<std::string> listed;  // date and description of each line
    bool consumption;
  } const cases[] = {
      {"111",
       {"01/03 OLEO DIESEL S10", "05/03 OLEO DIESEL S10", "10/03 OLEO DIESEL S10",
        "10/03 FILTRO DE OLEO", "10/03 TROCA DE OLEO", "15/03 OLEO DIESEL S10",
        "20/03 OLEO DIESEL S10"},
       false},
      {"110",
       {"01/03 OLEO DIESEL S10", "05/03 OLEO DIESEL S10", "10/03 OLEO DIESEL S10",
        "10/03 FILTRO DE OLEO", "15/03 OLEO DIESEL S10", "20/03 OLEO DIESEL S10"},
       false},
      {"010", {"10/03 FILTRO DE OLEO"}, false},
      {"001", {"10/03 TROCA DE OLEO"}, false},
      {"000", {}, false},
      {"100",
       {"01/03 OLEO DIESEL S10", "05/03 OLEO DIESEL S10", "10/03 OLEO DIESEL S10",
        "15/03 OLEO DIESEL S10", "20/03 OLEO DIESEL S10"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choices);
    for (const std::string& f : home_.Files()) {
      if (f.rfind("C/QV/TMP/IMPRESSOS/", 0) == 0) std::filesystem::remove(home_.Host(f));
    }
    const std::string spool = List("00000000", "00000000", c.choices);
    std::vector<std::string> listed;
    for (const std::string& d : Details(spool)) {
      std::string name = d.substr(11, 25);
      name.erase(name.find_last_not_of(' ') + 1);
      listed.push_back(d.substr(0, 5) + " " + name);
    }
    EXPECT_EQ(listed, c.listed);
    EXPECT_EQ(spool.find("KM TOTAL:") != std::string::npos, c.consumption);
  }
}

// Without a previous reading the first fuel posting only sets it: its
// quantity counts in the total, not in the consumption.
TEST_F(Qvman12, WithoutAReadingBeforeThePeriodTheFirstFuelOnlySetsIt) {
  const std::string spool = List("00000000", "31032024", "100");
  const std::vector<std::string> details = Details(spool);
  ASSERT_EQ(details.size(), 5u);
  // 1 March (9.800,0, 40 units) only sets the reading; then 200,0 + 500,0
  // + 500,0 on 50 + 40 + 45 units, the fall of 15 March counting nothing.
  // The quantity total holds all five: 205.
  EXPECT_THAT(spool, ::testing::HasSubstr(Line({{52, "    205,0000"}, {65, "  1.025,00"},
                                                {76, "  1.025,00"}, {87, "KM TOTAL:"},
                                                {96, "   1.200,0"}, {106, " CONSUMO: "},
                                                {116, "  8,888"}}) + "\r\n"));
}

TEST_F(Qvman12, AnEmptySelectionStillPrintsTheHeadingsAndZeroTotals) {
  const std::string zeros = Line({{65, "      0,00"}, {76, "      0,00"}}) + "\r\n";
  EXPECT_EQ(List("20032024", "01032024", "111"), Head() + zeros);  // start after end
  for (const std::string& f : home_.Files()) {
    if (f.rfind("C/QV/TMP/IMPRESSOS/", 0) == 0) std::filesystem::remove(home_.Host(f));
  }
  EXPECT_EQ(List("01042024", "00000000", "111"), Head() + zeros);  // nothing since
}

TEST_F(Qvman12, AZeroValueFactorRevaluesToZero) {
  const std::vector<std::string> details = Details(List("10032024", "10032024", "011", "0000000000"));
  ASSERT_EQ(details.size(), 2u);
  EXPECT_EQ(details[0], Line({{0, "10/03/2024"}, {11, "FILTRO DE OLEO"}, {37, "  10.500,0"},
                              {50, "0"}, {52, "      1,0000"}, {65, "     20,00"},
                              {76, "      0,00"}, {87, "OFICINA DO ZE"}}));
  EXPECT_EQ(details[1], Line({{0, "10/03/2024"}, {11, "TROCA DE OLEO"}, {37, "  10.500,0"},
                              {50, "2"}, {52, "      1,5000"}, {65, "    120,00"},
                              {76, "      0,00"}, {87, "TROCA NA GARAGEM"}}));
}

TEST_F(Qvman12, TheVehicleIsFoundByItsFleetNumber) {
  const std::string script =
      "expect DESABILITAR\n  action 0\n"
      "expect ROTINA0\n  set PESQUISA_VEICULO 9876\n  action 0\n"
      "expect LE-VEICULO\n  check QTDE_LISTA 1\n  select VEICULOS 1\n"
      "expect ROTINA1\n  check PLACA XYZ9876\n  check FROTA 9876\n"
      "  check DESCRICAO_VEICULO CAMINHAO\n  action 0\n"
      "expect ROTINA2\n  action D\n"
      "expect DESABILITAR\n  set PLACA ZZZ-0000\n  action 0\n"
      "expect MENSAGEM\n  message \"Veículo não cadastrado\"\n"
      "expect DESABILITAR\n  action Z\n";
  EXPECT_EQ(home_.Run("QVMAN12", script), 0);
  EXPECT_THAT(home_.Failures(), IsEmpty()) << home_.Read("transcript.txt");
  EXPECT_THAT(home_.Printed(), IsEmpty());
}

// A page holds the heading and 64 lines: the 64th takes the counter to 66,
// a blank line with a form feed and the heading follow, also when no line
// is left (the totals then stand alone on the new page).
TEST_F(Qvman12, ThePageBreaksAfterThe64thLine) {
  for (int count : {64, 65}) {
    SCOPED_TRACE(count);
    std::vector<std::string> postings;
    for (int n = 1; n <= count; ++n) {
      PostingSpec p = Diesel("20240301", 100000, 10000);
      p.sequence = qv::testing::Digits(n, 2);
      postings.push_back(Posting(p));
    }
    home_.Put(rec::PostingFileDescriptor(), kPostingFile, postings);
    for (const std::string& f : home_.Files()) {
      if (f.rfind("C/QV/TMP/IMPRESSOS/", 0) == 0) std::filesystem::remove(home_.Host(f));
    }
    const std::string spool = List("00000000", "00000000", "110");
    const std::string detail = Line({{0, "01/03/2024"}, {11, "OLEO DIESEL S10"},
                                     {37, "  10.000,0"}, {50, "2"}, {52, "      1,0000"},
                                     {65, "      5,00"}, {76, "      5,00"},
                                     {87, "ABASTECIMENTO"}}) + "\r\n";
    std::string expected = Head();
    for (int n = 1; n <= 64; ++n) expected += detail;
    expected += "\r\f" + kHeading + "\r\n\n";
    for (int n = 65; n <= count; ++n) expected += detail;
    expected += Line({{65, count == 64 ? "    320,00" : "    325,00"},
                      {76, count == 64 ? "    320,00" : "    325,00"}}) + "\r\n";
    EXPECT_EQ(spool, expected);
  }
}

TEST_F(Qvman12, AFormsFailureBeforeTheListingPrintsNothing) {
  for (const char* at : {"PROCESSAR", "ROTINA2"}) {
    SCOPED_TRACE(at);
    std::string script =
        "expect DESABILITAR\n  set PLACA ABC1234\n  action 0\n"
        "expect ROTINA1\n  action 0\n";
    script += std::string(at) == "ROTINA2" ? "expect ROTINA2\n  fail 5\n"
                                           : "expect ROTINA2\n  action 0\nexpect PROCESSAR\n  fail 5\n";
    home_.Run("QVMAN12", script);
    EXPECT_THAT(home_.Failures(), IsEmpty()) << home_.Read("transcript.txt");
    EXPECT_FALSE(home_.Exists(kSpool));
    EXPECT_THAT(home_.Printed(), IsEmpty());
    // The program returned at once: no further screen.
    EXPECT_EQ(home_.Procedures("QVMAN12").back(), at);
  }
}

// The other program of the workstation holds the spool: the listing waits,
// is refused with a message, and the other's lines stay as they are.
TEST_F(Qvman12, ASpoolHeldByTheOtherProgramIsLeftAlone) {
  home_.Set("QV_SPOOL_WAIT_MS", "100");
  // The other's lines on the disk as they are written, so that the file
  // shows what the refused listing left of them.
  home_.Set("QV_RECFILE_SYNC", "full");
  qv::common::PrintSpool other;
  ASSERT_EQ(other.Open(), qv::common::SpoolOpen::kOpen);
  other.line().Text(0, "OUTRA LISTAGEM");
  other.Write(1);
  const std::string script =
      "expect DESABILITAR\n  set PLACA ABC1234\n  action 0\n"
      "expect ROTINA1\n  action 0\nexpect ROTINA2\n  action 0\nexpect PROCESSAR\n  action 0\n"
      "expect MENSAGEM\n  message \"Impressora em uso por outro programa: tente novamente\"\n"
      "expect DESABILITAR\n  action Z\n";
  EXPECT_EQ(home_.Run("QVMAN12", script), 0);
  EXPECT_THAT(home_.Failures(), IsEmpty()) << home_.Read("transcript.txt");
  EXPECT_EQ(home_.Read(kSpool), "OUTRA LISTAGEM\r\n");
  EXPECT_THAT(home_.Printed(), IsEmpty());
}

// The work file's name is also another program's, with a 58-byte record:
// the listing re-creates it with its own layout.
TEST_F(Qvman12, AWorkFileOfAnotherLayoutIsReplaced) {
  qv::rf::FileDescriptor other;
  other.select_name = "OUTRO";
  other.record_length = 58;
  other.keys = {qv::rf::Key({{0, 30}})};
  home_.Put(other, "C:\\QV\\TMP\\QVMAN12.TMP", {std::string(58, 'X')});
  EXPECT_EQ(Details(List("10032024", "10032024", "010")).size(), 1u);
}

// A posting file that cannot be read: the listing is read as empty, handed
// over with its zero totals, and then the program says why.
TEST_F(Qvman12, APostingFileThatFailsEndsTheListingAndIsNamed) {
  // On the server a file whose table is gone opens and fails at its first
  // read; this case is the open that fails.
  if (home_.on_server()) GTEST_SKIP() << "a damaged file that opens on the server";
  home_.Damage("C/QV/DTA/QVMAN05.DTA", "this is not an indexed file");
  qv::rf::RecordFile probe(rec::PostingFileDescriptor());
  probe.set_path(kPostingFile);
  const qv::rf::Status failure = probe.Open(qv::rf::OpenMode::kInput);
  ASSERT_TRUE(failure.error());
  const std::string script =
      "expect DESABILITAR\n  set PLACA ABC1234\n  action 0\n"
      "expect ROTINA1\n  action 0\nexpect ROTINA2\n  action 0\nexpect PROCESSAR\n  action 0\n"
      "expect MENSAGEM\n"
      "expect DESABILITAR\n  action Z\n";
  EXPECT_EQ(home_.Run("QVMAN12", script), 0);
  EXPECT_THAT(home_.Failures(), IsEmpty()) << home_.Read("transcript.txt");
  EXPECT_THAT(home_.Messages("QVMAN12"),
              ElementsAre(qv::common::FileFailureText(failure, qv::common::FileStep::kRead)));
  EXPECT_THAT(home_.Printed(),
              ElementsAre(Head() + Line({{65, "      0,00"}, {76, "      0,00"}}) + "\r\n"));
}

// Another workstation posts for the same vehicle while the listing runs:
// the listing takes no lock and blocks nobody; it ends whole, with the
// postings that were there and perhaps some of the new ones.
TEST_F(Qvman12, AListingRunsWhileAnotherProcessPostsForTheVehicle) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    qv::rf::RecordFile postings(rec::PostingFileDescriptor());
    postings.set_path(kPostingFile);
    if (!postings.Open(qv::rf::OpenMode::kUpdate).ok()) ::_exit(3);
    home_.Write("C/QV/TMP/posting", "");
    for (int n = 1; n <= 98 && !home_.Exists("C/QV/TMP/stop"); ++n) {
      PostingSpec p = Diesel("20240324", 120000, 10000);
      p.sequence = qv::testing::Digits(n, 2);
      postings.SetRecord(Posting(p));
      if (!postings.Write().ok()) ::_exit(4);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    postings.Close();
    ::_exit(0);
  }
  while (!home_.Exists("C/QV/TMP/posting")) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const std::vector<std::string> details = Details(List("00000000", "00000000", "110"));
  home_.Write("C/QV/TMP/stop", "");
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  ASSERT_GE(details.size(), 6u);
  EXPECT_LE(details.size(), 6u + 98u);
  EXPECT_EQ(details[0].substr(0, 10), "01/03/2024");
}

}  // namespace
