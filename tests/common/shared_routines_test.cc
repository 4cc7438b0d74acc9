// The routines every module shares: plate normalisation, the administrator
// check, the audit text and the audit log stand-in, the code tables, the
// narrow pick list of the posting programs, the texts of file failures and
// the viewer's program part.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/audit/audit_log.h"
#include "common/code_tables/code_tables.h"
#include "common/file_status/file_status.h"
#include "common/records/vehicle_record.h"
#include "common/supervisor/supervisor.h"
#include "common/vehicle_search/vehicle_search.h"
#include "common/viewer/viewer.h"
#include "platform/loader/loader.h"
#include "platform/sys/text.h"
#include "tests/vehicles/vehicles_home.h"

namespace qvman01::testing {
namespace {

using ::testing::ElementsAre;

// The kept characters close up to the left and blanks fill the rest of the 9 places: in " 1 2 3"
// the three blanks go and six follow the digits. Accented letters with a known base count as that
// letter, so "ção 12" gives CAO12.
TEST(VehiclesNormalizePlate, KeepsCapitalLettersAndDigitsOnly) {
  struct Case {
    const char* typed;  // UTF-8, up to 9 characters
    const char* stored;
  };
  const Case cases[] = {
      {"abc-1234", "ABC1234  "},
      {"ção 12", "CAO12    "},
      {" 1 2 3", "123      "},
      {"Üxy", "XY       "},
      {"", "         "},
      {"áàâãéêíóô", "AAAAEEIOO"},
      {"õúçÈü-.9Z", "OUC9Z    "},   // È and Ü are no base letters: dropped
      {"ÁÀÂÃÉÊÍÓÔ", "AAAAEEIOO"},
      {"ab.c/d e", "ABCDE    "},
  };
  for (const Case& c : cases) {
    std::string plate(9, ' ');
    // Turns the UTF-8 text into one byte per character. Nine accented letters take 18 bytes in
    // UTF-8 and would not fit the 9-byte plate otherwise.
    qv::sys::PutText(plate.data(), 9, c.typed);
    qv::common::NormalizePlate(plate.data());
    EXPECT_EQ(plate, c.stored) << c.typed;
  }
}

// The user is a field of 10 characters and all of them count: "ADMIN    X" fails by its tenth
// character, " ADMIN    " by its shift and "Supervisor" by its case.
TEST(VehiclesSupervisorCheck, OnlyTheTwoAdministratorsExactly) {
  EXPECT_TRUE(qv::common::SupervisorCheck("ADMIN     "));
  EXPECT_TRUE(qv::common::SupervisorCheck("SUPERVISOR"));
  for (const char* user : {"admin     ", "ADMIN    X", " ADMIN    ", "          ", "SUPERVISO ",
                           "Supervisor"}) {
    EXPECT_FALSE(qv::common::SupervisorCheck(user)) << user;
  }
}

TEST(VehiclesAuditText, ConvertsTextsOnceAndKeepsFieldsAsStored) {
  qv::common::AuditText text;
  const std::string plate = "ABC1234  ";
  text.Literal("INCLUSÃO VEÍCULO: PLACA: ").Field(plate.data(), 9).Literal(" PREFIXO: ");
  // The first literal counts 25 although its two accented letters make it 27 bytes in UTF-8:
  // used() counts after the conversion. The total is 44.
  EXPECT_EQ(text.used(), 25 + 9 + 10);
  // The unused places are blanks at any time, not only at the end: 102 - 44 = 58 of them here.
  EXPECT_EQ(std::string(text.data(), 102),
            W("INCLUSÃO VEÍCULO: PLACA: ABC1234   PREFIXO: ") + std::string(58, ' '));
  // Whatever passes the 102nd character is cut.
  const std::string long_field(120, 'x');
  text.Field(long_field.data(), 120);
  // Of the 120 characters, 58 fit behind the 44 already there.
  EXPECT_EQ(text.used(), 102);
}

// The audit log appends each line with date, time and user under the data
// root, and changes neither item.
TEST(VehiclesAuditLog, AppendsEachLineAndChangesNothing) {
  VehiclesHome home;
  std::string user = "JOAO      ";
  std::string text = W("ALTERAÇÃO VEÍCULO: PLACA: ABC1234  ");
  // The program is handed bare addresses with lengths, so the string must really own the 102 bytes
  // announced below.
  text.resize(102, ' ');
  const std::string user_before = user, text_before = text;
  // The second call shows that the log is appended to and not written anew.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(qv::loader::CallProgram("C:\\QV\\PRG\\QVMANAU", {{user.data(), 10}, {text.data(), 102}}),
              0);
  }
  EXPECT_EQ(user, user_before);
  EXPECT_EQ(text, text_before);
  // The user keeps its full 10 characters and one more blank separates it from the text, hence
  // seven blanks after JOAO. The fixed date and time hold only while the test runs on a fixed
  // clock.
  const std::string line = "20240210 103000 JOAO       " + text_before;
  EXPECT_EQ(home.Read("C/QV/LOG/QVMANAU.LOG"), line + "\r\n" + line + "\r\n");
}

