// QVMAN14 run through the loader on a small stock, its screens answered from
// scripts: the card and the listing byte for byte, with the similar group
// merged in date order and the chosen item's postings once, the warranty
// forms, a vehicle no longer on file and service postings left out; one
// vehicle or all; the item search and an item not on file; an empty vehicle
// list; a negative readings run printed as 0; a zero stock and a zero value
// factor; the page break after the 64th line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/file_status/file_status.h"
#include "common/print_spool/print_spool.h"

#include "common/records/item_record.h"
#include "common/records/posting_record.h"
#include "common/records/vehicle_record.h"
#include "platform/forms/definition_check.h"
#include "tests/histories/history_home.h"
#include "tests/support/test_records.h"

namespace {

namespace rec = qv::records;
namespace it = qv::records::item;
using namespace history::testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using qv::testing::Digits;

const std::string kHeading =
    "      DATA SIMILAR              VEICULO                      KM|H INICIAL  KM| FINAL   "
    "GARANTIA GAR       QTDE      TOTAL  CORRIGIDO";

std::string Filter1() {
  std::string r = Item("FILTRO-1", "FILTRO DE OLEO", '0', "FILTROS");
  r.replace(it::kEan.offset, 13, "7891234567890");
  r.replace(it::kTotalStock.offset, 10, Digits(120000, 10));
  r.replace(it::kLastEntryDate.offset, 8, "20240310");
  r.replace(rec::ItemGarageField(1, it::kDailyIssueAverage), 10, Digits(500000, 10));
  r.replace(rec::ItemGarageField(2, it::kDailyIssueAverage), 10, Digits(250000, 10));
  r.replace(it::kLastEntryPrice.offset, 10, Digits(225678, 10));
  r.replace(it::kAverageCost.offset, 10, Digits(201234, 10));
  r.replace(it::kIndexedLastEntryPrice.offset, 10, Digits(110000, 10));
  r.replace(it::kIndexedAverageCost.offset, 10, Digits(100617, 10));
  r.replace(500, 45, Pad("ALFA PECAS", 30) + Pad("1111-1111", 15));
  r.replace(545, 45, Pad("BETA PECAS", 30) + Pad("2222-2222", 15));
  r.replace(590, 45, Pad("GAMA PECAS", 30) + Pad("3333-3333", 15));
  return r;
}

PostingSpec Part(std::string plate, std::string code, std::string date, long long reading,
                 long long final_reading) {
  PostingSpec p;
  p.plate = std::move(plate);
  p.code = std::move(code);
  p.date = std::move(date);
  p.reading = reading;
  p.final_reading = final_reading;
  p.unit_value = 200000;
  p.reference = 100000;
  return p;
}

class Qvman14 : public ::testing::Test {
 protected:
  void SetUp() override {
    home_.Put(rec::VehicleFileDescriptor(), kVehicleFile,
              {Vehicle("ABC1234", "1234", "ONIBUS URBANO"), Vehicle("XYZ9876", "9876", "CAMINHAO")});
    home_.Put(rec::ItemFileDescriptor(), kItemFile,
              {Filter1(), Item("FILTRO-2", "FILTRO DE OLEO ALT", '0', "FILTROS"),
               Item("FILTRO-3", "FILTRO VELHO", '0', "FILTROS"),
               Item("DIESEL", "OLEO DIESEL S10", '1')});
    PostingSpec warranty_date = Part("ABC1234", "FILTRO-1", "20240305", 100000, 105000);
    warranty_date.warranty_kind = '1';
    warranty_date.warranty = "05092024";
    PostingSpec warranty_reading = Part("XYZ9876", "FILTRO-1", "20240305", 50000, 0);
    warranty_reading.warranty_kind = '2';
    warranty_reading.warranty = "00060000";
    warranty_reading.quantity = 20000;
    warranty_reading.garage = '0';
    PostingSpec group = Part("ABC1234", "FILTRO-2", "20240305", 100000, 98000);
    group.unit_value = 180000;
    group.reference = 90000;
    PostingSpec gone = Part("VELHO99", "FILTRO-3", "20240310", 0, 0);
    PostingSpec service = Part("ABC1234", "FILTRO-1", "20240312", 0, 0);
    service.type = '2';
    PostingSpec late = Part("ABC1234", "FILTRO-1", "20240401", 0, 0);
    PostingSpec fuel = Part("ABC1234", "DIESEL", "20240305", 100000, 90000);
    home_.Put(rec::PostingFileDescriptor(), kPostingFile,
              {Posting(warranty_date), Posting(warranty_reading), Posting(group), Posting(gone),
               Posting(service), Posting(late), Posting(fuel)});
  }

