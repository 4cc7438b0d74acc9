// QVMAN15's exports and viewer run through the loader: AGENDA.CSV and
// FROTA.CSV byte for byte, the date messages, the viewer started once with
// the file as its argument (a recording program); options "9" and "A": the
// settings messages, the stop at an empty file, a lower-case name, a pick
// given up or not in the list, a failed copy.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/records/item_record.h"
#include "common/records/operation_account_record.h"
#include "common/records/person_record.h"
#include "common/records/posting_record.h"
#include "common/records/vehicle_operation_record.h"
#include "common/records/vehicle_record.h"
#include "common/records/viewer_setting_record.h"
#include "platform/sys/text.h"
#include "tests/lists/lists_home.h"
#include "tests/support/test_records.h"

namespace {

namespace rec = qv::records;
using namespace lists::testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using qv::testing::Digits;

// One option chosen on the main screen, then the end of the program. The settings are script lines
// that go before the action, so each needs its own newline. The second expect holds only if the
// option comes back to the main screen.
std::string Option(char code, const std::string& settings) {
  return "expect INICIA\n" + settings + "  action " + std::string(1, code) +
         "\nexpect INICIA\n  action 0\n";
}

class Qvman15Exports : public ::testing::Test {
 protected:
  // gtest builds the fixture anew for each test, so these five one-entry tables are written into a
  // fresh workstation before the test body runs.
  void SetUp() override {
    for (int t = 1; t <= 5; ++t) {
      home_.Write("C/QV/DTA/TAB0" + std::to_string(t) + ".INI", "001 NENHUM\r\n");
    }
  }
  // The viewer settings with a program that writes its arguments to
  // C/QV/TMP/viewer.txt.
  void Viewer() {
    // The script finds TMP from its own path, whatever folder it is started in. It appends, so
    // each start leaves a line of its own and a second start can't hide behind the first.
    const auto program = home_.Write("C/QV/PRG/viewer.sh",
                                     "#!/bin/sh\necho \"$@\" >> \"$(dirname \"$0\")/../TMP/viewer.txt\"\n");
    // Without the execute permission the host would refuse to start the script.
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    std::string r(rec::kViewerSettingRecordLength, ' ');
    r.replace(0, 4, "CSV ");
    // The path takes the place of as many blanks as it has characters, so the record keeps its
    // length as long as the path fits behind offset 24.
    r.replace(24, program.string().size(), program.string());
    home_.Put(rec::ViewerSettingDescriptor(), "C:\\QV\\PRG\\QVMAND1.DTA", {r});
  }
  // The viewer runs beside the test, so its file may come late: the wait is up to 100 times 20 ms,
  // two seconds in all. It ends as soon as the file exists, which says nothing of how many starts
  // are still to come. The split below counts on the newline that echo puts after each line.
  std::vector<std::string> ViewerCalls() {
    for (int i = 0; i < 100 && !home_.Exists("C/QV/TMP/viewer.txt"); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::vector<std::string> out;
    std::string all = home_.Read("C/QV/TMP/viewer.txt");
    for (std::size_t at = 0; at < all.size();) {
      const std::size_t nl = all.find('\n', at);
      out.push_back(all.substr(at, nl - at));
      at = nl + 1;
    }
    return out;
  }
  // Hides the fixture's plain run behind one that also demands a transcript without FAILED lines,
  // so a wrong check or message in a script fails the test even when the return code is 0. The
  // expectation doesn't stop the test; the code still goes back to the caller.
  int Run(const std::string& script) {
    const int rc = home_.Run(script);
    EXPECT_THAT(home_.Failures(), IsEmpty()) << home_.Read("transcript.txt");
    return rc;
  }
  ListsHome home_;
};

// The record is plate 9, code 6, two dates of 8, hours 3, four fixed digits, note 20 and 10
// blanks, 68 bytes in all. Only plate and note are padded, so the other arguments must come at
// full width. Hours are in tenths: 085 is printed as 8,5. An end of 00000000 means the operation
// is still open.
std::string Operation(std::string plate, std::string code, std::string start, std::string end,
                      std::string hours, std::string note) {
  return Pad(plate, 9) + code + start + end + hours + "1000" + Pad(note, 20) + std::string(10, ' ');
}
// The owner is the six-digit code of a Person; this is the link by which the schedule gets from an
// operation to its client.
std::string Account(std::string code, std::string name, std::string owner) {
  return code + Pad(name, 30) + owner + std::string(20, ' ');
}
// Address, city and telephone are the same for each person made here, and AgendaLine expects these
// same texts, so a change must be made in both places.
std::string Person(std::string code, std::string name) {
  std::string r(rec::kPersonRecordLength, ' ');
  r.replace(0, 6, code);
  r.replace(20, 40, Pad(name, 40));
  r.replace(60, 30, Pad("RUA A 10", 30));
  r.replace(110, 30, Pad("CAMPINAS", 30));
  r.replace(150, 15, Pad("19 3333-4444", 15));
  return r;
}

const std::string kAgendaHeader =
    "CODIGO;OPERACAO;VEICULO;PREFIXO;DESCRICAO;FUNCI;INICIO;FINAL;HORAS DIA;CLIENTE;ENDERECO;"
    "CIDADE;TELEFONE\r\n";

// Builds a schedule line by column instead of by joining the fields, since the export pads its
// fields to fixed widths: the code fills columns 0 to 5, its semicolon stands at 6, and the
// account begins at 7.
std::string AgendaLine(std::string code, std::string account, std::string plate,
                       std::string fleet, std::string name, std::string note, std::string start,
                       std::string end, std::string hours, std::string person, bool with_person) {
  std::vector<std::pair<int, std::string>> parts = {
      {0, code}, {7, account}, {38, plate}, {48, fleet}, {58, name}, {79, note},
      {100, start}, {111, end}, {122, hours}};
  if (with_person) {
    parts.insert(parts.end(), {{127, person}, {168, "RUA A 10"}, {199, "CAMPINAS"}, {230, "19 3333-4444"}});
  }
  // The twelve semicolons between the thirteen columns are set with or without a person. Line()
  // then drops the trailing blanks, so a line without a client ends at the semicolon of column 229
  // and is 230 characters long before its line end.
  for (int at : {6, 37, 47, 57, 78, 99, 110, 121, 126, 167, 198, 229}) parts.push_back({at, ";"});
  return Line(parts, 300) + "\r\n";
}

// 10/03/2024 alone: ABC1234's first three operations of the day in key
// order (an open one started before, one ending on the day, one whose
// account is missing), not the fourth nor those outside the day; DEF5678
// in the garage; the to date set to the from date; the viewer started
// once with the file.
TEST_F(Qvman15Exports, ScheduleByteForByte) {
  Viewer();
  home_.Put(rec::VehicleFileDescriptor(), kVehicleFile,
            {Vehicle("ABC1234", "F-1", "ONIBUS"), Vehicle("DEF5678", "F-2", "VAN")});
  home_.Put(rec::VehicleOperationDescriptor(), kOperationFile,
            {Operation("ABC1234", "000101", "20240301", "00000000", "085", "OPEN"),
             Operation("ABC1234", "000102", "20240305", "20240310", "120", "ENDS"),
             Operation("ABC1234", "000103", "20240309", "20240309", "080", "BEFORE"),
             Operation("ABC1234", "000104", "20240311", "00000000", "080", "AFTER"),
             Operation("ABC1234", "000199", "20240310", "20240310", "000", "NOACCT"),
             Operation("ABC1234", "000200", "20240310", "20240310", "010", "FOURTH")});
  home_.Put(rec::OperationAccountDescriptor(), kAccountFile,
            {Account("000101", "LINHA CENTRO", "000007"), Account("000102", "FRETE", "000008"),
             Account("000200", "QUARTA", "000007")});
  home_.Put(rec::PersonFileDescriptor(), kPersonFile, {Person("000007", "TRANSPORTES SILVA")});
  // Dates are typed on the screen as day, month, year, while the records hold year, month, day:
  // 10032024 is compared with 20240310.
  EXPECT_EQ(Run("expect INICIA\n" + SelectAll() + "  set DATA_INICIAL 10032024\n  action 6\n"
                "expect INICIA\n  check DATA_FINAL 10032024\n  action 0\n"),
            0);
  // Three ways of lacking data give three different lines. FRETE has its account name but no
  // client, because owner 000008 is not on file; 000199 has no account name but keeps its dates
  // and note; the vehicle without operations gets code 000000, GARAGEM and zero dates.
  EXPECT_EQ(home_.Read("C/QV/TMP/AGENDA.CSV"),
            kAgendaHeader +
                AgendaLine("000101", "LINHA CENTRO", "ABC1234", "F-1", "ONIBUS", "OPEN",
                           "01/03/2024", "00/00/0000", " 8,5", "TRANSPORTES SILVA", true) +
                AgendaLine("000102", "FRETE", "ABC1234", "F-1", "ONIBUS", "ENDS", "05/03/2024",
                           "10/03/2024", "12,0", "", false) +
                AgendaLine("000199", "", "ABC1234", "F-1", "ONIBUS", "NOACCT", "10/03/2024",
                           "10/03/2024", " 0,0", "", false) +
                AgendaLine("000000", "GARAGEM", "DEF5678", "F-2", "VAN", "", "00/00/0000",
                           "00/00/0000", " 0,0", "", false));
  EXPECT_THAT(ViewerCalls(), ElementsAre(home_.Host("C/QV/TMP/AGENDA.CSV").string()));
}

// An account and its owner met again by a second vehicle give the same texts,
// and an account whose owner is not on file, or a missing account, met
// between them, lends none of theirs.
TEST_F(Qvman15Exports, ScheduleAccountsMetAgainKeepTheirOwnTexts) {
  Viewer();
  home_.Put(rec::VehicleFileDescriptor(), kVehicleFile,
            {Vehicle("ABC1234", "F-1", "ONIBUS"), Vehicle("DEF5678", "F-2", "VAN")});
  // The order of the records makes the case: 000102, without an owner on file, comes between the
  // two meetings with 000101, and the missing 000199 comes straight after an account that has both
  // its texts.
  home_.Put(rec::VehicleOperationDescriptor(), kOperationFile,
            {Operation("ABC1234", "000101", "20240310", "20240310", "080", "UM"),
             Operation("ABC1234", "000102", "20240310", "20240310", "080", "DOIS"),
             Operation("DEF5678", "000101", "20240310", "20240310", "080", "TRES"),
             Operation("DEF5678", "000199", "20240310", "20240310", "080", "QUATRO")});
  home_.Put(rec::OperationAccountDescriptor(), kAccountFile,
            {Account("000101", "LINHA CENTRO", "000007"), Account("000102", "FRETE", "000008")});
  home_.Put(rec::PersonFileDescriptor(), kPersonFile, {Person("000007", "TRANSPORTES SILVA")});
  EXPECT_EQ(Run("expect INICIA\n" + SelectAll() + "  set DATA_INICIAL 10032024\n  action 6\n"
                "expect INICIA\n  action 0\n"),
            0);
  auto line = [](const char* code, const char* account, const char* plate, const char* fleet,
                 const char* name, const char* note, bool person) {
    return AgendaLine(code, account, plate, fleet, name, note, "10/03/2024", "10/03/2024",
                      " 8,0", person ? "TRANSPORTES SILVA" : "", person);
  };
  // The third line must have the client back after FRETE had none, and the fourth must be blank in
  // both account and client although the line before it had both.
  EXPECT_EQ(home_.Read("C/QV/TMP/AGENDA.CSV"),
            kAgendaHeader + line("000101", "LINHA CENTRO", "ABC1234", "F-1", "ONIBUS", "UM", true) +
                line("000102", "FRETE", "ABC1234", "F-1", "ONIBUS", "DOIS", false) +
                line("000101", "LINHA CENTRO", "DEF5678", "F-2", "VAN", "TRES", true) +
                line("000199", "", "DEF5678", "F-2", "VAN", "QUATRO", false));
}

TEST_F(Qvman15Exports, ScheduleDateMessagesLeaveAnEarlierExport) {
  home_.Write("C/QV/TMP/AGENDA.CSV", "EARLIER\r\n");
  // Both refusals happen in one run. The first leaves the from date at zero; the second has a from
  // date of the 10th and a to date of the 9th. After each message the main screen must come back
  // and take new dates.
  EXPECT_EQ(Run("expect INICIA\n  set DATA_FINAL 10032024\n  action 6\n"
                "expect MENSAGEM\n  message \"Data não pode ser zero\"\n"
                "expect INICIA\n  set DATA_INICIAL 10032024\n  set DATA_FINAL 09032024\n  action 6\n"
                "expect MENSAGEM\n  message \"Intervalo de datas inválido\"\n"
                "expect INICIA\n  action 0\n"),
            0);
  // The old text survives only if the dates are checked before the export file is opened for
  // writing.
  EXPECT_EQ(home_.Read("C/QV/TMP/AGENDA.CSV"), "EARLIER\r\n");
}

TEST_F(Qvman15Exports, ScheduleWithoutASelectedVehicleHoldsTheHeaderAlone) {
  Viewer();
  home_.Put(rec::VehicleFileDescriptor(), kVehicleFile, {Vehicle("ABC1234", "F-1", "ONIBUS")});
  // SelectAll() is left out on purpose of the case: no garage, fuel or type is ticked, so the
  // vehicle on file isn't taken.
  EXPECT_EQ(Run(Option('6', "  set DATA_INICIAL 10032024\n")), 0);
  EXPECT_EQ(home_.Read("C/QV/TMP/AGENDA.CSV"), kAgendaHeader);
  // A viewer started by mistake would write its file a little later, so the test gives it 100 ms
  // before looking. ViewerCalls() would wait its full two seconds for a file that must not come.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(home_.Exists("C/QV/TMP/viewer.txt"));
}

// The litres go into the quantity with four decimals, so 500000 is 50 litres, and the reading has
// one decimal, so 15000 is 1.500,0. Type 2 makes the posting a service instead of an item.
std::string Fuel(std::string plate, std::string code, std::string date, long long reading,
                 long long litres, char type = '1', std::string seq = "01") {
  PostingSpec p;
  p.plate = std::move(plate);
  p.code = std::move(code);
  p.date = std::move(date);
  p.reading = reading;
  p.quantity = litres;
  p.type = type;
  p.sequence = std::move(seq);
  return Posting(p);
}

// Two diesel grades alternating, a service and a part with readings that do
// not count; a second vehicle without postings; company and city in small
// letters printed in capitals; no viewer configured.
TEST_F(Qvman15Exports, FleetFuelByteForByte) {
  std::string a = Vehicle("ABC1234", "F-1", "ONIBUS");
  a.replace(41, 30, Pad("MECANICA A", 30));
  a.replace(74, 30, Pad("MARCA B", 30));
  a.replace(107, 30, Pad("MODELO C", 30));
  // The two years are stored in the reverse of the printed order: 2021 at 166 and 2020 at 170 come
  // out as 2020/2021.
  a.replace(166, 4, "2021");
  a.replace(170, 4, "2020");
  // \xE3 is a small a with tilde in the one-byte character set of the files. It must be printed as
  // \xC3, so capitals made for the plain letters a to z alone would fail here.
  a.replace(278, 40, Pad("s\xE3o paulo", 40));
  a.replace(477, 30, Pad("empresa x", 30));
  std::string b = Vehicle("XYZ9876", "F-2", "VAN");
  b[326] = '3';
  b.replace(533, 7, "1010000");  // S500 and GASOLINA: "DIESEL S500"
  b.replace(166, 8, "20232023");
  home_.Put(rec::VehicleFileDescriptor(), kVehicleFile, {a, b});
  home_.Put(rec::ItemFileDescriptor(), kItemFile,
            {Item("DIESEL-S10", "DIESEL S10", '1'), Item("DIESEL-S500", "DIESEL S500", '1'),
             Item("FILTRO", "FILTRO", '0')});
  // The posting of 1 March lies before the period and serves only as the baseline. From 10000 to
  // 21000 the vehicle covers 11000, printed 1.100,0; the two later fill-ups give 110 litres, so
  // 10,00 to the litre; from 1 to 21 March are 20 days, so 55,00 a day. The April posting is past
  // the to date, and the two readings of 99000 would spoil the distance if they counted.
  home_.Put(rec::PostingFileDescriptor(), kPostingFile,
            {Fuel("ABC1234", "DIESEL-S10", "20240301", 10000, 0),
             Fuel("ABC1234", "DIESEL-S500", "20240311", 15000, 500000),
             Fuel("ABC1234", "DIESEL-S10", "20240321", 21000, 600000),
             Fuel("ABC1234", "DIESEL-S10", "20240401", 30000, 100000),
             Fuel("ABC1234", "FILTRO", "20240315", 99000, 10000),
             Fuel("ABC1234", "REVISAO", "20240316", 99000, 10000, '2')});
  EXPECT_EQ(Run("expect INICIA\n" + SelectAll() +
                "  set DATA_INICIAL 05032024\n  set DATA_FINAL 31032024\n  action K\n"
                "expect MENSAGEM\n  message \"Salvo em: C:\\\\QV\\\\TMP\\\\FROTA.CSV\"\n"
                "expect INICIA\n  action 0\n"),
            0);
  // The expected header is converted because the export holds one-byte characters while this
  // source is in UTF-8; without it the accented letters would differ in length.
  const std::string header = qv::sys::FromUtf8(
      "PLACA;PREFIXO;DESCRIÇÃO;MARCA;MODELO;MECÂNICA;FAB/MODELO;EMPRESA;CIDADE;TIPO VEÍCULO;"
      "COMBUSTÍVEL;GARAGEM;KM|H/L;KM|H/DIA;KM/H PERÍODO");
  auto line = [](std::vector<std::pair<int, std::string>> parts) {
    // Fourteen semicolons for fifteen columns, at fixed places as in the schedule.
    for (int at : {9, 19, 40, 71, 102, 133, 143, 174, 215, 228, 241, 243, 249, 258}) parts.push_back({at, ";"});
    return Line(parts, 500) + "\r\n";
  };
  // The vehicle without postings still has its line, with zeros in the three figures at their full
  // widths and no division by zero litres or days.
  EXPECT_EQ(home_.Read("C/QV/TMP/FROTA.CSV"),
            header + "\r\n" +
                line({{0, "ABC1234"}, {10, "F-1"}, {20, "ONIBUS"}, {41, "MARCA B"}, {72, "MODELO C"},
                      {103, "MECANICA A"}, {134, "2020/2021"}, {144, "EMPRESA X"},
                      {175, "S\xC3O PAULO"}, {216, "PASSAGEIROS"}, {229, "DIESEL S10"}, {242, "1"},
                      {244, "10,00"}, {250, "   55,00"}, {259, "    1.100,0"}}) +
                line({{0, "XYZ9876"}, {10, "F-2"}, {20, "VAN"}, {134, "2023/2023"},
                      {216, qv::sys::FromUtf8("UTILITÁRIO")}, {229, "DIESEL S500"}, {242, "1"},
                      {244, " 0,00"}, {250, "    0,00"}, {259, "        0,0"}}));
}

class Qvman15Viewer : public Qvman15Exports {
 protected:
  // The files are written out of name order, so the order A, B, ENTRADA on the screen has to come
  // from the module. D.CSV would be third in the list if folders were taken, and G.CSV stands
  // behind the empty F.CSV, which makes it a file that exists but isn't offered.
  void Folder() {
    home_.Write("C/QV/LOG/B.CSV", "b;1\r\n");
    home_.Write("C/QV/LOG/entrada.csv", "e;1\r\n");
    home_.Write("C/QV/LOG/A.CSV", "a;1\r\n");
    home_.Write("C/QV/LOG/F.CSV", "");      // an empty file ends the list
    home_.Write("C/QV/LOG/G.CSV", "g;1\r\n");
    home_.Write("C/QV/LOG/NOTAS.TXT", "t\r\n");
    std::filesystem::create_directories(home_.Host("C/QV/LOG/D.CSV"));
  }
};

TEST_F(Qvman15Viewer, SettingsMessagesComeBeforeAnyScan) {
  Folder();
  // The folder has files to show, yet neither run may reach INI-TELA: the script expects the
  // message straight after the option. Here the settings file itself is missing.
  EXPECT_EQ(Run("expect INICIA\n  action 9\n"
                "expect MENSAGEM\n  message \"Arquivo de padrões não foi criado\"\n"
                "expect INICIA\n  action 0\n"),
            0);
  // Now the settings file exists and has its CSV record, but the program's path in it is blank,
  // which gives the other message.
  std::string r(rec::kViewerSettingRecordLength, ' ');
  r.replace(0, 4, "CSV ");
  home_.Put(rec::ViewerSettingDescriptor(), "C:\\QV\\PRG\\QVMAND1.DTA", {r});
  EXPECT_EQ(Run("expect INICIA\n  action A\n"
                "expect MENSAGEM\n  message \"Padrão para arquivo CSV não criado\"\n"
                "expect INICIA\n  action 0\n"),
            0);
}

// The list stops at the empty F.CSV and leaves out the folder and the .TXT;
// entrada.csv is listed upper-cased and copied from its real name.
TEST_F(Qvman15Viewer, ALowerCaseNamePickedIsCopiedAndOpened) {
  Viewer();
  Folder();
  // Entries count from 1, so the third is ENTRADA.CSV. On a host that tells capitals from small
  // letters a copy from that name would find no file, hence the check on the contents of the copy.
  EXPECT_EQ(Run("expect INICIA\n  action 9\n"
                "expect INI-TELA\n  check QTDE_ARQUIVOS 3\n  check ARQUIVOS[1].NOME A.CSV\n"
                "  check ARQUIVOS[2].NOME B.CSV\n  check ARQUIVOS[3].NOME ENTRADA.CSV\n"
                "  select ARQUIVOS 3\n"
                "expect INICIA\n  action 0\n"),
            0);
  EXPECT_EQ(home_.Read("C/QV/TMP/LOG.CSV"), "e;1\r\n");
  EXPECT_THAT(ViewerCalls(), ElementsAre(home_.Host("C/QV/TMP/LOG.CSV").string()));
}

TEST_F(Qvman15Viewer, AGivenUpBlankOrForeignPickTouchesNothing) {
  Viewer();
  Folder();
  home_.Write("C/QV/TMP/LOG.CSV", "EARLIER\r\n");
  // Three attempts in one run: leaving with N, confirming a blank name, and confirming G.CSV. The
  // first two go back to the main screen without a word; G.CSV is in the folder, but a name must
  // be in the list to be accepted, so it is refused with a message.
  EXPECT_EQ(Run("expect INICIA\n  action 9\n"
                "expect INI-TELA\n  action N\n"
                "expect INICIA\n  action 9\n"
                "expect INI-TELA\n  set ARQUIVO_ESCOLHIDO \"\"\n  action 1\n"
                "expect INICIA\n  action 9\n"
                "expect INI-TELA\n  set ARQUIVO_ESCOLHIDO G.CSV\n  action 1\n"
                "expect MENSAGEM\n  message \"Nome de arquivo inválido: G.CSV\"\n"
                "expect INICIA\n  action 0\n"),
            0);
  // One look after the three attempts is enough, since a copy made by any of them would have
  // replaced the old text.
  EXPECT_EQ(home_.Read("C/QV/TMP/LOG.CSV"), "EARLIER\r\n");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(home_.Exists("C/QV/TMP/viewer.txt"));
}

// A copy that cannot be written (a folder stands where the copy goes) says
// so and starts nothing.
TEST_F(Qvman15Viewer, AFailedCopyStartsNothing) {
  Viewer();
  home_.Write("C/QV/MOV/NFE.CSV", "n;1\r\n");
  // A folder of the copy's own name makes the write fail whatever the user's rights are, which
  // taking away permissions would not do for root.
  std::filesystem::create_directories(home_.Host("C/QV/TMP/MOV.CSV"));
  EXPECT_EQ(Run("expect INICIA\n  action A\n"
                "expect INI-TELA\n  select ARQUIVOS 1\n"
                "expect MENSAGEM\n  message \"Erro na gravação do arquivo\"\n"
                "expect INICIA\n  action 0\n"),
            0);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(home_.Exists("C/QV/TMP/viewer.txt"));
}

// Option "9" then option "A": two local copies, the first stays.
TEST_F(Qvman15Viewer, LoggedThenImportedGiveTwoCopies) {
  Viewer();
  home_.Write("C/QV/LOG/A.CSV", "a;1\r\n");
  home_.Write("C/QV/MOV/M.CSV", "m;1\r\n");
  // The copy is named after the folder it came from, LOG.CSV for option 9 and MOV.CSV for option
  // A, so the second can't overwrite a file the first viewer may still have open.
  EXPECT_EQ(Run("expect INICIA\n  action 9\nexpect INI-TELA\n  select ARQUIVOS 1\n"
                "expect INICIA\n  action A\nexpect INI-TELA\n  select ARQUIVOS 1\n"
                "expect INICIA\n  action 0\n"),
            0);
  EXPECT_EQ(home_.Read("C/QV/TMP/LOG.CSV"), "a;1\r\n");
  EXPECT_EQ(home_.Read("C/QV/TMP/MOV.CSV"), "m;1\r\n");
  // ViewerCalls() returns once the first viewer has written, so the test asks again until both
  // lines are there, for up to 100 rounds of 20 ms.
  for (int i = 0; i < 100 && ViewerCalls().size() < 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Each viewer runs on its own: their lines may come in either order.
  EXPECT_THAT(ViewerCalls(), ::testing::UnorderedElementsAre(home_.Host("C/QV/TMP/LOG.CSV").string(),
                                                              home_.Host("C/QV/TMP/MOV.CSV").string()));
}

TEST_F(Qvman15Viewer, At360NamesTheListStops) {
  Viewer();
  // Digits pads with zeros, so name order is number order: L000 is entry 1 and L359 is entry 360,
  // with forty more files behind it. Each file has some text because an empty one would end the
  // list early and hide the limit.
  for (int i = 0; i < 400; ++i) home_.Write("C/QV/LOG/L" + Digits(i, 3) + ".CSV", "x\r\n");
  EXPECT_EQ(Run("expect INICIA\n  action 9\n"
                "expect INI-TELA\n  check QTDE_ARQUIVOS 360\n  check ARQUIVOS[360].NOME L359.CSV\n"
                "  action N\n"
                "expect INICIA\n  action 0\n"),
            0);
}

}  // namespace
