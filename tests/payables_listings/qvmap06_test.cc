// QVMAP06 run whole through the loader from dialog scripts: the listing
// handed to the print program, the export and its viewer, the two viewer
// messages, an export path that cannot be written, two runs in one call,
// the selection library, and a start without the data-root file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "common/viewer/viewer.h"
#include "platform/forms/definition_check.h"
#include "tests/payables_listings/listing_fixture.h"

namespace qvmap06::testing {
namespace {

using qv::payables::testing::kTitleFile;
using qv::payables::testing::TitleSpec;
using ::testing::IsEmpty;

// The numbers are byte offsets, counted from 0, and widths in the program's data block. TITULO
// closes the block: 263 + 80 = 343, the last number of the layout. A field moved or widened in the
// program shifts those behind it, so the definition file and this table have to change with it.
TEST(Qvmap06Definition, MatchesTheDataBlock) {
  qv::forms::ProgramLayout layout{"QVMAP06", 106, 343};
  layout.message_offset = 1;
  layout.message_width = 60;
  layout.fields = {{"SUBTOTAIS", 62, 1},   {"INTERVALO", 63, 2},  {"ARQUIVO", 65, 80},
                   {"SEL_CODIGO", 153, 4}, {"SEL_ITEM", 157, 4},  {"CC_DE", 161, 10},
                   {"EMISSAO_DE", 193, 8}, {"PAGTO_ATE", 245, 8}, {"TIPO", 262, 1},
                   {"TITULO", 263, 80}};
  EXPECT_THAT(qv::forms::CheckDefinitionFile(
                  (qv::testing::BuildProgramFolder() / "QVMAP06.qvf").string(), layout),
              IsEmpty());
}

// Writes one 280-byte setting: the key at 0, the program path from 24 on, blanks elsewhere. The
// path may take at most 280 - 24 = 256 bytes, or the record grows past its length. The return type
// is void because ASSERT_TRUE needs it; a failed assertion leaves this helper but not the calling
// test.
void PutViewerSettings(const std::string& key, const std::string& path) {
  qv::rf::RecordFile f(qv::common::ViewerSettingsDescriptor());
  f.set_path(qv::common::kViewerSettingsPath);
  // The open has to succeed without the file too, since the two-message test removes it just
  // before.
  ASSERT_TRUE(f.Open(qv::rf::OpenMode::kUpdate).ok());
  std::string rec(280, ' ');
  rec.replace(0, key.size(), key);
  rec.replace(24, path.size(), path);
  f.SetRecord(rec);
  ASSERT_TRUE(f.Write().ok());
  f.Close();
}

// Everything included, listing by posting by number, title amounts.
std::string Everything(const std::string& more = "") {
  // `more` stands behind the defaults and before the action, so a later line for the same field
  // wins: with "set ORDEM 4" in `more` the listing runs with 4 and not 1. An added line brings its
  // own indent and line end.
  return "expect LEITURA\n  set TIPO 1\n  set ORDEM 1\n  set CREDITOS 1\n  set DEBITOS 1\n"
         "  set PAGOS 1\n  set MARCADOS 1\n  set DESMARCADOS 1\n  set ABERTOS 1\n"
         "  set VALOR_TITULO 1\n" +
         more + "  action L\n";
}
// After a listing or a message the form LEITURA comes back, so a script ends by answering it once
// more.
const std::string kLeave = "expect LEITURA\n  action F\n";

class Qvmap06Run : public ::testing::Test {
 protected:
  // Amounts are in hundredths: 3000 prints as 30,00. One debit and one credit keep the two totals
  // apart, so an amount added to the wrong side shows.
  void SetUp() override {
    home_.PutRegisters();
    TitleSpec a = FirstTitle();
    TitleSpec b;
    b.number = "000002";
    b.supplier = "000060";
    b.amount = 3000;
    home_.Put(kTitleFile, {T(a), T(b, 'C')});
  }
  // `n` counts the printed listings of this home from 1. The fixed zeros give a six-digit number
  // up to 9; 10 would name a file with seven digits.
  std::string Copy(int n) const {
    return home_.Read("C/QV/TMP/IMPRESSOS/QVIMP-00000" + std::to_string(n) + ".LSP");
  }
  ListingHome home_;
};

TEST_F(Qvmap06Run, TheListingAndItsExportGoToThePrintProgramAndTheViewer) {
  const std::filesystem::path folder = home_.Host("C/MEUS PROGRAMAS");
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(std::string(QV_TEST_LISTINGS_DIR) + "/VIEWPROBE", folder / "VIEWPROBE");
  // The setting says VIEWPROBE.EXE while the program on disk has no extension, and its folder has
  // a blank in its name; the start has to cope with both.
  PutViewerSettings("CSV ", "C:\\MEUS PROGRAMAS\\VIEWPROBE.EXE");
  home_.Run("QVMAP06", Everything("  set ARQUIVO \"C:\\\\QV\\\\TMP\\\\CONTAS A PAGAR.CSV\"\n") + kLeave);
  EXPECT_THAT(home_.Failures(), IsEmpty()) << home_.Read("transcript.txt");
  const std::string spool = Copy(1);
  EXPECT_NE(spool.find("ACUMULADO | DEBITOS:             100,00 - CREDITOS:              30,00"),
            std::string::npos)
      << spool;
  const std::string ref = "           300 OFICINA CENTRAL";
  // Values are filled to their column's width: the 13 characters of FORNECEDOR UM and 27 blanks
  // make 40.
  const std::string line1 = "000001;00/00/0000;NF100   ;      ;FORNECEDOR UM" + std::string(27, ' ') +
                            ";000050;12.345.678/0001-90;        100,00;FILIAL NORTE" + std::string(18, ' ') +
                            ";COMBUSTIVEL" + std::string(19, ' ') + ";01/03/2024;01/04/2024;D|A;" + ref + ";" + std::string(30, ' ') + ";";
  // Where the second title has no document, supplier name or company to show, blanks of the same
  // width stand, so the separators do not move.
  const std::string line2 = "000002;00/00/0000;        ;      ;" + std::string(40, ' ') + ";000060;" +
                            std::string(18, ' ') + ";         30,00;" + std::string(30, ' ') + ";" +
                            std::string(30, ' ') + ";01/03/2024;01/04/2024;C|A;" + std::string(30, ' ') + ";" + std::string(30, ' ') + ";";
  // The separators stand at their columns; only the last value's blanks go.
  const std::string header =
      "SEQU\xCA" "NCIA;PAGAMENTO;DOCUMENTO;PARCELA;FORNECEDOR;C\xD3" "DIGO;CNPJ/CPF;VALOR;EMPRESA;HIST\xD3"
      "RICO;EMISS\xC3" "O;VENCIMENTO;NATUREZA/SITUA\xC7\xC3" "O;REFER\xCA" "NCIAS";
  // In Windows-1252 the seven accented letters take one byte each; in UTF-8 the header would have
  // 144. The literal is split behind an escape because \xD3 followed by the D of DIGO would be
  // read as one longer hex number.
  EXPECT_EQ(header.size(), 137u);
  EXPECT_EQ(home_.Read("C/QV/TMP/CONTAS A PAGAR.CSV"), header + "\r\n" + line1 + "\r\n" + line2 + "\r\n");
  // The first 13 separators by column: 6 behind the six-digit number, 17 behind a ten-character
  // date, 26 behind an eight-character document.
  EXPECT_EQ(line1.substr(6, 1) + line1.substr(17, 1) + line1.substr(26, 1) + line1.substr(33, 1) +
                line1.substr(74, 1) + line1.substr(81, 1) + line1.substr(100, 1) + line1.substr(115, 1) +
                line1.substr(146, 1) + line1.substr(177, 1) + line1.substr(188, 1) + line1.substr(199, 1) +
                line1.substr(203, 1),
            std::string(13, ';'));
  const std::filesystem::path log = folder / "VIEWPROBE.log";
  std::string text;
  // The viewer may still be running when the program has returned, so its log is polled for up to
  // 400 x 5 ms = 2 seconds. The closing line end tells that the line is complete.
  for (int i = 0; i < 400; ++i) {
    text = home_.Read("C/MEUS PROGRAMAS/VIEWPROBE.log");
    if (!text.empty() && text.back() == '\n') break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(text, "1 [" + home_.Host("C/QV/TMP/CONTAS A PAGAR.CSV").string() + "]\n");
}

TEST_F(Qvmap06Run, WithoutAViewerOneOfItsTwoMessages) {
  const std::string exportTo = "  set ARQUIVO \"C:\\\\QV\\\\TMP\\\\PAGAR.CSV\"\n";
  struct Case {
    const char* what;
    bool settings;
    const char* message;
  } cases[] = {{"no settings file", false, "Arquivo de padrões não foi criado"},
               {"no CSV program", true, "Padrão para arquivo CSV não criado"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both cases share one home, so the settings file goes before each run; removing a missing
    // file is no error.
    std::filesystem::remove(home_.Host("C/QV/PRG/QVMAND1.DTA"));
    // A TXT setting makes the file exist without an entry for CSV, which is what the second
    // message is about.
    if (c.settings) PutViewerSettings("TXT ", "C:\\X.EXE");
    home_.Run("QVMAP06", Everything(exportTo) + "expect MENSAGEM\n  message \"" + c.message + "\"\n" + kLeave);
    EXPECT_THAT(home_.Failures(), IsEmpty()) << home_.Read("transcript.txt");
  }
}

TEST_F(Qvmap06Run, AnExportPathThatCannotBeWrittenIsSaidAndTheListingStillPrints) {
  home_.Run("QVMAP06", Everything("  set ARQUIVO \"C:\\\\NAO EXISTE\\\\PAGAR.CSV\"\n") +
                           "expect MENSAGEM\n  message \"Erro na gravação do arquivo\"\n" + kLeave);
  EXPECT_THAT(home_.Failures(), IsEmpty()) << home_.Read("transcript.txt");
  EXPECT_NE(Copy(1).find("ACUMULADO"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(home_.Host("C/NAO EXISTE/PAGAR.CSV")));
}

// The second run sets nothing and works with what the form still holds. Bounds are typed day
// first, 01042024 for 1 April 2024; a run that left them rearranged in the form would make the
// next one select differently.
TEST_F(Qvmap06Run, TwoRunsWithTheSameDateBoundsListTheSameTitles) {
  const std::string bounds = "  set VENC_DE 01042024\n  set VENC_ATE 01042024\n  set ORDEM 4\n";
  home_.Run("QVMAP06", Everything(bounds) + "expect LEITURA\n  action L\n" + kLeave);
  EXPECT_THAT(home_.Failures(), IsEmpty()) << home_.Read("transcript.txt");
  // Finding title 2 first keeps the comparison below from passing on two empty listings.
  EXPECT_NE(Copy(1).find("      2 01/03/24"), std::string::npos);
  EXPECT_EQ(Copy(1), Copy(2));
}

TEST_F(Qvmap06Run, TheSelectionLibraryChoosesTheLinkCodes) {
  home_.Run("QVMAP06", Everything("  set SEL_CODIGO 0001\n  set SEL_ITEM 0007\n") + kLeave);
  EXPECT_THAT(home_.Failures(), IsEmpty()) << home_.Read("transcript.txt");
  EXPECT_NE(Copy(1).find("      1 01/03/24"), std::string::npos);
  // The other answers are those of the first test, where both titles are listed, so title 2 is
  // missing because of the selection alone.
  EXPECT_EQ(Copy(1).find("      2 01/03/24"), std::string::npos);
}

TEST_F(Qvmap06Run, EveryListingIsHandedOnAlsoWithoutATitleAndTheForcedOrderingStays) {
  // The starting block drops every open debit or credit; kind 3 reads by
  // supplier and the form then shows ordering 2, kind 5 ordering 4.
  home_.Run("QVMAP06",
            "expect LEITURA\n  set TIPO 2\n  action L\n"
            "expect LEITURA\n  set TIPO 3\n  set ORDEM 5\n  action L\n"
            "expect LEITURA\n  check ORDEM 2\n  set TIPO 5\n  set ORDEM 1\n  action L\n"
            "expect LEITURA\n  check ORDEM 4\n  action F\n");
  EXPECT_THAT(home_.Failures(), IsEmpty()) << home_.Read("transcript.txt");
  EXPECT_NE(Copy(1).find("DEBITOS:              0,00 CREDITOS:          0,00"), std::string::npos) << Copy(1);
  // Run 2 prints nothing but still uses up number 2, as the forecast of run 3 is found in copy 3.
  EXPECT_EQ(Copy(2), "");
  EXPECT_NE(Copy(3).find("P R E V I S A O"), std::string::npos);
}

// Uses a home of its own, without the registers and titles the fixture writes. The script is empty
// because no form is expected; the program returns 0 and leaves no QVMAN15.DTA behind.
TEST(Qvmap06Start, WithoutTheDataRootFileNoForm) {
  ListingHome home;
  std::filesystem::remove(home.Host("C/QV/PRG/QVMAN.INI"));
  EXPECT_EQ(home.Run("QVMAP06", ""), 0);
  EXPECT_THAT(home.Failures(), IsEmpty());
  EXPECT_FALSE(std::filesystem::exists(home.Host("C/QV/DTA/QVMAN15.DTA")));
}

}  // namespace
}  // namespace qvmap06::testing
