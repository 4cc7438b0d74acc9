// Whole programs run from dialog scripts, each as its own process: the main
// program FORMMAIN and the module FORMTEST it calls, as docs/forms.md shows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/forms/script_front_end.h"
#include "tests/forms/forms_home.h"

namespace qv::forms {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using testing::FormsHome;
using testing::ReadLines;
using testing::RunOutput;

// FORMMAIN runs as a process of its own, driven by a dialog script instead of a person, and is
// judged by its exit code, its output and the transcript of its form calls. Run writes the script
// into the test's tree, starts the program with the paths of script and transcript in its
// environment and waits for it to end, so the transcript is to be read after Run has returned. The
// tree belongs to the fixture, and each test gets a new one.
class FormsProgram : public ::testing::Test {
 protected:
  RunOutput Run(const std::string& script) {
    home_.Write("script.txt", script);
    return testing::RunProgram(QV_TEST_FORMMAIN,
                               {"QV_DIALOG_SCRIPT=" + home_.Host("script.txt").string(),
                                "QV_TRANSCRIPT=" + home_.Host("transcript.txt").string()});
  }
  std::vector<std::string> Transcript() const {
    return ReadLines(home_.Host("transcript.txt").string());
  }
  std::string TranscriptText() const { return home_.Read("transcript.txt"); }

