// The form loop: StartDialog, CallDialog, ShowMessage and DispatchLoop as
// every program uses them, alone and inside the test module.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "common/dialog/dialog.h"
#include "common/dialog/dispatch.h"
#include "platform/forms/control_block.h"
#include "platform/forms/forms.h"
#include "platform/loader/loader.h"
#include "tests/forms/forms_home.h"
#include "tests/forms/programs/formtest_layout.h"
#include "tests/support/handler_front_end.h"

namespace qv::forms {
namespace {

using ::testing::ElementsAre;
using qv::dialog::Dialog;
using qv::dialog::DialogSetup;
using testing::FormsHome;

// Form calls are answered here by handlers queued in the test instead of a front end. A call that
// passes the run-time's checks takes the next handler, whose return value becomes the error code
// and whose set_action stands for the user's answer. Each test builds a FormsHome first, so that
// the definitions are in place, queues handlers in the order of the calls, and then runs FORMTEST
// through the loader or a Dialog over its own data block. Results are read from the control block,
// the data block, standard output and the recorded procedure names.
DialogSetup FormTestSetup() { return {"C:\\QV\\PRG\\FORMTEST", 77, 'S', 'Z', 0, 2, 100}; }

HandlerFrontEnd::Handler Answer(char action) {
  return [action](FormCall& call) {
    call.set_action(action);
    return 0;
  };
}

HandlerFrontEnd::Handler Error(int code) {
  return [code](FormCall&) { return code; };
}

// The buffer has no terminating zero: FORMTEST goes by the item's length and ignores a user
// shorter than 10 characters, so the name is blank-filled to the full field.
int CallFormTest() {
  char user[10];
  std::memcpy(user, "ADMIN     ", 10);
  return qv::loader::CallProgram("C:\\QV\\PRG\\FORMTEST", {{user, 10}});
}

TEST(FormsDialog, FailedFirstCallWritesTheLineAndTheProgramStops) {
  FormsHome home;
  auto fe = UseHandlers();
  fe->Add(Error(12));
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(CallFormTest(), 12);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Dialog Error00012\n");
  EXPECT_THAT(fe->calls(), ElementsAre("INICIO"));
  EXPECT_EQ(OpenSessions(), 0);
}

// Each first answer picks a step whose own form call then fails. The failure puts the leave code Z
// in the action field, and DispatchLoop stops there instead of running another step. For P the
// step itself tests leaving() on every turn, so one MOSTRA-PROC is recorded and not three.
TEST(FormsDialog, FailedLaterCallEndsTheLoopAtItsNextTest) {
  struct Case {
    char first_answer;
    std::vector<std::string> calls;
  } cases[] = {
      {'A', {"INICIO", "SHOW-GERAL"}},    // the search step's screen fails
      {'0', {"INICIO", "MENSAGEM"}},      // the sign-on's message fails, and its
                                          // "F" does not cover the leave code
      {'P', {"INICIO", "MOSTRA-PROC"}},   // the progress loop stops at once
  };
  for (const Case& c : cases) {
    FormsHome home;
    auto fe = UseHandlers();
    fe->Add(Answer(c.first_answer));
    fe->Add(Error(12));
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(CallFormTest(), 12);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Dialog Error00012\n");
    EXPECT_EQ(fe->calls(), c.calls) << c.first_answer;
  }
}

TEST(FormsDialog, FirstCallPreparesTheControlBlock) {
  FormsHome home;
  auto fe = UseHandlers();
  std::string seen_password;
  fe->Add([&](FormCall& call) {
    std::string why;
    call.Read("SENHA", &seen_password, &why);
    return 0;
  });
  char data[formtest::kSize];
  Dialog d(FormTestSetup(), data, formtest::kSize);
  ASSERT_TRUE(d.StartDialog([](char* block) {
    std::memset(block, ' ', formtest::kSize);
    std::memcpy(block + formtest::kPassword, "0000000000", 10);
  }));
  EXPECT_EQ(seen_password, "0000000000");  // the starting values went in first
  const char* c = d.control();
  // The length is given because the bytes contain zeros. The data version comes first, four bytes
  // with the most significant first, so 77 is 00 00 00 4D; the control version 2 and a zero byte
  // follow.
  EXPECT_EQ(std::string(c, 6), std::string("\0\0\0\x4D\x02\0", 6));
  EXPECT_EQ(GetBinary(c, kErrorCodeAt, 2), 0u);
  EXPECT_NE(GetBinary(c, kSessionAt, 4), 0u);  // the run-time's own
  EXPECT_EQ(std::string(c + 20, 64), std::string(64, ' '));
  EXPECT_EQ(c[kControlValueAt], 'S');
  EXPECT_EQ(std::string(c + kProcedureAt, 32), std::string(32, ' '));
  EXPECT_EQ(std::string(c + kDefinitionAt, 256),
            "C:\\QV\\PRG\\FORMTEST" + std::string(256 - 18, ' '));
}

TEST(FormsDialog, ProcedureNameIsBlankFilledTo32) {
  FormsHome home;
  auto fe = UseHandlers();
  for (int i = 0; i < 3; ++i) fe->Add(Answer('F'));
  char data[formtest::kSize];
  Dialog d(FormTestSetup(), data, formtest::kSize);
  ASSERT_TRUE(d.StartDialog());
  d.CallDialog("SHOW-GERAL");
  EXPECT_EQ(std::string(d.control() + kProcedureAt, 32), "SHOW-GERAL" + std::string(22, ' '));
  EXPECT_EQ(d.control()[kControlValueAt], 'C');
  d.CallDialog("MENSAGEM");
  // MENSAGEM is two characters shorter than the name before it; without the blank fill the last
  // two letters of SHOW-GERAL would remain.
  EXPECT_EQ(std::string(d.control() + kProcedureAt, 32), "MENSAGEM" + std::string(24, ' '));
  EXPECT_EQ(d.error_code(), 0);
}

// One value is wrong at a time: version 78 against the definition's 77 gives error 3, and a block
// of 399 bytes against 400 gives error 4.
TEST(FormsDialog, VersionOrSizeMismatchGivesTheErrorLine) {
  FormsHome home;
  auto fe = UseHandlers();
  char data[formtest::kSize];
  DialogSetup wrong_version = FormTestSetup();
  wrong_version.data_version = 78;
  struct Case {
    DialogSetup setup;
    int length;
    const char* line;
  } cases[] = {{wrong_version, formtest::kSize, "Dialog Error00003\n"},
               {FormTestSetup(), formtest::kSize - 1, "Dialog Error00004\n"}};
  for (const Case& c : cases) {
    Dialog d(c.setup, data, c.length);
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(d.StartDialog());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.line);
    EXPECT_NE(d.error_code(), 0);
  }
  // Both mismatches are found before the front end is asked. No handler is queued, so a call that
  // got through would end with error 9 instead.
  EXPECT_TRUE(fe->calls().empty());
}

// Messages fill the program's own message field, wherever it lies and however
// wide it is, and leave the message kind alone.
TEST(FormsDialog, MessageFillsItsFieldExactly) {
  const std::string hundred = "Texto de cem caracteres: " + std::string(74, 'x') + "!";
  ASSERT_EQ(hundred.size(), 100u);
  const std::string sixty(60, 'y');
  struct Case {
    DialogSetup setup;
    int size;
    // This is the first byte after the message field: 1 + 100 = 101 for FORMMAIN and 5 + 60 = 65
    // for MSG60. A message written one byte too long would change it.
    int kind_at;  // a byte that must not change (-1: none)
    std::string text;
    std::string field;  // what the field must hold
  } cases[] = {
      {FormTestSetup(), formtest::kSize, -1, hundred, hundred},
      {FormTestSetup(), formtest::kSize, -1, "Curto", "Curto" + std::string(95, ' ')},
      {{"C:\\QV\\PRG\\FORMMAIN", 5, 'N', 'Z', 0, 1, 100}, 120, 101, hundred, hundred},
      {{"C:\\QV\\PRG\\MSG60", 1, 'S', 'F', 0, 5, 60}, 80, 65, sixty + "zz", sixty},
      {{"C:\\QV\\PRG\\MSG60", 1, 'S', 'F', 0, 5, 60}, 80, 65, "Ação", "A\xE7\xE3o" + std::string(56, ' ')},
  };
  for (const Case& c : cases) {
    FormsHome home;
    home.Write("C/QV/PRG/MSG60.qvf",
               "program MSG60\nversion 1\nsize 80\nmessage M\nfield M 5 60 text\n"
               "field K 65 1 flag\nprocedure MENSAGEM\nshow M\nend\n");
    auto fe = UseHandlers();
    fe->Add(Answer(' '));
    std::string shown;
    fe->Add([&shown](FormCall& call) {
      shown = call.message();
      return 0;
    });
    std::vector<char> data(c.size);
    Dialog d(c.setup, data.data(), c.size);
    ASSERT_TRUE(d.StartDialog());
    // The mark goes in after StartDialog, which blanks the data block and would wipe it.
    if (c.kind_at >= 0) data[c.kind_at] = 'X';
    d.ShowMessage(c.text);
    EXPECT_EQ(d.error_code(), 0) << c.text;
    const int at = c.setup.message_offset;
    // The width counts the field's one-byte characters, not UTF-8 bytes: "Ação" is six bytes as
    // passed but four in the field, with 56 blanks after it. Text beyond the width is dropped,
    // like the "zz" after sixty y.
    EXPECT_EQ(std::string(data.data() + at, c.setup.message_width), c.field) << c.text;
    EXPECT_EQ(data[at + c.setup.message_width], c.kind_at >= 0 ? 'X' : ' ') << c.text;
    EXPECT_EQ(std::string(d.control() + kProcedureAt, 8), "MENSAGEM");
    EXPECT_EQ(shown.empty(), false);
  }
}

TEST(FormsDispatch, UnknownCodeShowsTheScreenAgain) {
  FormsHome home;
  auto fe = UseHandlers();
  fe->Add(Answer('Q'));  // first screen: a code no step knows
  fe->Add(Answer('A'));  // the screen shown again
  fe->Add(Answer('Z'));  // after the step
  char data[formtest::kSize];
  Dialog d(FormTestSetup(), data, formtest::kSize);
  ASSERT_TRUE(d.StartDialog());
  std::vector<std::string> ran;
  // Q matches no step, so the fallback shows SHOW-GERAL. Its answer A runs the first entry for A,
  // whose screen answers Z, and the loop ends. The second entry for A does not run, because the
  // first match wins.
  qv::dialog::DispatchLoop(d,
                           {{'A',
                             [&] {
                               ran.push_back("A");
                               d.CallDialog("SHOW-GERAL");
                             }},
                            {'A', [&] { ran.push_back("second A"); }}},
                           [&] {
                             ran.push_back("again");
                             d.CallDialog("SHOW-GERAL");
                           });
  EXPECT_THAT(ran, ElementsAre("again", "A"));
  EXPECT_EQ(fe->calls().size(), 3u);
}

// Leave code and action-code offset are the program's own.
TEST(FormsDispatch, LeaveCodeAndActionOffsetArePerProgram) {
  FormsHome home;
  home.Write("C/QV/PRG/PICK.qvf",
             "program PICK\nversion 9\nsize 70\naction 60\nfield ACAO 60 1 text\n"
             "procedure LISTA\nbutton 1 \"Escolher\"\nbutton F \"Fechar\"\nend\n");
  auto fe = UseHandlers();
  fe->Add(Answer('1'));
  fe->Add(Answer('1'));
  fe->Add(Error(12));
  char data[70];
  Dialog d({"C:\\QV\\PRG\\PICK", 9, 'S', 'F', 60, qv::dialog::kNoMessageField, 0}, data, 70);
  ASSERT_TRUE(d.StartDialog());
  EXPECT_EQ(data[60], '1');
  EXPECT_EQ(data[0], ' ');
  int turns = 0;
  ::testing::internal::CaptureStdout();
  // With an empty step list every code goes to the fallback. The first screen's 1 starts turn one,
  // the 1 answered there starts turn two, and that call fails with 12 and ends the loop.
  qv::dialog::DispatchLoop(d, {}, [&] {
    ++turns;
    d.CallDialog("LISTA");
  });
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Dialog Error00012\n");
  EXPECT_EQ(turns, 2);
  // The failed call stores this program's leave code, F, at offset 60. Byte 0, where the other
  // programs keep their action code, stays blank.
  EXPECT_EQ(data[60], 'F');
  EXPECT_EQ(data[0], ' ');
}

}  // namespace
}  // namespace qv::forms
