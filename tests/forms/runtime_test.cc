// The run-time entry: control-block checks and their error codes, sessions
// and their nesting, immediate procedures and the run-time's message call.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstring>
#include <string>

#include "common/dialog/dialog.h"
#include "platform/forms/control_block.h"
#include "platform/forms/forms.h"
#include "platform/loader/loader.h"
#include "tests/forms/forms_home.h"
#include "tests/forms/programs/formtest_layout.h"
#include "tests/support/handler_front_end.h"

namespace qv::forms {
namespace {

using testing::FormsHome;

// A control block as a program prepares it for its first call.
struct Control {
  char bytes[kControlBlockLength];
  Control(const std::string& definition, std::uint32_t version, char value) {
    std::memset(bytes, 0, sizeof bytes);
    std::memset(bytes + kProcedureAt, ' ', kProcedureLength);
    std::memset(bytes + kDefinitionAt, ' ', kDefinitionLength);
    PutBinary(bytes, kDataVersionAt, 4, version);
    bytes[kControlVersionAt] = 2;
    bytes[kControlValueAt] = value;
    std::memcpy(bytes + kDefinitionAt, definition.data(), definition.size());
  }
  void Procedure(const std::string& name) {
    bytes[kControlValueAt] = 'C';
    std::memset(bytes + kProcedureAt, ' ', kProcedureLength);
    std::memcpy(bytes + kProcedureAt, name.data(), name.size());
  }
  int error() const { return static_cast<int>(GetBinary(bytes, kErrorCodeAt, 2)); }
};

int Ok(FormCall&) { return 0; }

TEST(FormsRuntime, FirstCallFailuresHaveTheirCodes) {
  FormsHome home;
  home.Write("C/QV/PRG/BAD.qvf", "program BAD\nversion x\n");
  auto fe = UseHandlers();
  char data[formtest::kSize];
  struct Case {
    const char* definition;
    std::uint32_t version;
    int length;
    char control_version;
    char value;
    int error;
  } cases[] = {
      {"C:\\QV\\PRG\\NOPE", 77, formtest::kSize, 2, 'S', kDefinitionMissing},
      {"", 77, formtest::kSize, 2, 'S', kDefinitionMissing},
      {"C:\\QV\\PRG\\BAD", 77, formtest::kSize, 2, 'S', kDefinitionUnreadable},
      {"C:\\QV\\PRG\\FORMTEST", 78, formtest::kSize, 2, 'S', kVersionMismatch},
      {"C:\\QV\\PRG\\FORMTEST", 77, formtest::kSize - 1, 2, 'N', kSizeMismatch},
      {"C:\\QV\\PRG\\FORMTEST", 77, formtest::kSize, 1, 'S', kBadControlBlock},
      {"C:\\QV\\PRG\\FORMTEST", 77, formtest::kSize, 2, 'X', kBadControlBlock},
  };
  for (const Case& c : cases) {
    Control control(c.definition, c.version, c.value);
    control.bytes[kControlVersionAt] = c.control_version;
    EXPECT_EQ(FormsRun(control.bytes, data, c.length), c.error) << c.definition;
    EXPECT_EQ(control.error(), c.error) << c.definition;
    // Two bytes, most significant first.
    EXPECT_EQ(control.bytes[kErrorCodeAt], 0) << c.definition;
    EXPECT_EQ(OpenSessions(), 0) << c.definition;
  }
  EXPECT_TRUE(fe->calls().empty());
}

TEST(FormsRuntime, LaterCallFailuresHaveTheirCodes) {
  FormsHome home;
  auto fe = UseHandlers();
  fe->Add(Ok);
  char data[formtest::kSize];
  Control control("C:\\QV\\PRG\\FORMTEST", 77, 'S');
  ASSERT_EQ(FormsRun(control.bytes, data, formtest::kSize), 0);
  EXPECT_EQ(control.error(), 0);

  control.Procedure("NOPE");
  EXPECT_EQ(FormsRun(control.bytes, data, formtest::kSize), kUnknownProcedure);
  control.Procedure("");
  EXPECT_EQ(FormsRun(control.bytes, data, formtest::kSize), kUnknownProcedure);
  control.Procedure("SHOW-GERAL");
  EXPECT_EQ(FormsRun(control.bytes, data, formtest::kSize + 1), kSizeMismatch);
  PutBinary(control.bytes, kDataVersionAt, 4, 76);
  EXPECT_EQ(FormsRun(control.bytes, data, formtest::kSize), kVersionMismatch);
  PutBinary(control.bytes, kDataVersionAt, 4, 77);
  // No handler left: the in-process front end ends like a script.
  EXPECT_EQ(FormsRun(control.bytes, data, formtest::kSize), kScriptEnd);
  fe->Add([](FormCall&) { return 4321; });
  EXPECT_EQ(FormsRun(control.bytes, data, formtest::kSize), 4321);
  EXPECT_EQ(control.error(), 4321);

  ResetForms();
  UseHandlers()->Add(Ok);
  EXPECT_EQ(FormsRun(control.bytes, data, formtest::kSize), kNoSession);
}

TEST(FormsRuntime, WithoutAFrontEndEveryCallFails) {
  FormsHome home;
  // A Qt platform named in the environment (offscreen, say) counts as a
  // display, and the Qt front end would start and wait for no one: this
  // test has none, whatever the caller's environment holds.
  const char* platform = ::getenv("QT_QPA_PLATFORM");
  const std::string kept = platform != nullptr ? platform : "";
  ::unsetenv("QT_QPA_PLATFORM");
  struct Restore {
    const char* value;
    ~Restore() {
      if (value != nullptr) ::setenv("QT_QPA_PLATFORM", value, 1);
    }
  } restore{platform != nullptr ? kept.c_str() : nullptr};
  char data[formtest::kSize];
  Control control("C:\\QV\\PRG\\FORMTEST", 77, 'N');
  EXPECT_EQ(FormsRun(control.bytes, data, formtest::kSize), kFrontEndFailure);
  EXPECT_EQ(FormsRun(control.bytes, data, formtest::kSize), kFrontEndFailure);
  EXPECT_EQ(OpenSessions(), 0);
}

// The main program's screens ("N"), the module's over them ("S"), dropped
// when the loader unloads the module: the main program's next call is
// served by its own definition.
TEST(FormsSessions, ModuleSessionGoesWithItsModule) {
  FormsHome home;
  auto fe = UseHandlers();
  std::vector<std::string> served;
  auto record = [&](char action) {
    return [&served, action](FormCall& call) {
      served.push_back(call.program() + " " + call.procedure_name() + " " +
                       std::to_string(call.session().depth));
      call.set_action(action);
      return 0;
    };
  };
  fe->Add(record('A'));  // FORMMAIN's first screen
  fe->Add(record('Z'));  // FORMTEST's first screen: leave at once
  fe->Add(record('Z'));  // FORMMAIN's SHOW-GERAL

  char main_data[120];
  qv::dialog::Dialog main({"C:\\QV\\PRG\\FORMMAIN", 5, 'N', 'Z', 0, 1, 100}, main_data, 120);
  ASSERT_TRUE(main.StartDialog());
  ASSERT_EQ(OpenSessions(), 1);
  char user[10] = {'A', 'D', 'M', 'I', 'N', ' ', ' ', ' ', ' ', ' '};
  EXPECT_EQ(qv::loader::CallProgram("C:\\QV\\PRG\\FORMTEST", {{user, 10}}), 0);
  EXPECT_EQ(OpenSessions(), 1);
  main.CallDialog("SHOW-GERAL");
  EXPECT_EQ(main.error_code(), 0);
  EXPECT_THAT(served, ::testing::ElementsAre("FORMMAIN INICIO 1", "FORMTEST INICIO 2",
                                             "FORMMAIN SHOW-GERAL 1"));
}

// A module whose session was never dropped (it returned without being
// unloaded) does not serve its caller: the caller's control block names the
// caller's own session, and the call closes the one above it.
TEST(FormsSessions, CallerCallClosesAModuleSessionLeftOpen) {
  FormsHome home;
  auto fe = UseHandlers();
  std::vector<std::string> programs;
  for (int i = 0; i < 4; ++i) {
    fe->Add([&programs](FormCall& call) {
      programs.push_back(call.program());
      return 0;
    });
  }
  char main_data[120], module_data[formtest::kSize];
  qv::dialog::Dialog main({"C:\\QV\\PRG\\FORMMAIN", 5, 'N', 'Z', 0, 1, 100}, main_data, 120);
  qv::dialog::Dialog module({"C:\\QV\\PRG\\FORMTEST", 77, 'S', 'Z', 0, 2, 100}, module_data,
                            formtest::kSize);
  ASSERT_TRUE(main.StartDialog());
  ASSERT_TRUE(module.StartDialog());
  EXPECT_EQ(OpenSessions(), 2);
  main.CallDialog("SHOW-GERAL");
  EXPECT_EQ(OpenSessions(), 1);
  // The module's session is gone for good: its next call finds none.
  module.CallDialog("SHOW-GERAL");
  EXPECT_EQ(module.error_code(), kNoSession);
  EXPECT_THAT(programs, ::testing::ElementsAre("FORMMAIN", "FORMTEST", "FORMMAIN"));
}

TEST(FormsSessions, NewFirstScreensReplaceEverySession) {
  FormsHome home;
  auto fe = UseHandlers();
  for (int i = 0; i < 3; ++i) fe->Add(Ok);
  char a[120], b[formtest::kSize], c[120];
  qv::dialog::Dialog setup({"C:\\QV\\PRG\\FORMMAIN", 5, 'N', 'Z', 0, 1, 100}, a, 120);
  qv::dialog::Dialog module({"C:\\QV\\PRG\\FORMTEST", 77, 'S', 'Z', 0, 2, 100}, b,
                            formtest::kSize);
  qv::dialog::Dialog main({"C:\\QV\\PRG\\FORMMAIN", 5, 'N', 'Z', 0, 1, 100}, c, 120);
  ASSERT_TRUE(setup.StartDialog());
  ASSERT_TRUE(module.StartDialog());
  ASSERT_TRUE(main.StartDialog());
  EXPECT_EQ(OpenSessions(), 1);
  setup.CallDialog("SHOW-GERAL");
  EXPECT_EQ(setup.error_code(), kNoSession);
}

// "S" with the number of the program's open session serves that session
// again (the chart window's loop); "Q" closes it; an "S" whose session has
// gone opens a new one.
TEST(FormsSessions, SAgainKeepsTheSessionAndQClosesIt) {
  FormsHome home;
  auto fe = UseHandlers();
  std::vector<std::string> served;
  for (int i = 0; i < 4; ++i) {
    fe->Add([&served](FormCall& call) {
      served.push_back(call.procedure_name() + " " + std::to_string(call.session().id) + " " +
                       (call.kind() == CallKind::kFirst ? "first" : "again"));
      return 0;
    });
  }
  char main_data[120], module_data[formtest::kSize];
  qv::dialog::Dialog main({"C:\\QV\\PRG\\FORMMAIN", 5, 'N', 'Z', 0, 1, 100}, main_data, 120);
  qv::dialog::Dialog module({"C:\\QV\\PRG\\FORMTEST", 77, 'S', 'Z', 0, 2, 100}, module_data,
                            formtest::kSize);
  ASSERT_TRUE(main.StartDialog());
  ASSERT_TRUE(module.StartDialog());
  const std::uint32_t id = GetBinary(module.control(), kSessionAt, 4);
  module.CallWithControl('S');
  EXPECT_EQ(module.error_code(), 0);
  EXPECT_EQ(OpenSessions(), 2);
  EXPECT_EQ(GetBinary(module.control(), kSessionAt, 4), id);
  module.CallWithControl('Q');
  EXPECT_EQ(module.error_code(), 0);
  EXPECT_EQ(OpenSessions(), 1);
  module.CallWithControl('Q');
  EXPECT_EQ(module.error_code(), kNoSession);
  module.CallWithControl('S');
  EXPECT_EQ(module.error_code(), 0);
  EXPECT_EQ(OpenSessions(), 2);
  EXPECT_NE(GetBinary(module.control(), kSessionAt, 4), id);
  const std::string m = std::to_string(id);
  EXPECT_THAT(served, ::testing::ElementsAre("INICIO 1 first", "INICIO " + m + " first",
                                             "INICIO " + m + " again",
                                             "INICIO " + std::to_string(id + 1) + " first"));
}

TEST(FormsRuntime, ImmediateProceduresAndStartlessFirstCalls) {
  FormsHome home;
  home.Write("C/QV/PRG/QUICK.qvf",
             "program QUICK\nversion 1\nsize 10\nfield ACAO 0 1 text\n"
             "procedure NEXT\nimmediate Q\nend\nprocedure SAME\nimmediate\nend\n");
  auto fe = UseHandlers();
  std::vector<std::string> seen;
  for (int i = 0; i < 3; ++i) {
    fe->Add([&seen](FormCall& call) {
      seen.push_back((call.procedure_name().empty() ? "-" : call.procedure_name()) +
                     (call.immediate() ? " immediate" : ""));
      call.set_action('X');
      return 0;
    });
  }
  char data[10];
  qv::dialog::Dialog d({"C:\\QV\\PRG\\QUICK", 1, 'S', 'Z', 0, qv::dialog::kNoMessageField, 0},
                       data, 10);
  ASSERT_TRUE(d.StartDialog());
  d.CallDialog("NEXT");
  EXPECT_EQ(d.action(), 'Q');  // the definition's code, whatever the front end left
  d.CallDialog("SAME");
  EXPECT_EQ(d.action(), 'X');
  EXPECT_THAT(seen, ::testing::ElementsAre("- immediate", "NEXT immediate", "SAME immediate"));
}

// A field asked for afresh reaches the front end at its empty value at every
// call of its procedure, whatever the program left in it; the others keep
// their bytes.
TEST(FormsRuntime, FieldsAskedForAfreshStartEmpty) {
  FormsHome home;
  home.Write("C/QV/PRG/FRESH.qvf",
             "program FRESH\nversion 1\nsize 20\nfield ACAO 0 1 text\n"
             "field DATA 1 8 digits\nfield NOME 9 5 text\nfield KEPT 14 6 digits\n"
             "procedure ASK\nedit DATA afresh \"De (DDMMAAAA)\"\nedit NOME afresh\nedit KEPT\n"
             "button 0 \"Ok\"\nend\n");
  auto fe = UseHandlers();
  std::vector<std::string> seen;
  for (int i = 0; i < 3; ++i) {
    fe->Add([&seen](FormCall& call) {
      seen.push_back(std::string(call.data() + 1, 19));
      if (call.procedure_name() == "ASK") std::memcpy(call.data() + 1, "01032024", 8);
      return 0;
    });
  }
  char data[20];
  qv::dialog::Dialog d({"C:\\QV\\PRG\\FRESH", 1, 'S', 'Z', 0, qv::dialog::kNoMessageField, 0},
                       data, 20);
  ASSERT_TRUE(d.StartDialog());
  std::memcpy(data + 1, "20240301ABCDE123456", 19);
  d.CallDialog("ASK");
  EXPECT_EQ(std::string(data + 1, 8), "01032024");
  std::memcpy(data + 1, "20240301", 8);  // the program converts it in place
  d.CallDialog("ASK");
  EXPECT_THAT(seen, ::testing::ElementsAre(std::string(19, ' '), "00000000     123456",
                                           "00000000     123456"));
}

// A program whose data block has no message field still shows its messages,
// through the run-time's own message call; its data block is not touched.
TEST(FormsRuntime, MessageCallForProgramsWithoutAMessageField) {
  FormsHome home;
  home.Write("C/QV/PRG/NOMSG.qvf",
             "program NOMSG\nversion 3\nsize 20\nfield ACAO 0 1 text\nfield NOME 1 19 text\n"
             "procedure SHOW-GERAL\nedit NOME\nbutton Z \"Sair\"\nend\n");
  auto fe = UseHandlers();
  fe->Add(Ok);
  std::string text;
  fe->Add([&text](FormCall& call) {
    EXPECT_EQ(call.kind(), CallKind::kMessageBox);
    EXPECT_EQ(call.procedure_name(), "MENSAGEM");
    text = call.message();
    std::string value, why;
    EXPECT_FALSE(call.Read("NOME", &value, &why));
    return 0;
  });
  char data[20];
  qv::dialog::Dialog d({"C:\\QV\\PRG\\NOMSG", 3, 'S', 'Z', 0, qv::dialog::kNoMessageField, 100},
                       data, 20);
  ASSERT_TRUE(d.StartDialog());
  std::memcpy(data, "DFulano             ", 20);
  d.ShowMessage("Registro bloqueado");
  EXPECT_EQ(d.error_code(), 0);
  EXPECT_EQ(text, "Registro bloqueado");
  EXPECT_EQ(std::string(data, 20), "DFulano             ");
  // A failing message call is a forms failure like any other.
  ::testing::internal::CaptureStdout();
  d.ShowMessage("Registro bloqueado");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Dialog Error00009\n");
  EXPECT_EQ(d.action(), 'Z');
}

}  // namespace
}  // namespace qv::forms
