// The server-path prompt, scripted: its messages, the attempt digit, the fifth
// failure, the first installation's folder tree and logo, and a failing form.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "platform/sys/paths.h"
#include "setup/QVMANSC/setup.h"
#include "tests/setup/support/setup_home.h"

namespace {

namespace fs = std::filesystem;
using namespace qvmansc::testing;

// Paths below the root that was typed. The tests only look each one up, so a folder added to the
// server tree goes unchecked until it is listed here.
const char* const kTree[] = {"QV", "QV/DTA", "QV/TMP", "QV/LOG", "QV/MOV", "QV/CSV", "QV/RAZ",
                             "QV/IMG"};

// Five failures give four "inválido" messages: the first message is the plain request, failures 1
// to 4 each bring the next prompt with their digit, and the fifth ends the run with the stop flag
// and the log instead.
TEST(SetupPrompt, MessagesInOrderAndTheFifthFailure) {
  SetupHome home({"C/QV/PRG", "C/QV/DTA"});
  // No marker lies below this root, which is what brings up the prompt.
  home.PutDataRoot("C:\\NADA");
  home.PutConfig(std::string(28, '0').c_str());
  std::string script;
  for (int i = 0; i < 5; ++i) script += PathAnswer("X:\\NADA" + std::to_string(i));
  EXPECT_EQ(home.Run(script), '1');
  EXPECT_EQ(home.PromptMessages(),
            (std::vector<std::string>{"Digite o caminho do SERVIDOR DE ARQUIVOS",
                                      "Caminho inválido, tentativa 1 de 5",
                                      "Caminho inválido, tentativa 2 de 5",
                                      "Caminho inválido, tentativa 3 de 5",
                                      "Caminho inválido, tentativa 4 de 5"}));
  // With a data root already on file the failure logs two lines; a failed first installation logs
  // only the first of them.
  EXPECT_EQ(home.LogLines(), (std::vector<std::string>{"Caminho SERVIDOR inválido",
                                                       "Mapeamento SERVIDOR não localizado"}));
  // The data-root file keeps its old path.
  EXPECT_EQ(home.Read("C/QV/PRG/QVMAN.INI"), "C:\\NADA\r\n");
}

TEST(SetupPrompt, AskServerPathTakesAPathWithItsMarkerAfterInvalidOnes) {
  SetupHome home({"C/QV/PRG", "C/QV/DTA"});
  home.PutDataRoot("C:\\VELHO");
  // Today's date keeps the gate closed, so no update runs and no connection failure gets into the
  // log that is checked below.
  home.PutConfig(("00000000000000000000" + std::string(kTodayDdMm)).c_str());
  // An empty marker is enough: its presence decides, not its content.
  home.Write("S/QV/DTA/QVMAN.DTA", "");
  // The refused answer is much longer than the accepted one, so characters left over from it would
  // show in the INI line, which must be exactly S: and a line end.
  EXPECT_EQ(home.Run(PathAnswer("S:\\MUITO\\MAIS\\LONGO") + PathAnswer("S:")), '0');
  EXPECT_EQ(home.PromptMessages(),
            (std::vector<std::string>{"Digite o caminho do SERVIDOR DE ARQUIVOS",
                                      "Caminho inválido, tentativa 1 de 5"}));
  EXPECT_EQ(home.Read("C/QV/PRG/QVMAN.INI"), "S:\r\n");
  EXPECT_FALSE(home.Exists("C/QV/PRG/LOG_ERRO.TXT"));
  // The prompt of a known workstation creates no folder.
  EXPECT_FALSE(fs::exists(home.Host("S/QV/TMP")));
}

TEST(SetupPrompt, FirstInstallationPaths) {
  struct Case {
    const char* name;
    const char* typed;
    std::vector<std::string> folders_before;  // below F/
    bool marker_before;
    bool accepted;          // at the first attempt
    const char* tree_root;  // where the tree must stand after it ("" none)
    // Whether F0000000.BMP must stand in the tree's IMG folder after the run.
    bool logo;
  } cases[] = {
      {"a new server", "F:\\DADOS", {"DADOS"}, false, true, "F/DADOS", true},
      {"a path with a blank: cut for the tests, kept whole in the INI", "F:\\DADOS NOVOS",
       {"DADOS"}, false, true, "F/DADOS", true},
      {"an existing tree: only the missing folders, no logo into an old IMG", "F:\\DADOS",
       {"DADOS/QV", "DADOS/QV/DTA", "DADOS/QV/IMG"}, false, true, "F/DADOS", false},
      {"a marker already there: nothing created", "F:\\DADOS", {"DADOS/QV/DTA"}, true, true, "",
       false},
      {"a missing parent is an invalid path", "F:\\FALTA\\DADOS", {}, false, false, "", false},
      {"a blank path: from the root of the current drive", "", {}, false, true, "C", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetupHome home({"C/QV/PRG", "F"});
    for (const std::string& f : c.folders_before) fs::create_directories(home.Host("F/" + f));
    // The text makes an overwritten marker visible, since a newly made one would not hold it.
    if (c.marker_before) home.Write("F/DADOS/QV/DTA/QVMAN.DTA", "de outra estação");
    std::string script = PathAnswer(c.typed);
    // A refused path only brings the next prompt, so it is typed five times in all to reach the
    // end of the run.
    if (!c.accepted) {
      for (int i = 0; i < 4; ++i) script += PathAnswer(c.typed);
    }
    EXPECT_EQ(home.Run(script), c.accepted ? '0' : '1');
    if (c.accepted) {
      std::string field = c.typed;
      // The INI keeps the answer as typed, even where the tree is made elsewhere: F:\DADOS NOVOS
      // is stored whole though the folders go to F:\DADOS, and a blank answer leaves just the line
      // end though the tree stands on C:.
      EXPECT_EQ(home.Read("C/QV/PRG/QVMAN.INI"), field + "\r\n");
    } else {
      EXPECT_FALSE(home.Exists("C/QV/PRG/QVMAN.INI"));
      EXPECT_EQ(home.PromptMessages().size(), 5u);
      EXPECT_EQ(home.LogLines(), std::vector<std::string>{"Caminho SERVIDOR inválido"});
      // Only the tree itself may be created, not a missing folder above it.
      EXPECT_FALSE(fs::exists(home.Host("F/FALTA")));
    }
    if (*c.tree_root) {
      for (const char* f : kTree) {
        EXPECT_TRUE(fs::is_directory(home.Host(std::string(c.tree_root) + "/" + f))) << f;
      }
      EXPECT_TRUE(home.Exists(std::string(c.tree_root) + "/QV/DTA/QVMAN.DTA"));
      // Checked both ways: an IMG folder that was there before must stay without the logo.
      EXPECT_EQ(home.Exists(std::string(c.tree_root) + "/QV/IMG/F0000000.BMP"), c.logo);
      if (c.logo) {
        EXPECT_EQ(home.Read(std::string(c.tree_root) + "/QV/IMG/F0000000.BMP"),
                  home.Read("C/QV/PRG/F0000000.BMP"));
      }
    }
    if (c.marker_before) {
      EXPECT_EQ(home.Read("F/DADOS/QV/DTA/QVMAN.DTA"), "de outra estação");
      EXPECT_FALSE(fs::exists(home.Host("F/DADOS/QV/TMP")));
    }
  }
}

TEST(SetupPrompt, AFailingFormEndsThePromptAsTheFifthInvalidPath) {
  const struct {
    const char* name;
    std::string script;
    // How many times the prompt is performed, counting the one that fails. In the last case the
    // only answer is refused, and the second prompt finds the script at its end.
    int prompts;
  } cases[] = {
      {"at once", "expect CAMINHO\n  fail 5\n", 1},
      {"after one invalid path", PathAnswer("F:\\FALTA\\X") + "expect CAMINHO\n  fail 5\n", 2},
      {"the script ends", PathAnswer("F:\\FALTA\\X"), 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetupHome home({"C/QV/PRG", "F"});
    EXPECT_EQ(home.Run(c.script), '1');
    EXPECT_FALSE(home.Exists("C/QV/PRG/QVMAN.INI"));
    EXPECT_EQ(home.LogLines(), std::vector<std::string>{"Caminho SERVIDOR inválido"});
    EXPECT_EQ(home.Procedures().size(), static_cast<std::size_t>(c.prompts));
  }
}

TEST(SetupPrompt, TheFolderTestLeavesTheCurrentFolderAndDrive) {
  SetupHome home({"C/QV/PRG", "F/DADOS"});
  // The current folder belongs to the whole process, so a folder test that changed into F:\DADOS
  // and stayed there would move every later relative path.
  const fs::path before = fs::current_path();
  EXPECT_EQ(home.Run(PathAnswer("F:\\DADOS")), '0');
  EXPECT_EQ(fs::current_path(), before);
  // A path without a drive still lies on C:.
  EXPECT_EQ(qv::sys::MapPath("\\QV"), home.Host("C/QV").string());
}

}  // namespace

namespace {

TEST(SetupPrompt, TwoWorkstationsMakingOneTreeAtOnce) {
  SetupHome home({"C/QV/PRG", "F/DADOS"});
  char first = 'X', second = 'X';
  // Two threads stand in for the workstations. The thread writes second and the main thread reads
  // it only after the join, so the two never touch it at once.
  std::thread other([&] { second = qvmansc::CreateServerFolders("F:\\DADOS"); });
  first = qvmansc::CreateServerFolders("F:\\DADOS");
  other.join();
  // Both calls must succeed: a folder that the other one made a moment earlier counts as made, not
  // as a failure.
  EXPECT_EQ(first, '0');
  EXPECT_EQ(second, '0');
  for (const char* f : kTree) EXPECT_TRUE(fs::is_directory(home.Host(std::string("F/DADOS/") + f)));
  // Comparing the bytes also catches a logo that was cut short or mixed by the two copies.
  EXPECT_EQ(home.Read("F/DADOS/QV/IMG/F0000000.BMP"), home.Read("C/QV/PRG/F0000000.BMP"));
}

}  // namespace