// A link put in the log's place, to a file outside the data tree: the line
// is not written through it.
TEST(VehiclesAuditLog, ALinkInTheLogsPlaceIsNeverWrittenThrough) {
  VehiclesHome home;
  home.Write("fora.txt", "intacto");
  // The folder has to exist before the link can be created in it.
  std::filesystem::create_directories(home.Host("C/QV/LOG"));
  std::filesystem::create_symlink(home.Host("fora.txt"), home.Host("C/QV/LOG/QVMANAU.LOG"));
  std::string user = "JOAO      ";
  std::string text(102, 'x');
  qv::loader::CallProgram("C:\\QV\\PRG\\QVMANAU", {{user.data(), 10}, {text.data(), 102}});
  EXPECT_EQ(home.Read("fora.txt"), "intacto");
  // The link also has to stay: it is neither removed nor replaced by a log of its own.
  EXPECT_TRUE(std::filesystem::is_symlink(home.Host("C/QV/LOG/QVMANAU.LOG")));
}

// Gives each test one table file on disk and one RecordFile that points to it.
class VehiclesCodeTables : public ::testing::Test {
 protected:
  // Writes the lines as the table file, converted and ended with CR LF, and returns the member
  // itself, not a copy. A second call in a test would replace the file under the same reference.
  qv::rf::RecordFile& Table(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += W(l) + "\r\n";
    home_.Write("C/QV/DTA/TAB01.INI", text);
    table_.set_path("C:\\QV\\DTA\\TAB01.INI");
    return table_;
  }
  // The position comes back as three digits without a terminator, so the string is built with its
  // length.
  std::string Position(qv::rf::RecordFile& t, const char* code) {
    char position[3];
    qv::common::LookUpCodeTable(t, code, position);
    return std::string(position, 3);
  }
  // Declared before table_ and therefore destroyed after it, so the files outlive the RecordFile
  // that uses them.
  VehiclesHome home_;
  qv::rf::RecordFile table_{qv::common::CodeTableDescriptor("TAB1")};
};

// A line counts when it starts with three digits; the character behind them is dropped, be it a
// blank, '-' or ';'. That leaves 001, 002, 005, 000 and the second 002 as entries 1 to 5, so 005
// is at "003" and the count is "005".
TEST_F(VehiclesCodeTables, SkippedLinesDoNotCountTowardsPositions) {
  qv::rf::RecordFile& t = Table({"# mecânicas", "", " 12 COMENTÁRIO", "001 DIESEL", "A01 NÃO",
                                "002-FLEX", "005;ELÉTRICO", "000 NENHUMA", "002 REPETIDO"});
  EXPECT_EQ(Position(t, "005"), "003");
  EXPECT_EQ(Position(t, "002"), "002");   // the first of two equal codes
  EXPECT_EQ(Position(t, "000"), "001");   // "000" is never looked up
  // An unknown or blank code gives the same answer as the first entry, so "001" alone does not
  // prove that the code was found.
  EXPECT_EQ(Position(t, "999"), "001");
  EXPECT_EQ(Position(t, "   "), "001");
  // Room for 200 rows of 33 characters, 3 for the code and 30 for the text. The '#' shows which
  // rows the load leaves alone.
  std::string list(200 * 33, '#');
  char count[3] = {'9', '9', '9'};
  qv::dialog::Dialog no_screens({}, nullptr, 0);
  EXPECT_FALSE(qv::common::LoadCodeTable(no_screens, t, "TAB01", list.data(), count));
  EXPECT_EQ(std::string(count, 3), "005");
  EXPECT_EQ(list.substr(0, 33 * 5), W("001DIESEL                        002FLEX                          "
                                      "005ELÉTRICO                      000NENHUMA                       "
                                      "002REPETIDO                      "));
  EXPECT_EQ(list.substr(33 * 5, 3), "###");  // entries past the count keep their values
  EXPECT_FALSE(t.is_open());
}

TEST_F(VehiclesCodeTables, StopsAtTwoHundredEntries) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 250; ++i) lines.push_back(Digits(i, 3) + " LINHA " + std::to_string(i));
  qv::rf::RecordFile& t = Table(lines);
  std::string list(200 * 33, ' ');
  char count[3];
  qv::dialog::Dialog no_screens({}, nullptr, 0);
  qv::common::LoadCodeTable(no_screens, t, "TAB01", list.data(), count);
  EXPECT_EQ(std::string(count, 3), "200");
  // The last row starts at 199 x 33 = 6567. The lookup stops at the same limit: code 201 is in the
  // file and still gives "001".
  EXPECT_EQ(list.substr(199 * 33, 13), "200LINHA 200 ");
  EXPECT_EQ(Position(t, "200"), "200");
  EXPECT_EQ(Position(t, "201"), "001");
}

