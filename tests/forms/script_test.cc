// Dialog scripts and the scripted front end, in-process: steps answer the
// calls, failures name their step, and the transcript shows every call with
// passwords masked.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>

#include "common/dialog/dialog.h"
#include "platform/forms/dialog_script.h"
#include "platform/forms/forms.h"
#include "platform/forms/script_front_end.h"
#include "platform/forms/settings.h"
#include "platform/sys/fields.h"
#include "tests/forms/forms_home.h"
#include "tests/forms/programs/formtest_layout.h"

namespace qv::forms {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::FormsHome;
using testing::ReadLines;

// Feeds dialog scripts to the parser and to the scripted front end, then compares what comes back
// through return values, error and action codes, the program's data block, stderr and the
// transcript. Apart from the parser and settings cases, a test points process-wide environment
// variables at its script before it calls StartDialog. It then makes the dialog calls in the order
// a program would, since a script's steps are used up in sequence. The data block is shared: the
// test fills it, script steps change it, and assertions read its raw bytes at fixed offsets.
TEST(FormsScript, MalformedScriptsNameTheLine) {
  struct Case {
    const char* text;
    const char* fault;
  } cases[] = {
      {"set A 1\n", "line 1: \"set\" before the first \"expect\""},
      {"expect\n", "line 1: expected \"expect PROCEDURE\""},
      {"expect P\ncheck A\n", "line 2: expected \"check FIELD [raw] VALUE\""},
      {"expect P\nset A b c\n", "line 2: expected \"set FIELD [raw] VALUE\""},
      {"expect P\naction ZZ\n", "line 2: expected \"action CODE\""},
      {"expect P\nselect T 0\n", "line 2: expected \"select TABLE ROW\""},
      {"expect P\nfail 0\n", "line 2: expected \"fail ERROR\""},
      {"expect P\nfail 12\naction Z\n", "line 3: \"fail\" must be the last command"},
      {"expect P\npress OK\n", "line 2: unknown command \"press\""},
      {"expect P\nmessage \"open\n", "line 2: unterminated quote"},
  };
  for (const Case& c : cases) {
    std::vector<ScriptStep> steps;
    std::string why;
    EXPECT_FALSE(ParseDialogScript(c.text, "s.txt", &steps, &why)) << c.text;
    EXPECT_THAT(why, HasSubstr(c.fault)) << c.text;
  }
}

// The test program's data block, driven without the program: the test plays
// the program's side through its form loop.
class ScriptRun {
 public:
  // The dialog_ member is constructed before this body runs, so the tests depend on the settings
  // being picked up no earlier than StartDialog. With the failure setting at "error", a failed
  // step comes back through error_code(), where the tests can read it.
  explicit ScriptRun(const std::string& script) {
    home_.Write("script.txt", script);
    ::setenv("QV_DIALOG_SCRIPT", home_.Host("script.txt").c_str(), 1);
    ::setenv("QV_TRANSCRIPT", home_.Host("transcript.txt").c_str(), 1);
    ::setenv("QV_SCRIPT_FAILURE", "error", 1);
  }
  // Fills the block as the program would before its first screen, then lets step one of the script
  // answer that screen. The result is false when that step fails. Blanks go in first and the
  // numeric fields are overwritten with zeros. The table gets two rows of 29 bytes, a 20-byte name
  // followed by a 9-byte code, so row 2 starts 29 bytes after row 1.
  bool Start() {
    return dialog_.StartDialog([](char* d) {
      std::memset(d, ' ', formtest::kSize);
      qv::sys::PutBytes(d, formtest::kPassword, 10, "0000000000");
      qv::sys::PutBytes(d, formtest::kValue, 11, "00000000000");
      qv::sys::PutBytes(d, formtest::kListCount, 3, "002");
      qv::sys::PutBytes(d, formtest::kList, 29, "Parafuso M8         P001");
      qv::sys::PutBytes(d, formtest::kList + 29, 29, "Porca               P002");
    });
  }
  qv::dialog::Dialog& dialog() { return dialog_; }
  // Fields are fixed-width with no terminator, so the caller must give the length, and padding is
  // part of the result.
  std::string Field(int offset, int length) const { return std::string(data_ + offset, length); }
  std::vector<std::string> Transcript() const {
    return ReadLines(home_.Host("transcript.txt").string());
  }