  // One listing of `code` for all vehicles or one plate; the spool written.
  std::string List(const std::string& code, const std::string& plate, const std::string& start,
                   const std::string& end, const std::string& factor = "0000020000") {
    std::string script =
        "expect DESABILITAR\n  set CODIGO " + code + "\n  action 0\n"
        "expect ROTINA1\n  action 0\n";
    script += plate.empty() ? "expect ROTINA2\n  action 2\n"
                            : "expect ROTINA2\n  set PLACA " + plate + "\n  action 0\n";
    script += "expect ROTINA4\n  action 0\n"
              "expect ROTINA5\n  set DATA_INICIAL " + start + "\n  set DATA_FINAL " + end +
              "\n  action 0\n"
              "expect IMPRIMIR\n  action 0\n"
              "expect DESABILITAR\n  action Z\n";
    for (const std::string& f : home_.Files()) {
      if (f.rfind("C/QV/TMP/IMPRESSOS/", 0) == 0) std::filesystem::remove(home_.Host(f));
    }
    EXPECT_EQ(home_.Run("QVMAN14", script, factor), 0);
    EXPECT_THAT(home_.Failures(), IsEmpty()) << home_.Read("transcript.txt");
    const std::vector<std::string> printed = home_.Printed();
    EXPECT_EQ(printed.size(), 1u);
    return printed.empty() ? "" : printed.back();
  }

