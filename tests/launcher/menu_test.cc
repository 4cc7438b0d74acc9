// The main menu: what each letter calls and passes, the right it needs, a
// missing library, an unknown option, and the screen definition against the
// program's data block.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/QVMAN00/main_procedure.h"
#include "launcher/QVMAN00/main_state.h"
#include "launcher/QVMAN00/screen_block.h"
#include "platform/forms/definition_check.h"
#include "platform/forms/forms.h"
#include "tests/launcher/support/launcher_home.h"
#include "tests/launcher/support/scripts.h"
#include "tests/support/handler_front_end.h"

namespace {

using namespace qv::launcher_test;

TEST(LauncherMenu, EachLetterCallsItsLibraryWithItsItems) {
  LauncherHome home;
  // QVMAN05 is not there: "E" finds no library.
  home.InstallRecorders({"QVMAN01", "QVMAN02", "QVMAN03", "QVMAN04", "QVMAN06", "QVMAN07",
                         "QVMAN08", "QVMAN09", "QVMAN10", "QVMAN11", "QVMAN12", "QVMAN13",
                         "QVMAN14", "QVMAN15", "QVMAN16", "QVMAN17", "QVMAN20"});
  home.AddMenuUser("ADMIN", StoredPassword("ADMIN", "4321"));
  home.PutConfig("0000025000");
  std::string script = FirstScreen("ADMIN", "4321");
  for (char letter = 'A'; letter <= 'R'; ++letter) {
    script += Menu(letter);
    if (letter == 'E') script += Refusal("Módulo não localizado");
  }
  const RunResult r = home.Run(script + Menu('Z'));
  ASSERT_EQ(r.exit_code, 0) << r.Describe();

  const std::string user = "10:\"ADMIN     \"";
  const std::string factor = "10:\"0000025000\"";
  EXPECT_EQ(home.Calls(), (std::vector<std::string>{
                              "QVMAN01 items=2 " + user + " " + factor,
                              "QVMAN02 items=1 " + user,
                              "QVMAN03 items=1 " + user,
                              "QVMAN04 items=1 " + user,
                              "QVMAN06 items=2 " + user + " " + factor,
                              "QVMAN07 items=1 " + user,
                              "QVMAN08 items=2 " + user + " " + factor,
                              "QVMAN09 items=1 " + user,
                              "QVMAN10 items=2 " + user + " " + factor,
                              "QVMAN11 items=1 " + user,
                              "QVMAN12 items=1 " + factor,
                              "QVMAN13 items=1 " + factor,
                              "QVMAN14 items=1 " + factor,
                              "QVMAN15 items=0",
                              "QVMAN20 items=0",  // "P"
                              "QVMAN16 items=0",  // "Q"
                              "QVMAN17 items=0",
                          }));
}

TEST(LauncherMenu, ALetterWithoutItsRightIsRefusedBeforeItsFileIsTested) {
  LauncherHome home;
  home.InstallRecorders({"QVMAN01", "QVMAN08", "QVMAN17"});
  // Every flag but 8; not an administrator, so "R" is refused as well.
  home.AddMenuUser("TESTE", StoredPassword("TESTE", "1234"), "11111110111111111");
  const RunResult r = home.Run(
      FirstScreen("TESTE", "1234") + Menu('H') + Refusal("Usuário não autorizado") +
      // The main screen keeps the text of the refusal.
      "expect SHOW-GERAL\n  check TIPO 1\n  message \"Usuário não autorizado\"\n  action R\n" +
      Refusal("Usuário não autorizado") + Menu('A') +
      // The sign-off takes every right away and leaves the message as it was.
      Menu('8') + "expect DESABILITA\n  message \"Usuário não autorizado\"\n  check DIREITOS " +
      std::string(17, '0') + "\n  check ADMINISTRADOR 0\n  action Z\n");
  ASSERT_EQ(r.exit_code, 0) << r.Describe();
  EXPECT_EQ(home.Calls(), (std::vector<std::string>{"QVMAN01 items=2 10:\"TESTE     \" "
                                                    "10:\"0000000000\""}));
}

// The main program runs inside the test process here (the workstation is the
// process's own), its screens served by handlers, so that a screen can return
// a code that no definition offers.
TEST(LauncherMenu, UnknownOptionShowsTheMainScreenAgain) {
  LauncherHome home;
  home.AddMenuUser("TESTE", StoredPassword("TESTE", "1234"));
  auto screens = qv::forms::UseHandlers();
  std::string why;
  screens->Add([&](qv::forms::FormCall& call) {
    call.Write("USUARIO", "TESTE", false, &why);
    call.Write("SENHA", "1234", false, &why);
    call.set_action('0');
    return 0;
  });
  screens->Add([](qv::forms::FormCall& call) {
    call.set_action('#');
    return 0;
  });
  std::string kind;
  screens->Add([&](qv::forms::FormCall& call) {
    call.Read("TIPO", &kind, &why);
    call.set_action('Z');
    return 0;
  });
  {
    qvman00::MainState state;
    qv::frame::Params params;
    qvman00::MainProcedure(state, params);
    qv::frame::FECHA_ARQUIVOS(state.files);
  }
  EXPECT_EQ(screens->calls(),
            (std::vector<std::string>{"ENTRADA", "SHOW-GERAL", "SHOW-GERAL"}));
  EXPECT_EQ(kind, "1");
}

TEST(LauncherMenu, ScreenDefinitionMatchesTheDataBlock) {
  namespace sc = qvman00::screen;
  qv::forms::ProgramLayout layout;
  layout.program = "QVMAN00";
  layout.version = sc::kVersion;
  layout.size = sc::kSize;
  layout.action_offset = sc::kOption;
  layout.message_offset = sc::kMessage;
  layout.message_width = sc::kMessageWidth;
  layout.fields = {{"OPCAO", sc::kOption, 1},
                   {"MENSAGEM", sc::kMessage, sc::kMessageWidth},
                   {"TIPO", sc::kKind, 1},
                   {"USUARIO", sc::kUser, sc::kUserWidth},
                   {"SENHA", sc::kPassword, sc::kPasswordWidth},
                   {"DIREITOS", sc::kRights, sc::kRightCount},
                   {"ADMINISTRADOR", sc::kAdmin, 1},
                   {"TELA", sc::kScreenOnly, sc::kScreenOnlyWidth}};
  EXPECT_THAT(qv::forms::CheckDefinitionFile((BuildPrg() / "QVMAN00.qvf").string(), layout),
              ::testing::IsEmpty());
}

}  // namespace
