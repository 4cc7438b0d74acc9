// QVMAP17, the document archive, with the viewer settings, run whole through
// the loader from dialog scripts: the files its first start creates, store,
// list, open and print, a lost copy, a folder that cannot be read, a copy
// whose name another workstation took, the 1000-entry list, the last
// sequence, types that would name another folder, and the settings screen
// with its browse loop and its lock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/records/document_record.h"
#include "platform/forms/definition_check.h"
#include "platform/sys/text.h"
#include "tests/persons/people_home.h"
#include "tests/support/fault_env.h"
#include "tests/support/handler_front_end.h"

namespace {

using namespace qv::people::testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Lays out a setting as extension 4, description 20 and program 256 bytes, 280 together. The
// values are not cut: a description over 20 bytes would run into the program, so callers keep to
// the widths and pass the extension blank-filled.
std::string Setting(std::string_view extension, std::string_view description,
                    std::string_view program) {
  std::string s(280, ' ');
  s.replace(0, extension.size(), extension);
  s.replace(4, description.size(), description);
  s.replace(24, program.size(), program);
  return s;
}

// Lays out an entry as owner 6, sequence 4, two dates of 8, description 100 and type 4: 6 + 4 + 8
// + 8 + 100 + 4 = 130. Dates are day first, so 01032024 is 1 March 2024.
std::string Entry(std::string_view owner6, int sequence, std::string_view description,
                  std::string_view type4 = "PDF ", std::string_view created = "01032024",
                  std::string_view valid = "31122025") {
  std::string e(130, ' ');
  // Four digits and the closing zero byte; 9999 is the highest sequence that fits.
  char seq[5];
  std::snprintf(seq, sizeof seq, "%04d", sequence);
  e.replace(0, 6, owner6);
  e.replace(6, 4, seq);
  e.replace(10, 8, created);
  e.replace(18, 8, valid);
  e.replace(26, description.size(), description);
  e.replace(126, 4, type4);
  return e;
}

class Qvmap17 : public ::testing::Test {
 protected:
  void SetUp() override {
    // Gives PDF a viewer, without which a PDF could be neither stored nor opened. Tests that need
    // the settings file absent use a PeopleHome of their own.
    home_.Put(kSettingsFile, {Setting("PDF ", "LEITOR PDF", "C:\\QV\\PRG\\VIEWER")});
  }
  // Runs the archive for the employee 00123, the script ending at the next
  // list with "F".
  void RunClean(const std::string& script) {
    // The script has to leave the run at a point where the list comes next, or the added step
    // meets another form and fails. The owner goes in with five digits, while entries and copies
    // carry six: 00123 becomes 000123.
    EXPECT_EQ(home_.Run("QVMAP17", script + "expect LE-NOME\n  action F\n", "00123"), 0);
    EXPECT_THAT(home_.Failures(), IsEmpty()) << home_.Read("transcript.txt");
  }
  PeopleHome home_;
};

// The list is a table of 1000 rows of 104 bytes: row 1000 starts at 109 + 999 x 104 = 104005, and
// EXTENSAO follows at 104005 + 104 = 104109. The last field ends at 105288 + 256 = 105544, the
// last number of the layout. The definition is QVMAN31.qvf, not named after the program.
TEST(Qvmap17Definition, MatchesTheDataBlock) {
  qv::forms::ProgramLayout layout{"QVMAP17", 31, 105544};
  layout.message_offset = 1;
  layout.message_width = 100;
  layout.fields = {{"QTDE", 101, 4},          {"SELECIONADO", 105, 4},
                   {"LISTA[1]", 109, 104},    {"LISTA[1000]", 104005, 104},
                   {"EXTENSAO", 104109, 4},   {"PADRAO_DESCRICAO", 104113, 20},
                   {"PADRAO_PROGRAMA", 104133, 256}, {"DESCRICAO", 104389, 100},
                   {"CRIACAO", 104489, 8},    {"VALIDADE", 104497, 8},
                   {"ORIGEM", 104505, 256},   {"MASCARA", 104770, 256},
                   {"ESCOLHIDO", 105032, 256}, {"TELA5", 105288, 256}};
  EXPECT_THAT(qv::forms::CheckDefinitionFile(
                  (qv::testing::BuildProgramFolder() / "QVMAN31.qvf").string(), layout),
              IsEmpty());
}

TEST(Qvmap17Start, FirstStartCreatesBothFilesEmptyAndTheDocumentsFolder) {
  PeopleHome home;
  std::filesystem::remove(home.Host("C/QV/PRG/QVMAN.INI"));  // goes on with "C:"
  // QTDE 0000 shows that the list opens on files the start has just made. The fixture is not used,
  // as its SetUp writes the settings file beforehand.
  EXPECT_EQ(home.Run("QVMAP17", "expect LE-NOME\n  check QTDE 0000\n  action F\n", "00123"), 0);
  EXPECT_THAT(home.Failures(), IsEmpty()) << home.Read("transcript.txt");
  EXPECT_THAT(home.Records(kDocumentFile), IsEmpty());
  EXPECT_THAT(home.Records(kSettingsFile), IsEmpty());
  EXPECT_TRUE(std::filesystem::is_directory(home.Host("C/QV/DOC")));
}

TEST_F(Qvmap17, StoreCopiesTheFileUnderTheNextSequenceAndListsIt) {
  home_.Write("C/QV/TMP/Contrato.pdf", "%PDF-1.4 contrato");
  // Another owner's entry with sequence 7 shows that numbering goes by owner: 000123 still starts
  // at 1 and not at 8.
  home_.Put(kDocumentFile, {Entry("000122", 7, "DE OUTRO")});
  const std::string store =
      "expect LE-NOME\n  action B\n"
      "expect INSERIR\n  set DESCRICAO \"CONTRATO DE TRABALHO\"\n  set CRIACAO 01032024\n"
      "  set VALIDADE 31122025\n  set ORIGEM \"C:\\\\QV\\\\TMP\\\\Contrato.pdf\"\n  action 0\n";
  // Storing the same file twice gives two entries and two copies, not a replacement. The checking
  // step takes no action, so the list is shown again for the closing step of RunClean. ORIGEM,
  // typed in mixed case, comes back in capitals.
  RunClean(store + store +
           "expect LE-NOME\n  check QTDE 0002\n  check LISTA[2].SEQUENCIA 0002\n"
           "  check LISTA[2].DESCRICAO \"CONTRATO DE TRABALHO\"\n  check ORIGEM "
           "\"C:\\\\QV\\\\TMP\\\\CONTRATO.PDF\"\n");
  EXPECT_EQ(home_.Records(kDocumentFile),
            (std::vector<std::string>{Entry("000122", 7, "DE OUTRO"),
                                      Entry("000123", 1, "CONTRATO DE TRABALHO"),
                                      Entry("000123", 2, "CONTRATO DE TRABALHO")}));
  EXPECT_EQ(home_.Read("C/QV/DOC/FC000123_0001.PDF"), "%PDF-1.4 contrato");
  EXPECT_EQ(home_.Read("C/QV/DOC/FC000123_0002.PDF"), "%PDF-1.4 contrato");
}

// Another workstation storing for the same employee made its copy 0001
// before writing its entry: this store takes 0002, and both copies stay.
TEST_F(Qvmap17, ACopyNameTakenElsewhereTakesTheNextSequence) {
  home_.Write("C/QV/TMP/B.PDF", "B");
  home_.Write("C/QV/DOC/FC000123_0001.PDF", "A");
  RunClean("expect LE-NOME\n  action B\n"
           "expect INSERIR\n  set DESCRICAO B\n  set ORIGEM \"C:\\\\QV\\\\TMP\\\\B.PDF\"\n  action 0\n");
  // Sequence 1 is left out although no entry has it, because its copy name is in use. Dates that
  // were not filled in are stored as eight zeros.
  EXPECT_EQ(home_.Records(kDocumentFile), std::vector<std::string>{Entry("000123", 2, "B", "PDF ",
                                                                         "00000000", "00000000")});
  EXPECT_EQ(home_.Read("C/QV/DOC/FC000123_0001.PDF"), "A");
  EXPECT_EQ(home_.Read("C/QV/DOC/FC000123_0002.PDF"), "B");
}

TEST_F(Qvmap17, RefusalsOfTheStoreTouchNoFileOutsideTheDocumentsFolder) {
  home_.Write("C/QV/TMP/A.B/X.PDF", "X");
  home_.Write("C/QV/TMP/SEMPONTO", "X");
  home_.Write("C/QV/TMP/X.DOC", "X");
  // The last sequence is taken from the start, so the first four messages also show that the path
  // and the type are checked before the number.
  home_.Put(kDocumentFile, {Entry("000123", 9999, "ULTIMO")});
  struct Case {
    const char* source;
    const char* message;
  } cases[] = {
      {"C:\\\\QV\\\\TMP\\\\A.B\\\\X.PDF", "Erro no arquivo"},  // the type "B\X." names a folder
      {"C:\\\\QV\\\\TMP\\\\SEMPONTO", "Erro no arquivo"},
      {"C:\\\\QV\\\\TMP\\\\X.DOC", "Extensão não cadastrada"},
      {"C:\\\\QV\\\\TMP\\\\A.B\\\\X.PDF\\\"", "Erro no arquivo"},
  };
  std::string script;
  for (const Case& c : cases) {
    script += std::string("expect LE-NOME\n  action B\nexpect INSERIR\n  set DESCRICAO D\n  set ORIGEM \"") +
              c.source + "\"\n  action 0\nexpect MENSAGEM\n  message \"" + c.message + "\"\n";
  }
  // A source with nothing wrong in it and a type that has a setting, so the numbering alone can
  // refuse it: after 9999 there is no four-digit number left.
  home_.Write("C/QV/TMP/OK.PDF", "X");
  script +=
      "expect LE-NOME\n  action B\nexpect INSERIR\n  set DESCRICAO D\n"
      "  set ORIGEM \"C:\\\\QV\\\\TMP\\\\OK.PDF\"\n  action 0\n"
      "expect MENSAGEM\n  message \"Numeração inválida\"\n";
  RunClean(script);
  // The old entry must stand alone and unchanged; a refusal that came after the write would leave
  // a second one.
  EXPECT_EQ(home_.Records(kDocumentFile), std::vector<std::string>{Entry("000123", 9999, "ULTIMO")});
  std::vector<std::string> stored;
  // The iterator throws if the folder is missing, so this relies on the program's start having
  // made it. It goes through subfolders too, and a folder created by a path-like type would be
  // counted as well.
  for (const auto& e : std::filesystem::recursive_directory_iterator(home_.Host("C/QV/DOC"))) {
    stored.push_back(e.path().filename().string());
  }
  EXPECT_THAT(stored, IsEmpty());
}

TEST_F(Qvmap17, ListHoldsTheFirstThousandAndCountsOneAbove) {
  // With 1000 entries the table is exactly full and QTDE is 1000; with 1001 the table stays full
  // and QTDE 1001 tells that there are more.
  for (int n : {1000, 1001}) {
    PeopleHome home;
    std::vector<std::string> entries;
    for (int i = 1; i <= n; ++i) entries.push_back(Entry("000123", i, "DOC " + std::to_string(i)));
    // The next owner's entry follows directly in key order. If it were counted, the first round
    // would show 1001.
    entries.push_back(Entry("000124", 1, "OUTRO"));
    home.Put(kDocumentFile, entries);
    EXPECT_EQ(home.Run("QVMAP17", "expect LE-NOME\n  check QTDE " + std::to_string(n) +
                                      "\n  check LISTA[1000].DESCRICAO \"DOC 1000\"\n  action F\n",
                       "00123"),
              0);
    EXPECT_THAT(home.Failures(), IsEmpty()) << n << home.Read("transcript.txt");
  }
}

// The viewer: a program that writes the arguments it was started with.
void InstallViewer(const PeopleHome& home) {
  // The script writes one bracketed line per argument to a file beside itself, VIEWER.ARGS. A path
  // split at a blank would give two lines, and an extra argument would show as well. It needs the
  // execute permission set below to be started.
  const auto path = home.Write("C/QV/PRG/VIEWER",
                               "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > \"$0.ARGS\"\n");
  ::chmod(path.c_str(), 0755);
}

// Waits up to 200 x 10 ms = 2 seconds for the file to appear, as the viewer may outlast the
// program's run.
std::string WaitFor(const PeopleHome& home, const char* relative) {
  for (int i = 0; i < 200 && !home.Exists(relative); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The shell creates the output file before the loop writes to it, so a file just seen may still
  // be empty; the short pause lets the lines arrive.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return home.Read(relative);
}

TEST_F(Qvmap17, OpenStartsTheConfiguredProgramWithTheCopyAsItsOneArgument) {
  InstallViewer(home_);
  home_.Put(kDocumentFile, {Entry("000123", 1, "CONTRATO")});
  home_.Write("C/QV/DOC/FC000123_0001.PDF", "%PDF");
  // Selecting a row opens MOSTRA with the entry's values and starts the viewer on its copy.
  RunClean("expect LE-NOME\n  select LISTA 1\n"
           "expect MOSTRA\n  check DESCRICAO CONTRATO\n  check CRIACAO 01032024\n");
  EXPECT_EQ(WaitFor(home_, "C/QV/PRG/VIEWER.ARGS"),
            "[" + home_.Host("C/QV/DOC/FC000123_0001.PDF").string() + "]\n");
}

// A copy that is certainly gone takes its entry with it; one whose folder
// cannot be read keeps it. A type without a setting starts nothing.
TEST_F(Qvmap17, LostCopyRemovesItsEntryWhileAnUnreadableFolderKeepsIt) {
  home_.Put(kDocumentFile, {Entry("000123", 1, "PERDIDO"), Entry("000123", 2, "SEM PADRAO", "TXT ")});
  home_.Write("C/QV/DOC/FC000123_0002.TXT", "texto");
  {
    // The listing of the documents folder fails with EACCES for as long as `env` lives, so the
    // block confines the fault to the first run.
    qv::testing::FaultEnv env;
    env.FailListing(home_.Host("C/QV/DOC").string(), EACCES);
    RunClean("expect LE-NOME\n  select LISTA 1\nexpect MENSAGEM\n  message \"Arquivo não localizado\"\n");
  }
  // The message is the same in both runs; what tells a lost copy from an unreadable folder is
  // whether the entry is still there.
  EXPECT_EQ(home_.Records(kDocumentFile).size(), 2u);
  // Once entry 1 is gone, row 1 of the new list is sequence 2. Its copy exists, so the run gets as
  // far as looking for a TXT setting and finds none.
  RunClean("expect LE-NOME\n  select LISTA 1\nexpect MENSAGEM\n  message \"Arquivo não localizado\"\n"
           "expect LE-NOME\n  check QTDE 0001\n  select LISTA 1\n"
           "expect MENSAGEM\n  message \"Padrão não localizado\"\n");
  EXPECT_EQ(home_.Records(kDocumentFile),
            std::vector<std::string>{Entry("000123", 2, "SEM PADRAO", "TXT ")});
}

TEST_F(Qvmap17, PrintListsSixtyFourEntriesToAPage) {
  std::vector<std::string> entries;
  // Exactly one full page, so the test pins what happens at the limit.
  for (int i = 1; i <= 64; ++i) entries.push_back(Entry("000123", i, "DOC " + std::to_string(i)));
  home_.Put(kDocumentFile, entries);
  RunClean("expect LE-NOME\n  action C\n");
  // The printed lines carry no trailing blanks, so the 132-column lines built here are trimmed
  // before comparing.
  auto trim = [](std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  };
  std::string heading(132, ' ');
  heading.replace(1, 9, "DESCRICAO").replace(101, 4, "TIPO").replace(110, 7, "CRIACAO").replace(120, 8, "VALIDADE");
  std::string expected = trim(heading) + "\r\n\n";
  for (int i = 1; i <= 64; ++i) {
    std::string l(132, ' ');
    const std::string d = "DOC " + std::to_string(i);
    // Dates are stored as 01032024 and printed as 01/03/2024, hence 10 columns for 8 stored bytes.
    l.replace(1, d.size(), d).replace(102, 3, "PDF").replace(107, 10, "01/03/2024").replace(118, 10, "31/12/2025");
    expected += trim(l) + "\r\n";
  }
  expected += "\r\f" + trim(heading) + "\r\n\n";
  EXPECT_EQ(home_.Read("C/QV/TMP/IMPRESSOS/QVIMP-000001.LSP"), expected);
}

TEST_F(Qvmap17, SettingsAddedChangedAndDeletedWithTheBrowseLoop) {
  RunClean(
      // A new extension left without a description writes nothing.
      "expect LE-NOME\n  action A\nexpect PADRAO1\n  set EXTENSAO CSV\n  action 0\n"
      "expect PADRAO2\n  check PADRAO_DESCRICAO \"\"\n  action 0\n"
      // A blank program opens the browser on C:\ until a file is chosen.
      "expect LE-NOME\n  action A\nexpect PADRAO1\n  set EXTENSAO CSV\n  action 0\n"
      "expect PADRAO2\n  set PADRAO_DESCRICAO PLANILHA\n  action 0\n"
      "expect LE-DIR\n  check MASCARA raw \"C:\\\\*.*\\x00\"\n  action 0\n"
      "expect PADRAO2\n  action 0\n"
      "expect LE-DIR\n  set ESCOLHIDO \"C:\\\\PROGRAMAS\\\\PLANILHA.EXE\"\n  action 0\n"
      "expect PADRAO2\n  check PADRAO_PROGRAMA \"C:\\\\PROGRAMAS\\\\PLANILHA.EXE\"\n  action 0\n"
      // Changed, then the PDF setting deleted by clearing its description.
      "expect LE-NOME\n  action A\nexpect PADRAO1\n  set EXTENSAO CSV\n  action 0\n"
      "expect PADRAO2\n  check PADRAO_DESCRICAO PLANILHA\n  set PADRAO_DESCRICAO CALC\n  action 0\n"
      "expect LE-NOME\n  action A\nexpect PADRAO1\n  set EXTENSAO PDF\n  action 0\n"
      "expect PADRAO2\n  set PADRAO_DESCRICAO \"\"\n  action 0\n"
      // An extension naming a folder is refused.
      "expect LE-NOME\n  action A\nexpect PADRAO1\n  set EXTENSAO \"..\\\\X\"\n  action 0\n"
      "expect MENSAGEM\n  message \"Erro no arquivo\"\n");
  // One record holds the whole outcome: the PDF setting of SetUp is gone, CSV has its new
  // description and still the program chosen in the browser, and the refused extension left
  // nothing.
  EXPECT_EQ(home_.Records(kSettingsFile),
            std::vector<std::string>{Setting("CSV ", "CALC", "C:\\PROGRAMAS\\PLANILHA.EXE")});
  EXPECT_EQ(std::filesystem::current_path(), home_.Host("C/QV/PRG"));
}

// While a setting is on "PADRAO2" its record stays locked: another
// workstation's program is refused.
TEST_F(Qvmap17, ASettingBeingEditedIsLockedForOthers) {
  // Handlers take the place of a script because the lock has to be tested while the program waits
  // inside a form call. For that reason the run is started with Call; Run would set a script.
  auto fe = qv::forms::UseHandlers();
  std::vector<bool> locked;
  int lists = 0;
  auto serve = [&](qv::forms::FormCall& call) {
    const std::string& p = call.procedure_name();
    // The first list asks for the settings, and a later one ends the run; without the counter the
    // program would go round for ever.
    if (p == "LE-NOME") call.set_action(lists++ == 0 ? 'A' : 'F');
    // 104109 is the offset of EXTENSAO in the layout above, and the value fills its four bytes. If
    // the block changes, this number has to follow.
    if (p == "PADRAO1") std::memcpy(call.data() + 104109, "PDF ", 4);
    if (p == "PADRAO2") locked.push_back(LockedElsewhere(kSettingsFile, "PDF "));
    return 0;
  };
  // `serve` tells the calls apart by procedure name and not by position, so the same handler can
  // be added for each of them.
  for (int i = 0; i < 10; ++i) fe->Add(serve);
  EXPECT_EQ(home_.Call("QVMAP17", "00123"), 0);
  // One element also means that PADRAO2 was shown exactly once. The check after it shows that the
  // lock ends with the run.
  EXPECT_THAT(locked, ElementsAre(true));
  EXPECT_FALSE(LockedElsewhere(kSettingsFile, "PDF "));
}

}  // namespace

namespace {

// A failed call on "PADRAO2" abandons the setting: nothing stored, the lock
// gone, the run ended. An owner without documents prints nothing.
TEST(Qvmap17Forms, AFailedSettingsCallStoresNothing) {
  PeopleHome home;
  // Both fields are filled before the call fails, so a program that stored in spite of the failure
  // would leave a record. The return code is not compared, and no closing list is scripted because
  // the run ends at the failure.
  home.Run("QVMAP17",
           "expect LE-NOME\n  action C\nexpect LE-NOME\n  action A\n"
           "expect PADRAO1\n  set EXTENSAO PDF\n  action 0\n"
           "expect PADRAO2\n  set PADRAO_DESCRICAO X\n  set PADRAO_PROGRAMA Y\n  fail 5\n",
           "00123");
  EXPECT_THAT(home.Records(kSettingsFile), IsEmpty());
  EXPECT_FALSE(LockedElsewhere(kSettingsFile, "PDF "));
  // The last form called is the failed one: the program did not go back to the list.
  EXPECT_EQ(home.Procedures("QVMAP17").back(), "PADRAO2");
  EXPECT_FALSE(home.Exists("C/QV/TMP/QVIMP.LSP"));
}

}  // namespace