  HistoryHome home_;
};

std::string Card() {
  return Line({{0, "Codigo: FILTRO-1             - DESCRICAO: FILTRO DE OLEO"}}) + "\r\n\n" +
         Line({{0, "EAN: 7891234567890 - GRUPO SIMILAR: FILTROS    - ESTOQUE TOTAL:      12,0000"
                   " - ULT.ENTRADA: 10/03/2024 - DURACAO PREVISTA:      16"}}) + "\r\n\n" +
         Line({{0, "ULT.CUSTO:      22,56 - VALOR MEDIO:      20,12 - ULT.CUSTO CORRIGIDO:      "
                   "22,00 - VALOR MEDIO CORRIGIDO:      20,12"}}) + "\r\n\n" +
         Line({{0, "FORNECEDORES PRINCIPAIS: GAMA PECAS                    -FONE: 3333-3333"}}) +
         "\r\n" +
         Line({{25, "BETA PECAS                    -FONE: 2222-2222"}}) + "\r\n" +
         Line({{25, "ALFA PECAS                    -FONE: 1111-1111"}}) + "\r\n" +
         std::string(132, '-') + "\r\n" + kHeading + "\r\n\n";
}

TEST(Qvman14Definition, MatchesTheDataBlock) {
  qv::forms::ProgramLayout layout;
  layout.program = "QVMAN14";
  layout.version = 114;
  layout.size = 10239;
  layout.message_offset = 2;
  layout.message_width = 100;
  layout.fields = {{"ACAO", 0, 1},           {"QTDE_LISTA", 172, 3},
                   {"PESQUISA_VEICULO", 175, 20}, {"VEICULOS[1].PLACA", 215, 9},
                   {"ITENS[1].CODIGO", 3145, 20}, {"ITENS[100]", 10025, 70},
                   {"PESQUISA_ITEM", 10095, 20},  {"PLACA", 10115, 9},
                   {"FROTA", 10124, 9},           {"DESCRICAO_VEICULO", 10133, 20},
                   {"CODIGO", 10153, 20},         {"DESCRICAO", 10173, 50},
                   {"DATA_INICIAL", 10223, 8},    {"DATA_FINAL", 10231, 8}};
  const std::string definition = (qv::testing::BuildProgramFolder() / "QVMAN14.qvf").string();
  EXPECT_THAT(qv::forms::CheckDefinitionFile(definition, layout), IsEmpty());
}

// All vehicles up to 31 March, value factor 2: the chosen item's postings
// (flag "0", no code shown) and its group's (their code shown) in one date
// order, the chosen item once; the posting of 1 April, the service posting
// and the fuel of another group left out; a plate no longer on file shows
// itself; the run averages +500,0 and -200,0.
TEST_F(Qvman14, TheCardAndTheListingByteForByte) {
  const std::string spool = List("FILTRO-1", "", "00000000", "31032024");
  EXPECT_EQ(spool,
            Card() +
                Line({{0, "05/03/2024"}, {32, "ABC1234"}, {42, "ONIBUS URBANO"},
                      {63, "  10.000,0"}, {74, "  10.500,0"}, {85, "05/09/2024"}, {96, "2"},
                      {98, "      1,0000"}, {111, "     20,00"}, {122, "     20,00"}}) + "\r\n" +
                Line({{0, "05/03/2024"}, {32, "XYZ9876"}, {42, "CAMINHAO"}, {63, "   5.000,0"},
                      {74, "       0,0"}, {85, "  60.000,0"}, {96, "0"}, {98, "      2,0000"},
                      {111, "     40,00"}, {122, "     40,00"}}) + "\r\n" +
                Line({{0, "05/03/2024"}, {11, "FILTRO-2"}, {32, "ABC1234"}, {42, "ONIBUS URBANO"},
                      {63, "  10.000,0"}, {74, "   9.800,0"}, {96, "2"}, {98, "      1,0000"},
                      {111, "     18,00"}, {122, "     18,00"}}) + "\r\n" +
                Line({{0, "10/03/2024"}, {11, "FILTRO-3"}, {32, "VELHO99"}, {42, "VELHO99"},
                      {63, "       0,0"}, {74, "       0,0"}, {96, "2"}, {98, "      1,0000"},
                      {111, "     20,00"}, {122, "     20,00"}}) + "\r\n" +
                Line({{74, "     150,0"}, {98, "      5,0000"}, {111, "     98,00"},
                      {122, "     98,00"}}) + "\r\n");
}

TEST_F(Qvman14, OneVehicleListsOnlyItsPostingsOfTheItemAndTheGroup) {
  const std::string spool = List("FILTRO-1", "abc1234", "00000000", "00000000");
  const std::string lines = spool.substr(Card().size());
  EXPECT_EQ(lines.substr(0, 10), "05/03/2024");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\r'), 4);  // 3 lines and the totals
  EXPECT_EQ(lines.find("XYZ9876"), std::string::npos);
  EXPECT_EQ(lines.find("VELHO99"), std::string::npos);
  EXPECT_NE(lines.find("01/04/2024"), std::string::npos);  // no end: the April posting
  EXPECT_NE(lines.find("FILTRO-2"), std::string::npos);
}

// An item without a similar group lists its own postings; a falling run
// averages below zero and prints 0,0. A zero stock makes no duration and a
// zero factor no corrected value.
TEST_F(Qvman14, ANegativeRunPrintsZeroAndAZeroFactorCorrectsNothing) {
  const std::string spool = List("DIESEL", "", "00000000", "00000000", "0000000000");
  EXPECT_NE(spool.find(" - DURACAO PREVISTA:       0\r\n"), std::string::npos) << spool;
  EXPECT_EQ(spool.substr(spool.rfind(kHeading) + kHeading.size()),
            "\r\n\n" +
                Line({{0, "05/03/2024"}, {32, "ABC1234"}, {42, "ONIBUS URBANO"},
                      {63, "  10.000,0"}, {74, "   9.000,0"}, {96, "2"}, {98, "      1,0000"},
                      {111, "     20,00"}, {122, "      0,00"}}) + "\r\n" +
                Line({{74, "       0,0"}, {98, "      1,0000"}, {111, "     20,00"},
                      {122, "      0,00"}}) + "\r\n");
}

TEST_F(Qvman14, TheItemIsSearchedOrRefused) {
  const std::string script =
      "expect DESABILITAR\n  set CODIGO NAO-EXISTE\n  action 0\n"
      "expect MENSAGEM\n  message \"Ítem não cadastrado\"\n"
      "expect DESABILITAR\n  set CODIGO \"\"\n  action 0\n"
      "expect ROTINA0\n  set PESQUISA_ITEM FILTRO\n  action 0\n"
      // The code, description and similar passes each find the three filters.
      "expect LE-PECA\n  check QTDE_LISTA 9\n  select ITENS 2\n"
      "expect ROTINA1\n  check CODIGO FILTRO-2\n  check DESCRICAO \"FILTRO DE OLEO ALT\"\n"
      "  action 0\n"
      "expect ROTINA2\n  action D\n"
      "expect DESABILITAR\n  set CODIGO \"\"\n  action 0\n"
      "expect ROTINA0\n  set PESQUISA_ITEM QQQ\n  action 0\n"
      "expect DESABILITAR\n  action Z\n";
  EXPECT_EQ(home_.Run("QVMAN14", script), 0);
  EXPECT_THAT(home_.Failures(), IsEmpty()) << home_.Read("transcript.txt");
  EXPECT_THAT(home_.Printed(), IsEmpty());
}

// The vehicle search finds nothing: "D" without a screen, then the blank
// plate is a vehicle not on file and a new pass starts.
TEST_F(Qvman14, AnEmptyVehicleListEndsInVehicleNotOnFile) {
  const std::string script =
      "expect DESABILITAR\n  set CODIGO FILTRO-1\n  action 0\n"
      "expect ROTINA1\n  action 0\n"
      "expect ROTINA2\n  action 0\n"
      "expect ROTINA3\n  set PESQUISA_VEICULO QQQ\n  action 0\n"
      "expect MENSAGEM\n  message \"Veículo não cadastrado\"\n"
      "expect DESABILITAR\n  action 0\n"
      "expect ROTINA1\n  action 0\n"
      "expect ROTINA2\n  action 0\n"
      "expect ROTINA3\n  set PESQUISA_VEICULO 98\n  action 0\n"
      "expect LE-VEICULO\n  select VEICULOS 1\n"
      "expect ROTINA4\n  check PLACA XYZ9876\n  check DESCRICAO_VEICULO CAMINHAO\n  action 0\n"
      "expect ROTINA5\n  action D\n"
      "expect DESABILITAR\n  action Z\n";
  EXPECT_EQ(home_.Run("QVMAN14", script), 0);
  EXPECT_THAT(home_.Failures(), IsEmpty()) << home_.Read("transcript.txt");
}

// Sixty-five postings: the 64th ends the first page, the 65th follows the
// repeated heading; the card is printed once.
TEST_F(Qvman14, ThePageBreaksAfterThe64thLine) {
  std::vector<std::string> postings;
  for (int n = 1; n <= 65; ++n) {
    PostingSpec p = Part("ABC1234", "FILTRO-1", "20240301", 0, 0);
    p.sequence = Digits(n, 2);
    postings.push_back(Posting(p));
  }
  home_.Put(rec::PostingFileDescriptor(), kPostingFile, postings);
  const std::string spool = List("FILTRO-1", "", "00000000", "00000000");
  const std::string detail = Line({{0, "01/03/2024"}, {32, "ABC1234"}, {42, "ONIBUS URBANO"},
                                   {63, "       0,0"}, {74, "       0,0"}, {96, "2"},
                                   {98, "      1,0000"}, {111, "     20,00"},
                                   {122, "     20,00"}}) + "\r\n";
  std::string expected = Card();
  for (int n = 1; n <= 64; ++n) expected += detail;
  expected += "\r\f" + kHeading + "\r\n\n" + detail;
  expected += Line({{74, "       0,0"}, {98, "     65,0000"}, {111, "  1.300,00"},
                    {122, "  1.300,00"}}) + "\r\n";
  EXPECT_EQ(spool, expected);
}

}  // namespace