  FormsHome home_;
};

// The script of docs/forms.md: sign on in the module, pick an item from the
// list, run the progress, change the password, leave the module and the main
// program.
const char kFullRun[] =
    "expect INICIO\n"             // FORMMAIN's menu
    "  action A\n"
    "expect INICIO\n"             // FORMTEST's sign-on
    "  check USUARIO ADMIN\n"
    "  set SENHA 1234\n"
    "  action 0\n"
    "expect MENSAGEM\n"
    "  message \"Bem-vindo, ADMIN\"\n"
    "expect SHOW-GERAL\n"
    "  action A\n"
    "expect SHOW-GERAL\n"
    "  check QTDE 3\n"
    "  select LISTA 2\n"
    "expect MENSAGEM\n"
    "  message \"Item escolhido: P002\"\n"
    "expect SHOW-GERAL\n"
    "  check ITEM.DESCRICAO \"Porca sextavada\"\n"
    "  action P\n"
    "expect MOSTRA-PROC\n"        // the first progress line only
    "  check PROGRESSO \"Processando 1 de 3\"\n"
    "expect MENSAGEM\n"
    "  message \"Processamento concluído\"\n"
    "expect SHOW-GERAL\n"
    "  action S\n"
    "expect LE-SENHA\n"
    "  set SENHA 9876\n"
    "  action G\n"
    "expect MENSAGEM\n"
    "  message \"Senha alterada\"\n"
    "expect SHOW-GERAL\n"
    "  action Z\n"
    "expect SHOW-GERAL\n"         // FORMMAIN again, after the module is gone
    "  check TIPO 1\n"
    "  action Z\n";

TEST_F(FormsProgram, ScriptDrivesMainProgramAndModule) {
  const RunOutput out = Run(kFullRun);
  EXPECT_EQ(out.exit_code, 0) << out.out << out.err;
  EXPECT_EQ(out.out, "");
  EXPECT_EQ(out.err, "");
  const std::vector<std::string> lines = Transcript();
  std::vector<std::string> calls;
  // Cuts the line down to program, procedure and call mark, so that the order of calls is compared
  // apart from field values. A line without " message=" is kept whole, since find then gives npos.
  for (const std::string& line : lines) calls.push_back(line.substr(0, line.find(" message=")));
  EXPECT_THAT(calls, ElementsAre("FORMMAIN INICIO first", "FORMTEST INICIO first",
                                 "FORMTEST MENSAGEM", "FORMTEST SHOW-GERAL", "FORMTEST SHOW-GERAL",
                                 "FORMTEST MENSAGEM", "FORMTEST SHOW-GERAL",
                                 "FORMTEST MOSTRA-PROC immediate", "FORMTEST MOSTRA-PROC immediate",
                                 "FORMTEST MOSTRA-PROC immediate", "FORMTEST MENSAGEM",
                                 "FORMTEST SHOW-GERAL", "FORMTEST LE-SENHA", "FORMTEST MENSAGEM",
                                 "FORMTEST SHOW-GERAL", "FORMMAIN SHOW-GERAL"));
  // The script has 14 expect steps, yet 16 calls are recorded: the first of the three MOSTRA-PROC
  // calls matches a step, and the other two, being immediate, pass without one.
  ASSERT_EQ(lines.size(), 16u);
  EXPECT_EQ(lines[1], "FORMTEST INICIO first message=\"\" action=\"0\" USUARIO=\"ADMIN\" SENHA=***");
  // The message field keeps its text until the next message, so the greeting is still there on the
  // second screen after it. Selecting row 2 answers with action 1 and fills in that row's code.
  EXPECT_EQ(lines[4],
            "FORMTEST SHOW-GERAL message=\"Bem-vindo, ADMIN\" action=\"1\" QTDE=\"003\" "
            "ITEM.CODIGO=\"P002\"");
  EXPECT_EQ(lines[7],
            "FORMTEST MOSTRA-PROC immediate message=\"Item escolhido: P002\" action=\"P\" "
            "PROGRESSO=\"Processando 1 de 3\"");
  EXPECT_EQ(lines[12],
            "FORMTEST LE-SENHA message=\"Processamento concluído\" action=\"G\" SENHA=***");
  // FORMMAIN has its own data block, so the module's last message does not show here; TIPO holds
  // the 1 stored after the module returned.
  EXPECT_EQ(lines[15], "FORMMAIN SHOW-GERAL message=\"\" action=\"Z\" TIPO=\"1\"");
  // Neither password appears anywhere.
  for (const std::string& text : {TranscriptText(), out.out, out.err}) {
    EXPECT_THAT(text, Not(HasSubstr("1234")));
    EXPECT_THAT(text, Not(HasSubstr("9876")));
  }
}

TEST_F(FormsProgram, FailedExpectationEndsTheRunWithItsOwnCode) {
  const RunOutput out = Run(
      "expect INICIO\n  action A\n"
      "expect INICIO\n  set SENHA 1234\n  action 0\n"
      "expect SHOW-GERAL\n  action Z\n");
  // The third call is the sign-on's message, not the screen the script expects. The run ends there
  // without the error line of a failed form call, and the transcript holds the two served calls
  // and the failure.
  EXPECT_EQ(out.exit_code, kScriptFailedExitCode);
  EXPECT_THAT(out.err, HasSubstr("step 3 (line 6, expect SHOW-GERAL): the program called MENSAGEM"));
  EXPECT_EQ(out.out, "");
  const std::vector<std::string> lines = Transcript();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_THAT(lines[2], StartsWith("FAILED dialog script "));
}

// At the end of the script every call fails alike: the module leaves its loop
// and returns, and the main program's next call ends it too.
TEST_F(FormsProgram, EndOfScriptLeavesEveryLoop) {
  // No password is set, so the sign-on is refused, and its message is the third call of a two-step
  // script. It fails with 9 in the module, and FORMMAIN's SHOW-GERAL then fails with 9 too: two
  // error lines, with the last call's code as exit code.
  const RunOutput out = Run("expect INICIO\n  action A\nexpect INICIO\n  action 0\n");
  EXPECT_EQ(out.out, "Dialog Error00009\nDialog Error00009\n");
  EXPECT_EQ(out.exit_code, 9);
  const std::vector<std::string> lines = Transcript();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_THAT(lines[2], StartsWith("FORMTEST MENSAGEM message=\"Usuário ou senha inválidos\""));
  EXPECT_THAT(lines[2], HasSubstr("error=00009"));
  EXPECT_THAT(lines[3], StartsWith("FORMMAIN SHOW-GERAL"));
}

TEST_F(FormsProgram, FailedFirstCallStopsTheMainProgram) {
  const RunOutput out = Run("expect INICIO\n  fail 12\n");
  EXPECT_EQ(out.out, "Dialog Error00012\n");
  EXPECT_EQ(out.exit_code, 12);
  EXPECT_EQ(Transcript().size(), 1u);

  std::filesystem::remove(home_.Prg("FORMMAIN.qvf"));
  std::filesystem::remove(home_.Host("transcript.txt"));
  // The script alone would end the program normally, but without its definition the first call
  // fails with 1 before the answer Z can count.
  const RunOutput missing = Run("expect INICIO\n  action Z\n");
  EXPECT_EQ(missing.out, "Dialog Error00001\n");
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_THAT(missing.err, HasSubstr("FORMMAIN.qvf"));
}

}  // namespace
}  // namespace qv::forms