 private:
  FormsHome home_;
  // The dialog works directly on this block, which is how Field sees what a script set. Its bytes
  // are undefined until Start fills them, so call Start before Field.
  char data_[formtest::kSize];
  qv::dialog::Dialog dialog_{{"C:\\QV\\PRG\\FORMTEST", 77, 'S', 'Z', 0, 2, 100},
                             data_,
                             formtest::kSize};
};

TEST(FormsScript, StepsAnswerTheCallsAndTheTranscriptShowsEach) {
  ScriptRun run(
      "# sign on, then pick an item\n"
      "expect INICIO\n"
      "  set USUARIO ADMIN\n"
      "  set SENHA 1234\n"
      "  action 0\n"
      "expect SHOW-GERAL\n"
      "  check QTDE 2\n"
      "  set VALOR 12,5\n"
      "  set DATA 01032024\n"
      "  select LISTA 2\n"
      "expect MENSAGEM\n"
      "  message \"Item: \\\"P002\\\"\"\n");
  auto& d = run.dialog();
  // StartDialog itself calls INICIO, so the first of the three steps is already spent when this
  // returns.
  ASSERT_TRUE(run.Start());
  EXPECT_EQ(run.Field(formtest::kUser, 10), "ADMIN     ");
  // A numeric field is right-aligned with leading zeros: 1234 becomes 0000001234 in ten digits.
  // The text field above is left-aligned and padded with blanks.
  EXPECT_EQ(run.Field(formtest::kPassword, 10), "0000001234");
  EXPECT_EQ(d.action(), '0');
  // An immediate procedure passes without a step.
  d.CallDialog("MOSTRA-PROC");
  EXPECT_EQ(d.error_code(), 0);
  d.CallDialog("SHOW-GERAL");
  EXPECT_EQ(d.error_code(), 0);
  // The second step picks a row but has no action command; the call still ends with code '1' and
  // no longer holds the '0' from INICIO.
  EXPECT_EQ(d.action(), '1');
  // Selecting row 2 of LISTA brings that row's code into the item field, padded to nine bytes.
  EXPECT_EQ(run.Field(formtest::kItemCode, 9), "P002     ");
  // The script writes a decimal comma, while the block keeps two implied decimals: 12,5 is 12.50,
  // stored as 1250 with zeros in front up to eleven digits.
  EXPECT_EQ(run.Field(formtest::kValue, 11), "00000001250");
  d.ShowMessage("Item: \"P002\"");
  EXPECT_EQ(d.error_code(), 0);
  // The script has ended: this call, and every later one, fail alike.
  d.CallDialog("SHOW-GERAL");
  EXPECT_EQ(d.error_code(), kScriptEnd);
  EXPECT_EQ(d.action(), 'Z');
  d.CallDialog("MOSTRA-PROC");
  EXPECT_EQ(d.error_code(), kScriptEnd);

  // Values appear as the block stores them, so QTDE reads "002" although the script checked 2. The
  // password shows as asterisks. The message and action carry over from call to call. The first
  // call past the end is logged with the action it came in with, "1", and the 'Z' left by that
  // failure shows up in the line after it.
  EXPECT_THAT(run.Transcript(),
              ElementsAre("FORMTEST INICIO first message=\"\" action=\"0\" USUARIO=\"ADMIN\" SENHA=***",
                          "FORMTEST MOSTRA-PROC immediate message=\"\" action=\"0\"",
                          "FORMTEST SHOW-GERAL message=\"\" action=\"1\" QTDE=\"002\" "
                          "VALOR=\"00000001250\" DATA=\"01032024\" ITEM.CODIGO=\"P002\"",
                          "FORMTEST MENSAGEM message=\"Item: \\\"P002\\\"\" action=\"1\"",
                          "FORMTEST SHOW-GERAL message=\"Item: \\\"P002\\\"\" action=\"1\" error=00009",
                          "FORMTEST MOSTRA-PROC immediate message=\"Item: \\\"P002\\\"\" action=\"Z\" "
                          "error=00009"));
}

// A file pick is an edit field like any other to a script: the script sets
// the path the user would pick and checks it; the mask stays the program's.
TEST(FormsScript, FilePickFieldsAreSetAndCheckedAsText) {
  FormsHome home;
  // The size is the sum of the fields, 1 + 20 + 40 = 61, and must agree with the data array and
  // the length given to Dialog below. MASCARA is named just as the browse mask, not as an edit
  // field, and the second step depends on that.
  home.Write("C/QV/PRG/PICK.qvf",
             "program PICK\nversion 1\nsize 61\nfield ACAO 0 1 text\n"
             "field MASCARA 1 20 text \"Pasta\"\nfield ESCOLHIDO 21 40 text \"Arquivo\"\n"
             "procedure LE-DIR\nedit ESCOLHIDO browse MASCARA\nbutton 0 \"Escolher\" key Enter\nend\n");
  // Backslashes are escaped twice, once for C++ and once for the script's quoted strings, so four
  // here are one in the field. Commands of a step run in order: the first check sees the blank
  // field as "", the second sees the path just set.
  home.Write("script.txt",
             "expect LE-DIR\n  check ESCOLHIDO \"\"\n  set ESCOLHIDO \"C:\\\\QV\\\\DOC\\\\Nota.pdf\"\n"
             "  check ESCOLHIDO \"C:\\\\QV\\\\DOC\\\\Nota.pdf\"\n  action 0\n"
             "expect LE-DIR\n  set MASCARA \"C:\\\\X\"\n");
  ::setenv("QV_DIALOG_SCRIPT", home.Host("script.txt").c_str(), 1);
  ::setenv("QV_TRANSCRIPT", home.Host("transcript.txt").c_str(), 1);
  ::setenv("QV_SCRIPT_FAILURE", "error", 1);
  char data[61];
  qv::dialog::Dialog d({"C:\\QV\\PRG\\PICK", 1, 'S', 'Z', 0, qv::dialog::kNoMessageField, 0},
                       data, 61);
  ASSERT_TRUE(d.StartDialog());
  // The mask takes bytes 1 to 6 and the NUL goes into byte 7, inside the 20-byte field.
  std::memcpy(data + 1, "C:\\*.*", 6);
  data[7] = '\0';
  d.CallDialog("LE-DIR");
  EXPECT_EQ(d.error_code(), 0);
  EXPECT_EQ(d.action(), '0');
  // The path has 18 characters, so 22 blanks fill the 40-byte field.
  EXPECT_EQ(std::string(data + 21, 40), "C:\\QV\\DOC\\Nota.pdf" + std::string(22, ' '));
  // The explicit length 7 keeps the NUL in the comparison, proving that the dialog call left even
  // the terminator alone.
  EXPECT_EQ(std::string(data + 1, 7), std::string("C:\\*.*\0", 7));
  ::testing::internal::CaptureStderr();
  // The second step tries to set the mask and must fail with an error that names the field.
  d.CallDialog("LE-DIR");
  EXPECT_THAT(::testing::internal::GetCapturedStderr(),
              HasSubstr("LE-DIR does not let the user change MASCARA"));
  EXPECT_EQ(d.error_code(), kScriptFailed);
  EXPECT_THAT(ReadLines(home.Host("transcript.txt").string()),
              ::testing::Contains(HasSubstr(
                  "PICK LE-DIR message=\"\" action=\"0\" ESCOLHIDO=\"C:\\\\QV\\\\DOC\\\\Nota.pdf\"")));
}

// A screen that returns at once in one state and waits in the others: a
// step meant for the screen that waits is never spent on the call that
// returns at once; "expect ... immediate" is how a script checks that call.
// A picture the screen shows is named in the transcript.
TEST(FormsScript, AStateThatReturnsAtOnceTakesOnlyItsOwnSteps) {
  FormsHome home;
  // ESTADO, byte 1, decides how the one procedure behaves: 7 returns at once, 5 shows the picture
  // and waits, other values wait without it. The fields add up to 1 + 1 + 30 + 10 = 42 bytes.
  home.Write("C/QV/PRG/ESTADOS.qvf",
             "program ESTADOS\nversion 1\nsize 42\nfield ACAO 0 1 text\nfield ESTADO 1 1 flag\n"
             "field FOTO 2 30 text \"Foto\"\nfield NOME 32 10 text \"Nome\"\n"
             "procedure SHOW-GERAL\n  immediate when ESTADO 7\n  image FOTO when ESTADO 5\n"
             "  edit NOME\n  button G \"Gravar\"\n  button Z \"Sair\"\nend\n");
  // Steps 1 and 3 are for the waiting screen, steps 2 and 4 for the immediate return. Step 4 is
  // there to fail, because the fifth call below waits for the user.
  home.Write("script.txt",
             "expect SHOW-GERAL\n  set NOME MARIA\n  action G\n"
             "expect SHOW-GERAL immediate\n  check ESTADO 7\n  check NOME MARIA\n"
             "expect SHOW-GERAL\n  action Z\n"
             "expect SHOW-GERAL immediate\n");
  ::setenv("QV_DIALOG_SCRIPT", home.Host("script.txt").c_str(), 1);
  ::setenv("QV_TRANSCRIPT", home.Host("transcript.txt").c_str(), 1);
  ::setenv("QV_SCRIPT_FAILURE", "error", 1);
  char data[42];
  qv::dialog::Dialog d({"C:\\QV\\PRG\\ESTADOS", 1, 'S', 'Z', 0, qv::dialog::kNoMessageField, 0},
                       data, 42);
  ASSERT_TRUE(d.StartDialog([](char* block) {
    std::memset(block, ' ', 42);
    std::memcpy(block + 2, "C:\\QV\\IMG\\F0000123.BMP", 22);
  }));
  // As the program calls: the state it does not act on, then the screen.
  const struct {
    char state;
    int error;
    // First call, state 7: step 1 is for a waiting screen, so it stays unspent and the action
    // remains blank. State 4 then uses step 1 and gives G. The second 7 uses step 2 and leaves G
    // in place. State 5 uses step 3 and gives Z. The last 4 waits where step 4 expects an
    // immediate return, so the script fails.
    char action;
  } calls[] = {{'7', 0, ' '}, {'4', 0, 'G'}, {'7', 0, 'G'}, {'5', 0, 'Z'}, {'4', kScriptFailed, 'Z'}};
  for (const auto& c : calls) {
    // The state must be in the block before the call, as the front end reads it there to choose
    // between returning and waiting.
    data[1] = c.state;
    ::testing::internal::CaptureStderr();
    d.CallDialog("SHOW-GERAL");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(d.error_code(), c.error) << c.state;
    EXPECT_EQ(d.action(), c.action) << c.state;
    if (c.error != 0) {
      EXPECT_THAT(err, HasSubstr("which waits for the user here"));
    }
  }
  EXPECT_EQ(std::string(data + 32, 10), "MARIA     ");
  const std::vector<std::string> lines = ReadLines(home.Host("transcript.txt").string());
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[1], "ESTADOS SHOW-GERAL immediate message=\"\" action=\" \"");
  EXPECT_EQ(lines[2], "ESTADOS SHOW-GERAL message=\"\" action=\"G\" NOME=\"MARIA\"");
  EXPECT_EQ(lines[3], "ESTADOS SHOW-GERAL immediate message=\"\" action=\"G\" ESTADO=\"7\" NOME=\"MARIA\"");
  EXPECT_EQ(lines[4], "ESTADOS SHOW-GERAL message=\"\" action=\"Z\" "
                      "image:FOTO=\"C:\\\\QV\\\\IMG\\\\F0000123.BMP\"");
  EXPECT_THAT(lines[5], HasSubstr("step 4 (line 9, expect SHOW-GERAL): the program called SHOW-GERAL"));
}

