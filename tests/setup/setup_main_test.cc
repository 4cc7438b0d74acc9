// SetupMain through the loader, on a table of starting states: which steps
// run, the stop flag, record 1 and the one-run error log.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/forms/definition_check.h"
#include "platform/loader/loader.h"
#include "setup/QVMANSC/screen.h"
#include "tests/setup/support/setup_home.h"
#include "tests/support/text_files.h"

namespace {

namespace fs = std::filesystem;
using namespace qvmansc::testing;

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The record a new configuration file gets. Its date of zeros equals no day, so the gate stays
// open until a check has stored a real date.
const std::string kZeros(28, '0');

TEST(SetupMain, StartingStates) {
  struct Case {
    const char* name;
    // Prepares the home before the run. The lambdas capture nothing, which lets them convert to
    // this plain function pointer; they can still use kZeros because it is a constant of the
    // namespace.
    void (*lay_out)(SetupHome&);
    std::string script;
    // '1' where no usable data root was found. A failed connection is only logged and still gives
    // '0'.
    char stop_flag;
    // The screen procedures in the order they were performed: CAMINHO once for each prompt,
    // INI-TELA in the cases where the gate is open.
    std::vector<std::string> procedures;
    std::vector<std::string> log;  // empty: no log file left
    std::string config;            // record 1 after the run, "" no file
  } cases[] = {
      {"new workstation: the installation, then the update that cannot connect",
       [](SetupHome& h) { fs::create_directories(h.Host("F/DADOS")); },
       PathAnswer("F:\\DADOS"),
       '0',
       {"CAMINHO", "INI-TELA"},
       {"Erro conexão FTP - ATU"},
       kZeros},
      {"QVMAN.INI without line 1", [](SetupHome& h) { h.PutDataRoot(nullptr); }, "", '1', {},
       {"Arquivo mapeamento SERVIDOR não localizado"}, ""},
      {"the marker gone and the prompt given up",
       [](SetupHome& h) {
         // The root is known but has no marker, so the prompt comes up although the workstation is
         // already installed.
         h.PutDataRoot("C:");
         h.PutConfig(kZeros.c_str());
       },
       Repeat(PathAnswer("C:\\NADA"), 5),
       '1',
       {"CAMINHO", "CAMINHO", "CAMINHO", "CAMINHO", "CAMINHO"},
       {"Caminho SERVIDOR inválido", "Mapeamento SERVIDOR não localizado"},
       kZeros},
      {"the gate closed: checked today",
       [](SetupHome& h) { h.SetUp("0003000002000001250010022024"); },
       "", '0', {}, {}, "0003000002000001250010022024"},
      {"a configuration file without record 1 gets the record of a new file",
       [](SetupHome& h) {
         h.PutDataRoot("C:");
         h.PutMarker();
         // The file is there but holds no record, unlike the first case, where the run has to make
         // the file itself.
         h.PutConfig(nullptr);
       },
       "", '0', {"INI-TELA"}, {"Erro conexão FTP - ATU"}, kZeros},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetupHome home({"C/QV/PRG", "C/QV/DTA"});
    c.lay_out(home);
    EXPECT_EQ(home.Run(c.script), c.stop_flag);
    EXPECT_EQ(home.Procedures(), c.procedures);
    // Tells a missing log from an empty one, since both give no lines.
    bool exists = false;
    EXPECT_EQ(home.LogLines(&exists), c.log);
    EXPECT_EQ(exists, !c.log.empty());
    // After a failed connection the date is still zeros, so the next start tries the update again.
    EXPECT_EQ(home.Config(), c.config);
    EXPECT_EQ(home.FileErrors(), std::vector<std::string>{});
  }
}

TEST(SetupMain, TheLogHoldsExactlyTheRunsLines) {
  SetupHome home({"C/QV/PRG", "C/QV/DTA"});
  home.SetUp(kZeros.c_str());
  // A line of an earlier run, which must be gone afterwards: the log covers one run only.
  home.Write("C/QV/PRG/LOG_ERRO.TXT", "linha de uma execução anterior\r\n");
  EXPECT_EQ(home.Run(), '0');
  // The whole content is compared, so an old line, a repeated one or a different line end would
  // fail.
  EXPECT_EQ(home.LogBytes(), W("Erro conexão FTP - ATU") + "\r\n");

  // A run without failures deletes it.
  home.SetUp(("00000000000000000000" + std::string(kTodayDdMm)).c_str());
  EXPECT_EQ(home.Run(), '0');
  // The log of the run above was still there, so this shows that it is deleted and not just left
  // unwritten.
  EXPECT_FALSE(home.Exists("C/QV/PRG/LOG_ERRO.TXT"));
}

TEST(SetupMain, TheGateClosedStillImportsTheValueFiles) {
  SetupHome home({"C/QV/PRG", "C/QV/DTA", "C/QV/TMP"});
  home.SetUp("0003000002000001250010022024");
  home.Write("C/QV/TMP/RI000003.TXT", "0000020000\r\n");
  EXPECT_EQ(home.Run(), '0');
  EXPECT_EQ(home.Procedures(), std::vector<std::string>{});
  // The number goes from 000002 to 000003 and the value from 0000012500 to 0000020000; the batch
  // number and the date stay.
  EXPECT_EQ(home.Config(), "0003000003000002000010022024");
  EXPECT_FALSE(home.Exists("C/QV/TMP/RI000003.TXT"));
}

TEST(SetupMain, AnOtherDateThanTodayOpensTheGate) {
  // Yesterday, tomorrow, the same day a year earlier, and no date. Tomorrow shows that the dates
  // are compared for equality, not order: a workstation whose clock once ran ahead still checks
  // for updates.
  for (const char* date : {"09022024", "11022024", "10022023", "00000000"}) {
    SCOPED_TRACE(date);
    SetupHome home({"C/QV/PRG", "C/QV/DTA"});
    home.SetUp(("00000000000000000000" + std::string(date)).c_str());
    EXPECT_EQ(home.Run(), '0');
    EXPECT_EQ(home.Procedures(), std::vector<std::string>{"INI-TELA"});
    // The failed connection proves that the update step was reached.
    EXPECT_EQ(home.LogLines(), std::vector<std::string>{"Erro conexão FTP - ATU"});
  }
}

TEST(SetupMain, ItemsTwoAndThreeMayBeAbsentOrPassed) {
  SetupHome home({"C/QV/PRG", "C/QV/DTA"});
  home.SetUp(("00000000000000000000" + std::string(kTodayDdMm)).c_str());
  home.UseScript("");
  char flag = 'X';
  // Eight different letters, so that a write to either item would show in the comparison at the
  // end.
  char two[4] = {'a', 'b', 'c', 'd'}, three[4] = {'e', 'f', 'g', 'h'};
  qv::loader::CallProgram("C:\\QV\\PRG\\QVMANSC", {{&flag, 1}, {two, 4}, {three, 4}});
  EXPECT_EQ(flag, '0');
  // The arrays have no terminating zero, hence the explicit lengths.
  EXPECT_EQ(std::string(two, 4) + std::string(three, 4), "abcdefgh");
}

}  // namespace

