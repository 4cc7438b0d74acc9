// QVMAN17 and QVMAP25 run from dialog scripts, as one table over the twin
// differences: read, insert, change and delete with the record bytes after
// each store, the protected accounts, the password field, the refused stores,
// the file statuses, and two workstations on one user record.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/records/menu_user_record.h"
#include "common/records/report_user_record.h"
#include "launcher/user_registers/layout.h"
#include "launcher/user_registers/user_rules.h"
#include "launcher/user_registers/user_twins.h"
#include "platform/forms/definition_check.h"
#include "platform/forms/forms.h"
#include "platform/loader/loader.h"
#include "tests/launcher/support/launcher_home.h"
#include "tests/support/handler_front_end.h"
#include "tests/user_registers/register_home.h"

namespace {

using namespace qv::register_test;
using qv::launcher_test::kUnset;
using qv::launcher_test::StoredPassword;

// Tests loop over both registers and print the program name on a failure, since one body serves
// the two.
const Twin* const kTwins[] = {&kQvman17, &kQvmap25};

// Starts a new block of the script: Screen('4') waits for the next SHOW-GERAL and checks that TIPO
// is 4. The indented lines from Set, Check and Action that follow belong to that screen, so a
// block has to end with its Action before the next Screen.
std::string Screen(char kind) {
  return "expect SHOW-GERAL\n  check TIPO " + std::string(1, kind) + "\n";
}
std::string Set(const std::string& field, const std::string& value) {
  return "  set " + field + " raw \"" + value + "\"\n";
}
std::string Check(const std::string& field, const std::string& value) {
  return "  check " + field + " raw \"" + value + "\"\n";
}
std::string Action(char code) { return "  action " + std::string(1, code) + "\n"; }
// A refusal (kind "X" with its text), then the operation's screen (kind "1").
std::string Refused(const std::string& text) {
  // A refusal takes two screens, so whatever a script appends after Refused() acts on the second
  // one, of kind 1, where the operator's input is expected again.
  return Screen('X') + "  message \"" + text + "\"\n" + Screen('1');
}

// A rights string of the twin's length from a pattern, repeated.
std::string Rights(const Twin& t, const std::string& pattern) {
  // The pattern seldom divides the length, so it is repeated past the end and cut. For QVMAN17,
  // "01" is added nine times to give 18 characters and then trimmed to 17, ending in '0'.
  std::string r;
  while (static_cast<int>(r.size()) < t.rights) r += pattern;
  r.resize(t.rights);
  return r;
}
// The rights QVMAP25 stores: right 21 follows the user being saved.
std::string Stored(const Twin& t, std::string rights, bool protected_account) {
  // Index 20 exists just in the 30-character string; the 17-character one is returned as it came.
  // Thirty ones for an ordinary user become 20 ones, a zero and 9 ones.
  if (t.rights == 30) rights[20] = protected_account ? '1' : '0';
  return rights;
}

// One scenario for both registers. Each part is a function of the twin because the rights width,
// right 21 and the administrator flag change the records and the script; "before" and "after" are
// complete file contents, not just the record under test.
struct StoreCase {
  const char* what;
  std::function<std::vector<std::string>(const Twin&)> before;
  std::function<std::string(const Twin&)> script;  // after the first screen
  std::function<std::vector<std::string>(const Twin&)> after;
};

TEST(UserRegisters, ReadInsertChangeAndDeleteOnBothTwins) {
  // The stored form is built from the user name as well as the password, so this value fits TESTE
  // records and no others in the table.
  const std::string p1234 = StoredPassword("TESTE", "1234");
  const StoreCase cases[] = {
      {"an untouched password keeps the stored bytes",
       [&](const Twin& t) { return std::vector{UserRecord("TESTE", p1234, Rights(t, "1"))}; },
       [](const Twin& t) {
         // The screen shows SENHA as 0 although a password is stored, and the script saves without
         // setting it. Saving that 0 as the new password would lose the bytes of p1234, which the
         // expected record still carries. The rights do change, from all ones to 0101..., which
         // proves that the store took place.
         return Set("USUARIO", "TESTE") + Action('D') + Screen('4') + "  check SENHA 0\n" +
                Check("DIREITOS", Rights(t, "1")) + Set("DIREITOS", Rights(t, "01")) +
                Action('G') + Screen('1') + Action('Z');
       },
       [&](const Twin& t) {
         return std::vector{UserRecord("TESTE", p1234, Stored(t, Rights(t, "01"), false))};
       }},
      {"a typed password is stored in the sign-on's form",
       [&](const Twin& t) { return std::vector{UserRecord("TESTE", p1234, Rights(t, "1"))}; },
       [](const Twin&) {
         // Just the password is typed, yet on QVMAP25 the rights change too: the record seeded
         // with thirty ones comes back with right 21 cleared, because TESTE is not protected.
         return Set("USUARIO", "TESTE") + Action('D') + Screen('4') + "  set SENHA 5678\n" +
                Action('G') + Screen('1') + Action('Z');
       },
       [](const Twin& t) {
         return std::vector{
             UserRecord("TESTE", StoredPassword("TESTE", "5678"), Stored(t, Rights(t, "1"), false))};
       }},
      {"a new user with 0000000000 gets the unset password; its rights stay as typed",
       [](const Twin&) { return std::vector<std::string>{}; },
       [](const Twin& t) {
         // Rights are typed before the read. Action D finds no NOVO and answers with kind 3, and
         // the check after it proves that the failed read did not wipe the input. The pattern 110
         // already has '0' at index 20, so Stored() leaves it unchanged on both twins.
         return Set("USUARIO", "NOVO") + Set("DIREITOS", Rights(t, "110")) + Action('D') +
                Screen('3') + "  check SENHA 0\n" + Check("DIREITOS", Rights(t, "110")) +
                Action('F') + Screen('1') + Action('Z');
       },
       [](const Twin& t) {
         return std::vector{UserRecord("NOVO", kUnset, Stored(t, Rights(t, "110"), false))};
       }},
      {"a new user with a typed password",
       [](const Twin&) { return std::vector<std::string>{}; },
       [](const Twin&) {
         // Saves from the first screen without a read, so F does not depend on D. No rights are
         // typed, and the expected record holds zeros for them.
         return Set("USUARIO", "NOVO") + "  set SENHA 4321\n" + Action('F') + Screen('1') +
                Action('Z');
       },
       [](const Twin& t) {
         return std::vector{
             UserRecord("NOVO", StoredPassword("NOVO", "4321"), Stored(t, Rights(t, "0"), false))};
       }},
      {"a delete after the read",
       [&](const Twin& t) {
         // OUTRO is there to show that the delete removes one record and not its neighbour.
         // Seeding writes straight to the file, so its rights have not passed through the
         // register's rule for right 21.
         return std::vector{UserRecord("OUTRO", kUnset, Rights(t, "0")),
                            UserRecord("TESTE", p1234, Rights(t, "1"))};
       },
       [](const Twin&) {
         return Set("USUARIO", "TESTE") + Action('D') + Screen('4') + Action('H') + Screen('1') +
                Action('Z');
       },
       [](const Twin& t) { return std::vector{UserRecord("OUTRO", kUnset, Rights(t, "0"))}; }},
      {"a protected account saved: the flag or right 21 set whatever the screen sent",
       [](const Twin&) { return std::vector<std::string>{}; },
       [](const Twin& t) {
         // Nothing but the name is sent. QVMAN17 answers with the administrator flag on its screen
         // and keeps the rights at zeros, while QVMAP25 has no such flag and shows the protection
         // in the record: right 21 is '1' among 29 zeros.
         return Set("USUARIO", "ADMIN") + Action('F') + Screen('1') +
                (t.admin_flag ? "  check ADMINISTRADOR 1\n" : "") + Action('Z');
       },
       [](const Twin& t) {
         return std::vector{UserRecord("ADMIN", kUnset, Stored(t, Rights(t, "0"), true))};
       }},
      {"the rule follows the user being saved, not the one read",
       [](const Twin& t) { return std::vector{UserRecord("ADMIN", kUnset, Rights(t, "1"))}; },
       [](const Twin& t) {
         // The screen still holds ADMIN's data when the name is changed, so F inserts OUTRO with
         // ADMIN's rights. A rule that looked at the user last read would leave the flag at 1, or
         // right 21 at '1'; the expected values are 0 and '0'. ADMIN's own record must stay as
         // seeded.
         return Set("USUARIO", "ADMIN") + Action('D') + Screen('4') + Set("USUARIO", "OUTRO") +
                Action('F') + Screen('1') + (t.admin_flag ? "  check ADMINISTRADOR 0\n" : "") +
                Action('Z');
       },
       [](const Twin& t) {
         return std::vector{UserRecord("ADMIN", kUnset, Rights(t, "1")),
                            UserRecord("OUTRO", kUnset, Stored(t, Rights(t, "1"), false))};
       }},
      {"ADMIN and SUPERVISOR are never deleted, silently; \"admin\" is an ordinary user",
       [](const Twin& t) {
         return std::vector{UserRecord("ADMIN", kUnset, Rights(t, "1")),
                            UserRecord("SUPERVISOR", kUnset, Rights(t, "1")),
                            UserRecord("admin", kUnset, Rights(t, "1"))};
       },
       [](const Twin&) {
         // The refusal shows as a plain kind 1 screen with an empty message, unlike the kind X
         // screen that a missing user gets. The names are compared with case, so the same action
         // does remove "admin". These deletes also run without a read before them.
         return Set("USUARIO", "ADMIN") + Action('H') + Screen('1') + "  message \"\"\n" +
                Set("USUARIO", "SUPERVISOR") + Action('H') + Screen('1') + Set("USUARIO", "admin") +
                Action('H') + Screen('1') + Action('Z');
       },
       [](const Twin& t) {
         return std::vector{UserRecord("ADMIN", kUnset, Rights(t, "1")),
                            UserRecord("SUPERVISOR", kUnset, Rights(t, "1"))};
       }},
      {"a blank name is a key like any other; J without a lock changes nothing",
       [](const Twin&) { return std::vector<std::string>{}; },
       [](const Twin&) {
         // J comes first, when no record has been read, and must just bring the screen back. F
         // then stores a key of ten spaces, and the kind 4 answer to D shows that this key can be
         // found again.
         return Action('J') + Screen('1') + Action('F') + Screen('1') + Action('D') + Screen('4') +
                Action('Z');
       },
       [](const Twin& t) { return std::vector{UserRecord("", kUnset, Stored(t, Rights(t, "0"), false))}; }},
  };
  // Each pair of twin and case gets a fresh RegisterHome, so no record or transcript line carries
  // over from one to the next.
  for (const Twin* t : kTwins) {
    for (const StoreCase& c : cases) {
      RegisterHome home;
      // The cases with several records rely on PutUser adding to the file rather than replacing
      // it.
      for (const std::string& rec : c.before(*t)) home.PutUser(*t, rec);
      home.RunRegister(*t, Screen('1') + c.script(*t));
      EXPECT_THAT(home.Failures(), ::testing::IsEmpty()) << t->program << ": " << c.what;
      // Comparing whole vectors catches a stray or missing record as well as a wrong byte. Order
      // counts too: the expected lists are written in ascending byte order of the names, with
      // "admin" after "SUPERVISOR".
      EXPECT_EQ(home.Users(*t), c.after(*t)) << t->program << ": " << c.what;
      // The password field never reaches the transcript.
      for (const std::string& line : home.Transcript()) {
        EXPECT_EQ(line.find("SENHA=\""), std::string::npos) << line;
      }
    }
  }
}

// F needs a name that is not on file, G and H one that is. Each case breaks that condition and
// expects the reason, then a usable screen again.
TEST(UserRegisters, ARefusedStoreSaysWhyAndChangesNothing) {
  struct Case {
    const char* user;
    char action;
    const char* text;
  } cases[] = {
      {"TESTE", 'F', "Registro já existe"},
      {"NOVO", 'G', "Registro inexistente"},
      {"NOVO", 'H', "Registro inexistente"},
  };
  for (const Twin* t : kTwins) {
    for (const Case& c : cases) {
      RegisterHome home;
      const std::string rec = UserRecord("TESTE", StoredPassword("TESTE", "1234"), Rights(*t, "1"));
      home.PutUser(*t, rec);
      // The rights typed are all zeros while the record on file has all ones, so a store that
      // slipped through would show up in the comparison below.
      home.RunRegister(*t, Screen('1') + Set("USUARIO", c.user) + Set("DIREITOS", Rights(*t, "0")) +
                               Action(c.action) + Refused(c.text) + Action('Z'));
      EXPECT_THAT(home.Failures(), ::testing::IsEmpty()) << t->program << " " << c.action;
      EXPECT_EQ(home.Users(*t), std::vector{rec}) << t->program << " " << c.action;
    }
  }
}

// The first workstation is a separate process, the second is the register run inside the test.
// While the first holds TESTE, a read, a change and a delete by the second are each refused; once
// it lets go, the same user can be read and changed.
TEST(UserRegisters, TwoWorkstationsOnOneUserRecord) {
  for (const Twin* t : kTwins) {
    RegisterHome home;
    const std::string rec = UserRecord("TESTE", StoredPassword("TESTE", "1234"), Rights(*t, "1"));
    home.PutUser(*t, rec);
    OtherWorkstation first(*t, "TESTE");
    // The answer is printed after the read, so passing this line means the lock is in place before
    // the second register starts. Without it the refusals below would depend on timing.
    ASSERT_EQ(first.answer(), "read 4") << t->program;
    // The second gets nothing of the record, and its change changes nothing.
    home.RunRegister(*t, Screen('1') + Set("DIREITOS", Rights(*t, "0")) +
                             Set("USUARIO", "TESTE") + Action('D') +
                             Refused("Registro bloqueado") + Check("DIREITOS", Rights(*t, "0")) +
                             "  set SENHA 9999\n" + Action('G') + Refused("Registro bloqueado") +
                             Action('H') + Refused("Registro bloqueado") + Action('Z'));
    EXPECT_THAT(home.Failures(), ::testing::IsEmpty()) << t->program;
    // The whole record is compared, so neither the typed password 9999 nor the zero rights may
    // have reached the file, and the delete must have failed too.
    EXPECT_EQ(home.Users(*t), std::vector{rec}) << t->program;
    // After "J" on the first, the second reads and rewrites.
    ASSERT_EQ(first.Release(), "released");
    // Release() returned after the first workstation showed its next screen, so J has been carried
    // out and this read cannot meet the old lock. The rights on screen are checked as all ones
    // first, which proves they came from the file.
    home.RunRegister(*t, Screen('1') + Set("USUARIO", "TESTE") + Action('D') + Screen('4') +
                             Check("DIREITOS", Rights(*t, "1")) + Set("DIREITOS", Rights(*t, "10")) +
                             Action('G') + Screen('1') + Action('Z'));
    EXPECT_THAT(home.Failures(), ::testing::IsEmpty()) << t->program;
    // The pattern "10" has '1' at index 20, so on QVMAP25 this store must turn right 21 to '0'; on
    // QVMAN17 the 17 characters are stored as typed. The password was not touched and keeps its
    // bytes.
    EXPECT_EQ(home.User(*t, "TESTE"),
              UserRecord("TESTE", StoredPassword("TESTE", "1234"),
                         Stored(*t, Rights(*t, "10"), false)))
        << t->program;
  }
}

TEST(UserRegisters, WithoutQvmanIniQvman17TakesDriveCAndQvmap25ReturnsUnseen) {
  for (const Twin* t : kTwins) {
    RegisterHome home;
    // The RegisterHome constructor wrote this file, so it has to be removed after construction and
    // before the run.
    std::filesystem::remove(home.Host("C/QV/PRG/QVMAN.INI"));
    home.PutUser(*t, UserRecord("TESTE", kUnset, Rights(*t, "1")));
    home.RunRegister(*t, Screen('1') + Set("USUARIO", "TESTE") + Action('D') + Screen('4') +
                             Action('Z'));
    // The administrator flag stands in for "is QVMAN17" here; the difference tested has nothing to
    // do with the flag itself.
    if (t->admin_flag) {
      EXPECT_THAT(home.Failures(), ::testing::IsEmpty());
      // The script answers two screens, one with D and one with Z; the third call is the opening
      // one that comes before the first screen.
      EXPECT_EQ(home.Procedures(t->program).size(), 3u);
    } else {
      // Failures() would be empty here as well, since a register that shows no screen checks
      // nothing. The empty transcript is what proves that it returned before its first call.
      EXPECT_THAT(home.Transcript(), ::testing::IsEmpty());
    }
  }
}

// A user file that is not a data file: its open fails with run-time error
// 71. QVMAN17 says so through ShowReadError, QVMAP25 only at the read, with
// the file-status text; neither shows anything of a record.
TEST(UserRegisters, AFileThatCannotBeReadIsSaidSoAndShowsNothing) {
  for (const Twin* t : kTwins) {
    RegisterHome home;
    // On the server a file whose table is gone opens and fails at its first
    // read; this case is the open that fails.
    if (home.on_server()) GTEST_SKIP() << "a damaged file that opens on the server";
    home.Damage(t->file, std::string(4096, 'x'));
    // This text replaces the plain opening screen in the script: QVMAN17 starts with a refusal,
    // its status padded to three digits, and only then shows kind 1, while QVMAP25 opens as if
    // nothing had happened.
    const std::string at_open =
        t->admin_flag ? Refused("Erro de leitura - arquivo: QVMAN00.DTA status: 071")
                      : Screen('1');
    // The read of a file that is not open: QVMAN17's table is silent for its
    // status (class "4"), QVMAP25 gives the file-status text.
    const std::string at_read = t->admin_flag ? Screen('1') : Refused("Erro de leitura");
    // The typed zeros must still be on the screen after the failed read; a register that copied
    // its record area to the screen regardless would overwrite them.
    home.RunRegister(*t, at_open + Set("USUARIO", "TESTE") + Set("DIREITOS", Rights(*t, "0")) +
                             Action('D') + at_read + Check("DIREITOS", Rights(*t, "0")) +
                             Action('Z'));
    EXPECT_THAT(home.Failures(), ::testing::IsEmpty()) << t->program << "\n"
                                                      << ::testing::PrintToString(home.Transcript());
  }
}

// A code no step knows shows the screen again (kind "1"); a failed screen call
// ends the run, the user file closed and its lock released.
TEST(UserRegisters, AnUnknownCodeShowsTheScreenAgainAndAFormsFailureEnds) {
  for (const Twin* t : kTwins) {
    RegisterHome home;
    home.PutUser(*t, UserRecord("TESTE", kUnset, Rights(*t, "1")));
    // Handlers answer the calls here instead of a dialog script, because a script line cannot make
    // a screen call return a chosen code. They are used up in the order they are added, one for
    // each call.
    std::shared_ptr<qv::forms::HandlerFrontEnd> fe = qv::forms::UseHandlers();
    std::string kind_after_unknown;
    std::string why;
    fe->Add([](qv::forms::FormCall&) { return 0; });  // the first call
    fe->Add([](qv::forms::FormCall& c) {
      c.set_action('9');
      return 0;
    });
    // Looks at the kind left by the unknown code before doing anything else, then reads TESTE so
    // that the register holds its lock when the next call fails.
    fe->Add([&](qv::forms::FormCall& c) {
      c.Read("TIPO", &kind_after_unknown, &why);
      c.Write("USUARIO", "TESTE", /*raw=*/true, &why);
      c.set_action('D');
      return 0;
    });
    // Fails the screen that would show the record just read. The value 5 must come back as the
    // return code of the program.
    fe->Add([](qv::forms::FormCall&) { return 5; });
    const int rc = qv::loader::CallProgram(std::string("C:\\QV\\PRG\\") + t->program, {});
    EXPECT_EQ(rc, 5) << t->program;
    EXPECT_EQ(kind_after_unknown, "1") << t->program;
    // The empty name is the opening call. Exactly three screens follow, so the register neither
    // retries after the failure nor shows a closing screen.
    EXPECT_EQ(fe->calls(), (std::vector<std::string>{"", "SHOW-GERAL", "SHOW-GERAL", "SHOW-GERAL"}))
        << t->program;
    // Opens the same file from the test and asks for the same record with a lock; if the ended run
    // still held it, the locked read below would not succeed.
    qv::rf::RecordFile file(t->rights == 17 ? qv::records::menu_user::Descriptor()
                                            : qv::records::report_user::Descriptor());
    file.set_path(home.Host(t->file).string());
    ASSERT_TRUE(file.Open(qv::rf::OpenMode::kUpdate, qv::rf::LockMode::kManual).ok());
    // The key must be in the record area, padded to its full 10 bytes, before ReadKey looks it up.
    std::memcpy(file.record(), "TESTE     ", 10);
    EXPECT_TRUE(file.ReadKey(/*lock=*/true).ok()) << t->program;
    file.Close();
  }
}

// Checks the status texts directly, without a register or a file, so that statuses which are hard
// to provoke in a run are covered too.
TEST(UserRegisterRules, FileStatusTexts) {
  using qv::rf::Status;
  using user_registers::kMenuUsers;
  using user_registers::kReportUsers;
  // One status per row, with the text expected from each lookup. The two registers differ widely:
  // for run-time error 65 QVMAN17 has no text at all where QVMAP25 says the file is locked.
  struct Case {
    Status status;
    std::string show_read_error;  // "" for none
    std::string read_qvman17, read_qvmap25;
  } cases[] = {
      {Status::Runtime(41), "Erro de leitura - arquivo: QVMAN00.DTA status: 041",
       "Erro de leitura - arquivo: QVMAN00.DTA status: 041", "Arquivo corrompido"},
      {Status::Runtime(7), "Erro de leitura - arquivo: QVMAN00.DTA status: 007",
       "Erro de leitura - arquivo: QVMAN00.DTA status: 007", "Sem espaço no disco"},
      {Status::Runtime(65), "", "", "Arquivo bloqueado"},
      {Status::Runtime(68), "", "Registro bloqueado", "Registro bloqueado"},
      {Status::Of("35"), "", "", "Erro de leitura"},
      {Status::Of("23"), "", "", "Registro inexistente"},
      {Status::Of("30"), "", "", "Erro de leitura"},
  };
  for (const Case& c : cases) {
    const std::string what = c.status.text();
    // A lookup without a text returns an empty optional, which value_or turns into "" to match the
    // table. Error 68 is the row that separates the two QVMAN17 lookups: silent here, "Registro
    // bloqueado" in the read refusal.
    EXPECT_EQ(user_registers::ShowReadErrorText(kMenuUsers, c.status).value_or(""),
              c.show_read_error)
        << what;
    EXPECT_EQ(user_registers::ReadRefusalText(kMenuUsers, c.status).value_or(""), c.read_qvman17)
        << what;
    EXPECT_EQ(user_registers::ReadRefusalText(kReportUsers, c.status).value_or(""), c.read_qvmap25)
        << what;
  }
}

// The screen definition files and the programs' data blocks describe the same bytes in two places.
// This test compares them, so moving a field in one without the other fails here and not as
// garbled screens.
TEST(UserRegisterRules, ScreenDefinitionsMatchTheDataBlocks) {
  namespace b = user_registers::block;
  for (const user_registers::UserRegisterTwin* t :
       {&user_registers::kMenuUsers, &user_registers::kReportUsers}) {
    qv::forms::ProgramLayout layout;
    layout.program = t->program;
    layout.version = t->version;
    layout.size = t->block_size;
    layout.action_offset = b::kAction;
    layout.message_offset = b::kMessage;
    layout.message_width = b::kMessageWidth;
    // Each entry is a field name, its offset in the block and its width. The offsets are common to
    // both registers; the width of DIREITOS comes from the twin.
    layout.fields = {{"ACAO", b::kAction, 1},           {"TIPO", b::kKind, 1},
                     {"MENSAGEM", b::kMessage, 100},    {"RESERVADO", b::kReserved, 70},
                     {"USUARIO", b::kUser, 10},         {"SENHA", b::kPassword, 10},
                     {"DIREITOS", b::kRights, t->right_count}};
    // A negative offset means that the twin has no administrator flag, and then the field must not
    // be expected in its definition.
    if (t->admin_flag_at >= 0) layout.fields.push_back({"ADMINISTRADOR", t->admin_flag_at, 1});
    // The check takes the definition from the build's program folder and returns the differences
    // it finds, so an empty result means a match.
    EXPECT_THAT(qv::forms::CheckDefinitionFile(
                    (qv::testing::BuildProgramFolder() / (std::string(t->program) + ".qvf")).string(),
                    layout),
                ::testing::IsEmpty())
        << t->program;
  }
}

}  // namespace