// Each script fails on its first step, so Start must return false. The fault has to reach stderr
// and also be the first transcript line. The length cases are just past the limits: ADMINISTRADOR
// has 13 characters for a field of 10, and the long password 11 digits for 10.
TEST(FormsScript, FailedExpectationsNameTheirStep) {
  struct Case {
    std::string step;
    std::string fault;
  } cases[] = {
      {"expect SHOW-GERAL\n", "step 1 (line 1, expect SHOW-GERAL): the program called INICIO"},
      {"expect INICIO\ncheck USUARIO ROOT\n", "line 2: USUARIO holds \"\", expected \"ROOT\""},
      {"expect INICIO\nmessage \"Oi\"\n", "line 2: the message is \"\", expected \"Oi\""},
      {"expect INICIO\nset VALOR 1\n", "line 2: INICIO does not let the user change VALOR"},
      {"expect INICIO\nset USUARIO \"ADMINISTRADOR\"\n", "is longer than the field (10)"},
      {"expect INICIO\nset NADA x\n", "line 2: INICIO does not let the user change NADA"},
      {"expect INICIO\naction P\n", "line 2: INICIO offers no action code \"P\""},
      {"expect INICIO\nselect LISTA 1\n", "line 2: INICIO offers no selection in LISTA"},
      {"expect INICIO\ncheck SENHA 9999\n", "line 2: SENHA does not hold the expected value (not shown)"},
      {"expect INICIO\nset SENHA 99999999999\n", "SENHA: the value does not fit (not shown)"},
  };
  for (const Case& c : cases) {
    ScriptRun run(c.step);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(run.Start()) << c.step;
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(run.dialog().error_code(), kScriptFailed) << c.step;
    EXPECT_THAT(err, HasSubstr("FAILED dialog script ")) << c.step;
    EXPECT_THAT(err, HasSubstr(c.fault)) << c.step;
    // Both password cases contain 9999, so this one search proves that neither the checked nor the
    // rejected value leaks into the error text.
    EXPECT_THAT(err, Not(HasSubstr("9999"))) << c.step;
    const std::vector<std::string> lines = run.Transcript();
    ASSERT_FALSE(lines.empty()) << c.step;
    EXPECT_THAT(lines[0], HasSubstr(c.fault)) << c.step;
  }
}