namespace {

// Another process of the workstation (the report launcher beside the main
// program) holds the spool: the item history waits, is refused with a
// message and leaves the other's listing whole; once the holder has handed
// over, the next listing prints.
TEST_F(Qvman14, AListingOfAnotherProcessKeepsTheSpoolUntilItsHandOff) {
  home_.Set("QV_SPOOL_WAIT_MS", "150");
  // The holder's lines on the disk as they are written, so that the file
  // shows what the refused listing left of them.
  home_.Set("QV_RECFILE_SYNC", "full");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    qv::common::PrintSpool spool;
    if (spool.Open() != qv::common::SpoolOpen::kOpen) ::_exit(3);
    spool.line().Text(0, "LISTAGEM DO OUTRO PROGRAMA");
    spool.Write(1);
    home_.Write("C/QV/TMP/holding", "");
    while (!home_.Exists("C/QV/TMP/release")) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::_exit(spool.HandOff() == 0 ? 0 : 4);
  }
  while (!home_.Exists("C/QV/TMP/holding")) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const std::string refused =
      "expect DESABILITAR\n  set CODIGO FILTRO-1\n  action 0\n"
      "expect ROTINA1\n  action 0\nexpect ROTINA2\n  action 2\n"
      "expect ROTINA4\n  action 0\nexpect ROTINA5\n  action 0\nexpect IMPRIMIR\n  action 0\n"
      "expect MENSAGEM\n  message \"Impressora em uso por outro programa: tente novamente\"\n"
      "expect DESABILITAR\n  action Z\n";
  EXPECT_EQ(home_.Run("QVMAN14", refused), 0);
  EXPECT_THAT(home_.Failures(), IsEmpty()) << home_.Read("transcript.txt");
  EXPECT_EQ(home_.Read(kSpool), "LISTAGEM DO OUTRO PROGRAMA\r\n");
  home_.Write("C/QV/TMP/release", "");
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_THAT(home_.Printed(), ElementsAre("LISTAGEM DO OUTRO PROGRAMA\r\n"));
  EXPECT_EQ(List("FILTRO-1", "", "00000000", "31032024").substr(0, Card().size()), Card());
}