TEST_F(VehiclesCodeTables, EmptyOrMissingFile) {
  qv::rf::RecordFile& t = Table({});
  char count[3];
  std::string list(200 * 33, ' ');
  qv::dialog::Dialog no_screens({}, nullptr, 0);
  qv::common::LoadCodeTable(no_screens, t, "TAB01", list.data(), count);
  EXPECT_EQ(std::string(count, 3), "000");
  EXPECT_EQ(Position(t, "001"), "001");
  // A RecordFile of its own, since table_ points to a file that exists. A missing table is a
  // normal case: it gives "001" and records no file error.
  qv::rf::RecordFile missing(qv::common::CodeTableDescriptor("TAB2"));
  missing.set_path("C:\\QV\\DTA\\TAB02.INI");
  EXPECT_EQ(Position(missing, "001"), "001");
  EXPECT_TRUE(home_.FileErrors().empty());
}

// The posting, history and forecast programs' list: 20-character texts whose
// pieces end at a pair of blanks, 100 rows, and "101" when more match.
TEST(VehiclesPickList, NarrowRowsCutAtTwoBlanksAndCountOneAbove) {
  VehiclesHome home;
  std::vector<std::string> vehicles = {NewVehicle("ABC1234", "12345 78", "ONIBUS URBANO  X"),
                                       NewVehicle("ABD0001", "7", "CAMINHAO BAU GRANDE")};
  // Z0000 to Z0100 make 101 matches, one more than the list has rows.
  for (int i = 0; i < 101; ++i) {
    vehicles.push_back(NewVehicle("Z" + Digits(i, 4), "F" + Digits(i, 4), "ZEBRA"));
  }
  home.PutVehicles(vehicles);
  qv::rf::RecordFile file(qv::records::VehicleFileDescriptor());
  file.set_path(kVehicleFile);
  qv::common::VehicleListLayout layout;
  // The block is 20 characters of search text, 3 of count, then the rows. A row is 20 characters
  // shown and the 9 of the plate, which makes 29.
  layout.text_offset = 0;
  layout.count_offset = 20;
  layout.list_offset = 23;
  layout.row_width = 29;
  layout.display_width = 20;
  layout.cut_run = 2;
  layout.overflow_count = 101;
  std::string data(23 + 100 * 29, '#');
  // Writes the search text into the block and fills the same block with the result, so each search
  // replaces the rows of the one before.
  auto search = [&](const char* text) {
    qv::sys::PutText(data.data(), 20, text);
    return qv::common::FillVehicleList(file, data.data(), layout);
  };
  EXPECT_EQ(search("AB"), 2);
  // A single blank in a field's last position is no pair: it stays.
  EXPECT_EQ(data.substr(23, 29), "12345 78  ONIBUS URBABC1234  ");
  // The number 7 is cut at its pair of blanks, one blank joins the pieces, and 18 characters of
  // the description fit into the 20 shown.
  EXPECT_EQ(data.substr(52, 29), "7 CAMINHAO BAU GRANDABD0001  ");
  // Row 3 starts at 23 + 2 x 29 = 81. Rows without a match are blanked, or the '#' would still be
  // there.
  EXPECT_EQ(data.substr(81, 29), std::string(29, ' '));
  EXPECT_EQ(search("Z"), 101);
  EXPECT_EQ(data.substr(20, 3), "101");
  // The last of the 100 rows holds Z0099; the 101st match is counted but has no row.
  EXPECT_EQ(data.substr(23 + 99 * 29, 29), "F0099 ZEBRA Z0099   Z0099    ");
  EXPECT_FALSE(file.is_open());
}

TEST(VehiclesFailureText, NamesEachFailure) {
  using qv::common::FileFailureText;
  using qv::common::FileStep;
  using qv::rf::Status;
  EXPECT_EQ(FileFailureText(Status::Of("22"), FileStep::kStore), "Registro já existe");
  EXPECT_EQ(FileFailureText(Status::Of("23"), FileStep::kRead), "Registro inexistente");
  EXPECT_EQ(FileFailureText(Status::Runtime(68), FileStep::kRead), "Registro bloqueado");
  EXPECT_EQ(FileFailureText(Status::Runtime(65), FileStep::kStore), "Arquivo bloqueado");
  EXPECT_EQ(FileFailureText(Status::Runtime(99), FileStep::kRead), "Erro indeterminado: 099");
  // Status 30 is tried with both steps because here the step decides the text: reading or writing.
  EXPECT_EQ(FileFailureText(Status::Of("30"), FileStep::kRead), "Erro de leitura");
  EXPECT_EQ(FileFailureText(Status::Of("30"), FileStep::kStore), "Erro na gravação do arquivo");
}

TEST(VehiclesViewer, ProgramPartEndsAtTheFirstPairOfBlanks) {
  using qv::common::ViewerProgramPart;
  std::string path(256, ' ');
  path.replace(0, 28, "C:\\Arquivos X\\PLANILHA.EXE  ");
  path.replace(40, 5, "resto");
  EXPECT_EQ(ViewerProgramPart(path), "C:\\Arquivos X\\PLANILHA.EXE");
  // A pair of blanks at the very start leaves an empty program part; without a pair, as in the
  // next line, all 256 characters belong to it.
  EXPECT_EQ(ViewerProgramPart("  /usr/bin/x" + std::string(244, ' ')), "");
  EXPECT_EQ(ViewerProgramPart(std::string(256, 'p')), std::string(256, 'p'));
}

}  // namespace
}  // namespace qvman01::testing