// Action Q is not offered, so the second step fails. The third step would match the next
// SHOW-GERAL call, which shows that a failed script does not resume even when a later step fits.
TEST(FormsScript, FailureStaysForEveryLaterCall) {
  ScriptRun run("expect INICIO\naction 0\nexpect SHOW-GERAL\naction Q\nexpect SHOW-GERAL\n");
  ASSERT_TRUE(run.Start());
  ::testing::internal::CaptureStderr();
  run.dialog().CallDialog("SHOW-GERAL");
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(run.dialog().error_code(), kScriptFailed);
  run.dialog().CallDialog("SHOW-GERAL");
  EXPECT_EQ(run.dialog().error_code(), kScriptFailed);
}

// The home is left without missing.txt, so the fault surfaces at StartDialog: the numbered error
// goes to stdout and the reason to stderr.
TEST(FormsScript, UnreadableScriptFailsTheFirstCall) {
  FormsHome home;
  ::setenv("QV_DIALOG_SCRIPT", home.Host("missing.txt").c_str(), 1);
  ::setenv("QV_SCRIPT_FAILURE", "error", 1);
  char data[formtest::kSize];
  qv::dialog::Dialog d({"C:\\QV\\PRG\\FORMTEST", 77, 'S', 'Z', 0, 2, 100}, data, formtest::kSize);
  ::testing::internal::CaptureStderr();
  ::testing::internal::CaptureStdout();
  EXPECT_FALSE(d.StartDialog());
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Dialog Error00010\n");
  EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("cannot read"));
}