// A posting file that cannot be read: the card and a totals line of zeros
// are handed over, then the program says why.
TEST_F(Qvman14, APostingFileThatFailsEndsTheListingAndIsNamed) {
  // On the server a file whose table is gone opens and fails at its first
  // read; this case is the open that fails.
  if (home_.on_server()) GTEST_SKIP() << "a damaged file that opens on the server";
  home_.Damage("C/QV/DTA/QVMAN05.DTA", "this is not an indexed file");
  qv::rf::RecordFile probe(rec::PostingFileDescriptor());
  probe.set_path(kPostingFile);
  const qv::rf::Status failure = probe.Open(qv::rf::OpenMode::kInput);
  ASSERT_TRUE(failure.error());
  const std::string script =
      "expect DESABILITAR\n  set CODIGO FILTRO-1\n  action 0\n"
      "expect ROTINA1\n  action 0\nexpect ROTINA2\n  action 2\n"
      "expect ROTINA4\n  action 0\nexpect ROTINA5\n  action 0\nexpect IMPRIMIR\n  action 0\n"
      "expect MENSAGEM\n"
      "expect DESABILITAR\n  action Z\n";
  EXPECT_EQ(home_.Run("QVMAN14", script, "0000020000"), 0);
  EXPECT_THAT(home_.Failures(), IsEmpty()) << home_.Read("transcript.txt");
  EXPECT_THAT(home_.Messages("QVMAN14"),
              ElementsAre(qv::common::FileFailureText(failure, qv::common::FileStep::kRead)));
  EXPECT_THAT(home_.Printed(),
              ElementsAre(Card() + Line({{74, "       0,0"}, {98, "      0,0000"},
                                         {111, "      0,00"}, {122, "      0,00"}}) + "\r\n"));
}

// Both programs create the master files they read when they are missing, in
// their own order, and leave at "Z".
TEST(HistoriesStart, MissingMasterFilesAreCreatedEmpty) {
  for (const char* program : {"QVMAN12", "QVMAN14"}) {
    SCOPED_TRACE(program);
    HistoryHome home;
    EXPECT_EQ(home.Run(program, "expect DESABILITAR\n  action Z\n"), 0);
    EXPECT_THAT(home.Failures(), IsEmpty());
    for (const char* f : {"QVMAN01.DTA", "QVMAN02.DTA", "QVMAN05.DTA"}) {
      EXPECT_TRUE(home.Exists(std::string("C/QV/DTA/") + f)) << f;
    }
    EXPECT_EQ(home.Exists("C/QV/DTA/QVMAN03.DTA"), std::string(program) == "QVMAN12");
  }
}

}  // namespace