namespace {

TEST(SetupMain, TheScreenDefinitionMatchesTheDataBlock) {
  namespace sc = qvmansc::screen;
  // The offsets and widths compiled into the program must agree with those in QVMANSC.qvf; a
  // change to only one of the two fails here. An empty list means that no difference was found.
  qv::forms::ProgramLayout layout{"QVMANSC", sc::kVersion, sc::kSize};
  layout.action_offset = sc::kAction;
  layout.message_offset = sc::kMessage;
  layout.message_width = sc::kMessageWidth;
  layout.fields = {{"MENSAGEM", sc::kMessage, sc::kMessageWidth},
                   {"CAMINHO", sc::kServerPath, sc::kServerPathWidth}};
  EXPECT_EQ(qv::forms::CheckDefinitionFile(
                (qv::testing::BuildProgramFolder() / "QVMANSC.qvf").string(), layout),
            std::vector<std::string>{});
}

}  // namespace

namespace {

// The script of docs/QVMANSC.md: the first ```qvscript block.
std::string DocumentedScript() {
  const std::string doc =
      qv::testing::ReadHostFile(std::filesystem::path(QV_TEST_SETUP_SOURCE) / "../../docs/QVMANSC.md");
  const std::size_t at = doc.find("```qvscript\n");
  // An empty result makes the test stop at its own check instead of running without a script.
  if (at == std::string::npos) return "";
  // Twelve is the length of the opening fence with its line end. Without a closing fence the
  // search finds nothing and the rest of the document is taken.
  const std::size_t from = at + 12;
  return doc.substr(from, doc.find("```", from) - from);
}

TEST(SetupDocs, WorkedScriptRuns) {
  SetupHome home({"C/QV/PRG", "F/DADOS"});
  const std::string script = DocumentedScript();
  ASSERT_FALSE(script.empty());
  EXPECT_EQ(home.Run(script), '0');
  // Two prompts, because the documented script has its first path refused and its second one,
  // F:\DADOS, accepted.
  EXPECT_EQ(home.Procedures(), (std::vector<std::string>{"CAMINHO", "CAMINHO", "INI-TELA"}));
  EXPECT_EQ(home.Read("C/QV/PRG/QVMAN.INI"), "F:\\DADOS\r\n");
  EXPECT_TRUE(home.Exists("F/DADOS/QV/DTA/QVMAN.DTA"));
  EXPECT_TRUE(home.Exists("F/DADOS/QV/IMG/F0000000.BMP"));
  EXPECT_EQ(home.LogLines(), std::vector<std::string>{"Erro conexão FTP - ATU"});
  EXPECT_EQ(home.Config(), std::string(28, '0'));
  // The checks above look at what the program left behind; this one looks at the script's own
  // steps, so that an expectation in the document that no longer holds is noticed.
  for (const std::string& line : home.Transcript()) {
    EXPECT_EQ(line.find("FAILED"), std::string::npos) << line;
  }
}

}  // namespace