// A fail step makes the call return the given error as if the forms layer had raised it: 12 is
// printed with five digits as 00012 and returned as plain 12.
TEST(FormsScript, FailInjectsAFormsError) {
  ScriptRun run("expect INICIO\nfail 12\n");
  ::testing::internal::CaptureStdout();
  EXPECT_FALSE(run.Start());
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Dialog Error00012\n");
  EXPECT_EQ(run.dialog().error_code(), 12);
}

TEST(FormsSettings, ExecutableOwnSettingWins) {
  FormsHome home;
  const std::string own = "QV_DIALOG_SCRIPT_" + ExecutableKey();
  // Pinned to a literal because the name built above uses ExecutableKey() itself and would follow
  // a wrong key unnoticed.
  EXPECT_EQ(ExecutableKey(), "FORMS_TEST");
  ::setenv("QV_DIALOG_SCRIPT", "/general", 1);
  EXPECT_EQ(FormsSetting("QV_DIALOG_SCRIPT"), "/general");
  ::setenv(own.c_str(), "/own", 1);
  EXPECT_EQ(FormsSetting("QV_DIALOG_SCRIPT"), "/own");
  ::setenv(own.c_str(), "", 1);
  // An empty own setting counts as none, so the general value shows through again.
  EXPECT_EQ(FormsSetting("QV_DIALOG_SCRIPT"), "/general");
}

}  // namespace
}  // namespace qv::forms
