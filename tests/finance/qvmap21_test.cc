// QVMAP21, the operating-account register, run whole through the loader from
// dialog scripts: the dialogue's steps, the two searches, include, change and
// delete with the account's movement and notes files, an account another
// workstation holds, the account module, the listing byte for byte and the
// notes editor.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "finance/accounts/account_rules.h"
#include "platform/forms/definition_check.h"
#include "tests/finance/accounts_home.h"
#include "tests/support/handler_front_end.h"
#include "tests/support/text_files.h"

namespace {

using namespace qv::finance::testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The buffer holds six digits and the terminator, so i must stay within 0 to 999999; a longer
// number would lose its last digits. Code(41) gives "000041".
std::string Code(int i) {
  char c[7];
  std::snprintf(c, sizeof c, "%06d", i);
  return c;
}

// The tests that loop over cases build an AccountsHome of their own for each case instead of using
// home_, so records and files stored by one case cannot decide the next.
class Qvmap21 : public ::testing::Test {
 protected:
  // Runs the script, then leaves at the next "INICIA".
  void RunClean(const std::string& script) {
    // The script passed in must leave the dialogue on its way to "INICIA", because the closing
    // step is appended here. A return of 0 does not show that the expected steps and checks were
    // met, so the failures are asserted as well, with the transcript as the explanation.
    EXPECT_EQ(home_.Run("QVMAP21", script + "expect INICIA\n  action Z\n"), 0);
    EXPECT_THAT(home_.Failures(), IsEmpty()) << home_.Read("transcript.txt");
  }
  AccountsHome home_;
};

// Action 1 reads the account, and the caller's next "expect" depends on what the read finds:
// "ALTERA" for a code on file, "INCLUI" for one not on file, "MENSAGEM" for an account held
// elsewhere.
std::string ReadCode(const std::string& code) {
  return "expect INICIA\n  set CONTA.CODIGO " + code + "\n  action 1\n";
}

TEST(Qvmap21Definition, MatchesTheDataBlock) {
  // The offsets add up without gaps: the message covers 2 to 101, ESCOLHIDO 102 to 107, CONTA 108
  // to 169. The list has 100 entries of 36 bytes, so LISTA[100] starts at 170 + 99 * 36 = 3734 and
  // PESQUISA at 3770. QTDE_LISTA ends the block at 3800 + 3 = 3803. A change in one width moves
  // the fields behind it.
  qv::forms::ProgramLayout layout{"QVMAP21", 27, 3803};
  layout.message_offset = 2;
  layout.message_width = 100;
  layout.fields = {{"ESCOLHIDO", 102, 6},        {"CONTA", 108, 62},
                   {"CONTA.CADASTRO", 144, 6},   {"LISTA[1]", 170, 36},
                   {"LISTA[100]", 3734, 36},     {"PESQUISA", 3770, 30},
                   {"QTDE_LISTA", 3800, 3}};
  EXPECT_THAT(qv::forms::CheckDefinitionFile(
                  (qv::testing::BuildProgramFolder() / "QVMAP21.qvf").string(), layout),
              IsEmpty());
}

TEST(Qvmap21Rules, SearchBoundListedCodeAndNotesPath) {
  // The search text is compared as a whole blank-padded field of 30 bytes. That is why "M" itself
  // qualifies: padded, it equals the bound.
  const std::string m = std::string("M") + std::string(29, ' ');
  const std::string blank(30, ' ');
  // resize returns nothing, so the comma expression is what hands back the padded string. The
  // parameter is a copy.
  auto d30 = [](std::string s) { return s.resize(30, ' '), s; };
  EXPECT_TRUE(qvmap21::DescriptionQualifies(d30("MANUTENCAO"), m));
  EXPECT_TRUE(qvmap21::DescriptionQualifies(d30("M"), m));
  EXPECT_TRUE(qvmap21::DescriptionQualifies(d30("abc"), m));       // small letters sort after
  // This holds only when bytes are compared as unsigned: 0xC1 as a signed char is negative and
  // would sort before "M". The G ends the hex escape, as it is not a hex digit.
  EXPECT_TRUE(qvmap21::DescriptionQualifies(d30("\xC1GUA"), m));   // so do accented ones
  EXPECT_FALSE(qvmap21::DescriptionQualifies(d30("LOJA"), m));
  // A blank search text is the lowest bound for ordinary text, so it leaves nothing out here; the
  // same "LOJA" fails against "M" because L sorts before M.
  EXPECT_TRUE(qvmap21::DescriptionQualifies(d30("LOJA"), blank));

  // Leading zeros become blanks, but the last digit stays, so code zero still prints one "0". The
  // width remains six in each case.
  EXPECT_EQ(qvmap21::EditedAccountCode("000123"), "   123");
  EXPECT_EQ(qvmap21::EditedAccountCode("000000"), "     0");
  EXPECT_EQ(qvmap21::EditedAccountCode("100000"), "100000");

  char root[50], path[100];
  std::memset(root, ' ', 50);
  std::memcpy(root, "C:", 2);
  // The fill shows that a refused code leaves the path as it was. Each refused code below is six
  // bytes long, so it is turned down for its contents and not for its length: letters, inner
  // blanks, path separators, a trailing blank.
  std::memset(path, 'x', 100);
  for (const char* bad : {"12AB  ", "1 2   ", "..\\..\\", "12345 "}) {
    EXPECT_FALSE(qvmap21::BuildNotesPath(root, bad, path)) << bad;
    EXPECT_EQ(path[0], 'x');
  }
  ASSERT_TRUE(qvmap21::BuildNotesPath(root, "000123", path));
  // The path is a blank-padded field without a terminator, so it is compared by length. The name
  // takes 22 characters, and the two blanks after it prove that the padding has replaced the fill.
  EXPECT_EQ(std::string(path, 24), "C:\\QV\\DTA\\HC000123.TXT  ");
}

TEST_F(Qvmap21, WithoutTheDataRootFileItReturnsAtOnce) {
  std::filesystem::remove(home_.Host("C/QV/PRG/QVMAN.INI"));
  // The scripted step is not reached, as the register ends before its first form call. Hence the
  // failures are not asserted here and the procedure list must be empty.
  EXPECT_EQ(home_.Run("QVMAP21", "expect INICIA\n  action Z\n"), 0);
  EXPECT_THAT(home_.Procedures("QVMAP21"), IsEmpty());
  EXPECT_FALSE(home_.Exists("C/QV/DTA/QVMAN12.DTA"));
}

// The person file is created before the first form call, so also when that
// call fails; the account file only by the opening that follows it.
TEST_F(Qvmap21, PersonFileIsCreatedBeforeTheFirstFormCall) {
  std::filesystem::remove(home_.Host("C/QV/PRG/QVMAP21.qvf"));  // the first call fails
  home_.Run("QVMAP21", "expect INICIA\n  action Z\n");
  // The first form call is recorded as "-" even when it fails. The same entry opens the procedure
  // lists of the dialogue cases below, whose scripts do not mention it.
  EXPECT_THAT(home_.Procedures("QVMAP21"), ElementsAre("-"));
  EXPECT_TRUE(home_.Exists("C/QV/DTA/QVMAN12.DTA"));
  EXPECT_FALSE(home_.Exists("C/QV/DTA/QVMAN09.DTA"));
}

// The dialogue's steps, as the procedures run.
TEST_F(Qvmap21, DialogueStepsFollowTheCodes) {
  struct Case {
    const char* why;
    std::string script;  // after the first call; the run leaves at "INICIA"
    // The complete order of form calls. The script checks what stands on the form at a step, while
    // this list also pins the first call and the return to "INICIA".
    std::vector<std::string> procedures;
  } cases[] = {
      {"code 000000 asks for the account search, whatever the code",
       "expect INICIA\n  action 1\nexpect CONSULTA\n  set PESQUISA \"ZZZ\"\n  action 0\n",
       {"-", "INICIA", "CONSULTA", "INICIA"}},
      {"a code not on file: INCLUI, owner 000000 leads to the person search, then ALTERA",
       ReadCode("000123") +
           "expect INCLUI\n  check CONTA.DESCRICAO \"\"\n  check CONTA.CADASTRO 000000\n"
           "  action G\nexpect CONSULTA\n  action 0\n"
           "expect LE-NOME\n  select LISTA 1\n  action 0\n"
           "expect ALTERA\n  check CONTA.CADASTRO 000005\n  action C\n",
       {"-", "INICIA", "INCLUI", "CONSULTA", "LE-NOME", "ALTERA", "INICIA"}},
      {"an owner not on file: the message, then ALTERA",
       ReadCode("000123") +
           "expect INCLUI\n  set CONTA.CADASTRO 000777\n  action G\n"
           "expect MENSAGEM\n  message \"Cadastro não localizado\"\n"
           "expect ALTERA\n  action C\n",
       {"-", "INICIA", "INCLUI", "MENSAGEM", "ALTERA", "INICIA"}},
      {"an owner on file: DECIDE; C there starts a cycle",
       ReadCode("000001") + "expect ALTERA\n  action G\nexpect DECIDE\n  action C\n",
       {"-", "INICIA", "ALTERA", "DECIDE", "INICIA"}},
      {"another code goes to the edit step without a read",
       "expect INICIA\n  set CONTA.CODIGO 000001\n  action E\nexpect ALTERA\n"
       "  check CONTA.DESCRICAO \"\"\n  action C\n",
       {"-", "INICIA", "ALTERA", "INICIA"}},
  };
  // The same two records serve each case: person 000005 and account 000001, which he owns. So
  // 000123 is a code not on file, 000777 an owner not on file, and a search from "ZZZ" lies beyond
  // "CAIXA" and goes back to "INICIA" without a list.
  for (const Case& c : cases) {
    AccountsHome home;
    home.Put(kPersonFile, {Person("000005", "DONO")});
    home.Put(kAccountFile, {Account("000001", "CAIXA", "000005")});
    EXPECT_EQ(home.Run("QVMAP21", c.script + "expect INICIA\n  action Z\n"), 0);
    EXPECT_THAT(home.Failures(), IsEmpty()) << c.why << "\n" << home.Read("transcript.txt");
    EXPECT_EQ(home.Procedures("QVMAP21"), c.procedures) << c.why;
  }
}

TEST_F(Qvmap21, AccountSearchIsALowerBoundInCodeOrderAndShowsNothingAbove100) {
  // With five accounts, "B" leaves out account 3, described "A", and lists 1, 2, 4 and 5: count
  // 004, first code 000001. "C" lies above each description and gives no list. One hundred matches
  // still fit the list; with 101 nothing is shown, not even the first hundred.
  struct Case {
    int accounts;      // codes 1..n; account i described "B" + i, account 3 "A"
    const char* text;
    const char* count;  // at "LE-NOME"; none: no list
    const char* first;
  } cases[] = {
      {5, "", "005", "000001"},
      {5, "B", "004", "000001"},
      {100, "", "100", "000001"},
      {101, "", nullptr, nullptr},
      {5, "C", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    AccountsHome home;
    std::vector<std::string> accounts;
    for (int i = 1; i <= c.accounts; ++i) {
      // Account 3 sits in the middle of the codes, so leaving it out changes the count but not the
      // first two entries, which the script checks and selects.
      accounts.push_back(Account(Code(i), i == 3 ? "A" : "B" + std::to_string(i)));
    }
    home.Put(kAccountFile, accounts);
    std::string script = std::string("expect INICIA\n  action 1\nexpect CONSULTA\n  set PESQUISA \"") +
                         c.text + "\"\n  action 0\n";
    // Choosing an entry only puts its code on the form: the dialogue returns to "INICIA" and the
    // user still has to read the account. Without a list the code stays 000000. The checks belong
    // to the final "INICIA" step, so each branch brings its own action Z.
    if (c.count != nullptr) {
      script += std::string("expect LE-NOME\n  check QTDE_LISTA ") + c.count +
                "\n  check LISTA[1].CODIGO " + c.first + "\n  select LISTA 2\n  action 0\n" +
                "expect INICIA\n  check CONTA.CODIGO 000002\n  action Z\n";
    } else {
      script += "expect INICIA\n  check CONTA.CODIGO 000000\n  action Z\n";
    }
    EXPECT_EQ(home.Run("QVMAP21", script), 0);
    EXPECT_THAT(home.Failures(), IsEmpty()) << c.accounts << c.text << "\n"
                                            << home.Read("transcript.txt");
  }
}

TEST_F(Qvmap21, PersonSearchListsTheNext100NamesFromTheSearchPoint) {
  std::vector<std::string> persons;
  // Names run against the codes: person 120 is "P000880", the lowest name, and person 1 is
  // "P000999". Listing by name therefore gives 000120 first, 000118 third and 000120 - 99 = 000021
  // as the hundredth, which a listing by code could not produce.
  for (int i = 1; i <= 120; ++i) persons.push_back(Person(Code(i), "P" + Code(1000 - i)));
  home_.Put(kPersonFile, persons);
  // Account 000050 is not on file, so its owner is 000000 and action G leads to the person search.
  // QTDE_LISTA holds 101 here although the list ends at entry 100, so it must not be taken as an
  // index into LISTA.
  RunClean(ReadCode("000050") +
           "expect INCLUI\n  action G\nexpect CONSULTA\n  set PESQUISA \"P000\"\n  action 0\n"
           "expect LE-NOME\n  check QTDE_LISTA 101\n  check LISTA[1].CODIGO 000120\n"
           "  check LISTA[100].CODIGO 000021\n  select LISTA 3\n  action 0\n"
           "expect ALTERA\n  check CONTA.CADASTRO 000118\n  action C\n");
}

// Insert writes the form's account and creates its movement file empty with
// the three keys, or keeps one that a deleted account left, lines and all.
TEST_F(Qvmap21, InsertCreatesTheMovementFileOrKeepsAnOldOne) {
  for (bool old_file : {false, true}) {
    // A fresh home for each round: otherwise the second insert would meet the account stored by
    // the first and be refused as a duplicate.
    AccountsHome home;
    home.Put(kPersonFile, {Person("000005", "DONO")});
    const std::vector<std::string> old = {Movement("20240101", "0001", 1000, 'C')};
    if (old_file) home.PutMovements("000123", old);
    EXPECT_EQ(home.Run("QVMAP21", ReadCode("000123") +
                                      "expect INCLUI\n  set CONTA.DESCRICAO \"FRETES\"\n"
                                      "  set CONTA.CADASTRO 000005\n  set CONTA.TEXTO \"LIVRE\"\n"
                                      "  action G\nexpect DECIDE\n  action I\n"
                                      "expect INICIA\n  action Z\n"),
              0);
    EXPECT_THAT(home.Failures(), IsEmpty()) << home.Read("transcript.txt");
    // The free text is compared too, so this covers the description, the owner and the text on
    // their way from the form to the record.
    EXPECT_EQ(home.Records(kAccountFile),
              std::vector<std::string>{Account("000123", "FRETES", "000005", "LIVRE")});
    // An existing movement file must come through with its one line unchanged; without one, the
    // new file has no lines.
    EXPECT_EQ(home.Movements("000123"), old_file ? old : std::vector<std::string>{});
  }
}

TEST_F(Qvmap21, StoresActOnlyOnTheAccountReadForTheCodeOnTheForm) {
  struct Case {
    const char* why;
    const char* code;
    char decide;
    const char* message;  // nullptr: the store took effect
    std::vector<std::string> accounts;
  } cases[] = {
      {"insert of a code on file", "000001", 'I', "Registro já existe",
       {Account("000001", "CAIXA", "000005")}},
      {"change of a code not on file", "000002", 'A', "Registro inexistente",
       {Account("000001", "CAIXA", "000005")}},
      {"delete of a code not on file", "000002", 'E', "Registro inexistente",
       {Account("000001", "CAIXA", "000005")}},
      {"change", "000001", 'A', nullptr, {Account("000001", "NOVA", "000005")}},
      {"delete", "000001", 'E', nullptr, {}},
  };
  for (const Case& c : cases) {
    AccountsHome home;
    home.Put(kPersonFile, {Person("000005", "DONO")});
    home.Put(kAccountFile, {Account("000001", "CAIXA", "000005")});
    // The movement line and the notes exist before the run, so the delete case has something it
    // could wrongly take away.
    home.PutMovements("000001", {Movement("20240101", "0001", 1000, 'C')});
    home.Write(AccountsHome::NotesFile("000001"), "notas\r\n");
    std::string script = ReadCode(c.code);
    // Only 000001 is on file, so it is edited at "ALTERA" and 000002 at "INCLUI". The owner is set
    // because action G reaches "DECIDE" only with an owner on file; 000000 would lead to the
    // person search instead.
    script += std::string("expect ") + (std::string(c.code) == "000001" ? "ALTERA" : "INCLUI") +
              "\n  set CONTA.DESCRICAO \"NOVA\"\n  set CONTA.CADASTRO 000005\n  action G\n"
              "expect DECIDE\n  action " + std::string(1, c.decide) + "\n";
    if (c.message != nullptr) script += std::string("expect MENSAGEM\n  message \"") + c.message + "\"\n";
    EXPECT_EQ(home.Run("QVMAP21", script + "expect INICIA\n  action Z\n"), 0);
    EXPECT_THAT(home.Failures(), IsEmpty()) << c.why << "\n" << home.Read("transcript.txt");
    EXPECT_EQ(home.Records(kAccountFile), c.accounts) << c.why;
    // Nothing removes an account's files.
    EXPECT_EQ(home.Movements("000001").size(), 1u) << c.why;
    EXPECT_EQ(home.Read(AccountsHome::NotesFile("000001")), "notas\r\n") << c.why;
    // The account must be free again when the run is over, whether the store took effect or was
    // refused.
    EXPECT_FALSE(qv::people::testing::LockedElsewhere(kAccountFile, "000001"));
  }
}

// "Editar sem ler" in a fresh run: what the user types is inserted under the
// code on the form unless that code is on file; a change or a delete needs
// the account read.
TEST_F(Qvmap21, EditWithoutAReadInsertsButNeitherChangesNorDeletes) {
  // This message is for a run in which no account has been read. Once one has been read, a
  // different code on the form gets another message, as the next test shows.
  const char* read_first = "Informe o código e leia a conta antes de incluir, alterar ou excluir";
  struct Case {
    const char* code;
    char decide;
    const char* message;  // nullptr: the store took effect
    std::vector<std::string> accounts;
  } cases[] = {
      {"000123", 'I', nullptr,
       {Account("000001", "CAIXA", "000005"), Account("000123", "FRETES", "000005")}},
      {"000001", 'I', "Registro já existe", {Account("000001", "CAIXA", "000005")}},
      {"000001", 'A', read_first, {Account("000001", "CAIXA", "000005")}},
      {"000001", 'E', read_first, {Account("000001", "CAIXA", "000005")}},
  };
  for (const Case& c : cases) {
    AccountsHome home;
    home.Put(kPersonFile, {Person("000005", "DONO")});
    home.Put(kAccountFile, {Account("000001", "CAIXA", "000005")});
    // Action E skips the read, so the form is blank at "ALTERA" even for 000001, which is on file.
    // Description and owner are typed in for that reason.
    std::string script = std::string("expect INICIA\n  set CONTA.CODIGO ") + c.code +
                         "\n  action E\nexpect ALTERA\n  set CONTA.DESCRICAO \"FRETES\"\n"
                         "  set CONTA.CADASTRO 000005\n  action G\n"
                         "expect DECIDE\n  action " + std::string(1, c.decide) + "\n";
    if (c.message != nullptr) script += std::string("expect MENSAGEM\n  message \"") + c.message + "\"\n";
    EXPECT_EQ(home.Run("QVMAP21", script + "expect INICIA\n  action Z\n"), 0);
    EXPECT_THAT(home.Failures(), IsEmpty()) << c.code << c.decide << "\n" << home.Read("transcript.txt");
    EXPECT_EQ(home.Records(kAccountFile), c.accounts) << c.code << c.decide;
    // Just the first case stores anything, and it inserts 000123. The movement file must therefore
    // appear with that insert and stay absent in the three refused cases.
    EXPECT_EQ(home.HasMovementFile("000123"), c.message == nullptr) << c.code << c.decide;
  }
}

// A store after a search put another code on the form is refused.
TEST_F(Qvmap21, ChangeUnderAnotherCodeThanTheOneReadIsRefused) {
  home_.Put(kPersonFile, {Person("000005", "DONO")});
  home_.Put(kAccountFile, {Account("000001", "CAIXA", "000005"), Account("000002", "BANCO", "000005")});
  // Action C returns to "INICIA" but the register still remembers 000001 as the account read.
  // Action E then takes 000002 to the edit step without a read, so the change would put the typed
  // data under an account nobody looked at. The owner from the first read is still on the form,
  // which is why action G reaches "DECIDE" without setting it.
  RunClean(ReadCode("000001") +
           "expect ALTERA\n  action C\n"
           "expect INICIA\n  set CONTA.CODIGO 000002\n  action E\n"
           "expect ALTERA\n  set CONTA.DESCRICAO \"TROCADA\"\n  action G\n"
           "expect DECIDE\n  action A\n"
           "expect MENSAGEM\n  message \"Código difere da conta lida\"\n");
  EXPECT_EQ(home_.Records(kAccountFile),
            (std::vector<std::string>{Account("000001", "CAIXA", "000005"),
                                      Account("000002", "BANCO", "000005")}));
}

TEST_F(Qvmap21, AccountLockedElsewhereShowsNothingAndStartsAgain) {
  home_.Put(kPersonFile, {Person("000005", "DONO")});
  home_.Put(kAccountFile, {Account("000001", "CAIXA", "000005")});
  // The holder must outlive the run below, since the lock has to be in place when the register
  // reads the account. The assertion stops the test if the lock was not obtained, as the run would
  // then prove nothing.
  LockHolder holder(kAccountFile, "000001");
  ASSERT_TRUE(holder.locked());
  // A read that meets the lock counts as no read at all. The form shows none of the account's
  // data, and a later delete in the same run gets the message for an account not read.
  RunClean(ReadCode("000001") +
           "expect MENSAGEM\n  message \"Registro bloqueado\"\n"
           "expect INICIA\n  check CONTA.DESCRICAO \"\"\n  check CONTA.CADASTRO 000000\n"
           "  action E\nexpect ALTERA\n  set CONTA.CADASTRO 000005\n  action G\n"
           "expect DECIDE\n  action E\n"
           "expect MENSAGEM\n  message \"Informe o código e leia a conta antes de incluir, "
           "alterar ou excluir\"\n");
  EXPECT_EQ(home_.Records(kAccountFile).size(), 1u);
}

// The account read is held while the user edits it, and let go as soon as
// its change is stored.
TEST_F(Qvmap21, AChangeReleasesTheAccountAtOnce) {
  home_.Put(kPersonFile, {Person("000005", "DONO")});
  home_.Put(kAccountFile, {Account("000001", "CAIXA", "000005")});
  // Handlers replace the script here because the lock has to be probed from inside a form call,
  // while the register is waiting for the answer.
  auto fe = qv::forms::UseHandlers();
  std::vector<bool> locked;  // at "ALTERA", then at the next "INICIA"
  int starts = 0;
  auto serve = [&](qv::forms::FormCall& call) {
    const std::string p = call.procedure_name();
    if (p == "INICIA") {
      if (starts++ == 0) {
        // Offset 108 is where CONTA starts in the data block, with its six-digit code; the
        // description follows at 108 + 6 = 114.
        std::memcpy(call.data() + 108, "000001", 6);
        call.set_action('1');
      } else {
        // Probed before Z is answered, so a free account here was released by the change itself
        // and not by the end of the run.
        locked.push_back(qv::people::testing::LockedElsewhere(kAccountFile, "000001"));
        call.set_action('Z');
      }
    } else if (p == "ALTERA") {
      locked.push_back(qv::people::testing::LockedElsewhere(kAccountFile, "000001"));
      // The trailing blank is needed: the field still holds "CAIXA", and four bytes alone would
      // leave "NOVAA".
      std::memcpy(call.data() + 114, "NOVA ", 5);
      call.set_action('G');
    } else if (p == "DECIDE") {
      call.set_action('A');
    }
    // Other calls, such as the first one, are answered with success and no action set.
    return 0;
  };
  // The expected path makes five form calls: the first, "INICIA", "ALTERA", "DECIDE" and "INICIA"
  // again. Ten handlers leave some to spare, and they share the counter and the results through
  // the captured references.
  for (int i = 0; i < 10; ++i) fe->Add(serve);
  EXPECT_EQ(home_.Call("QVMAP21"), 0);
  EXPECT_THAT(locked, ElementsAre(true, false));
  EXPECT_EQ(home_.Records(kAccountFile),
            std::vector<std::string>{Account("000001", "NOVA", "000005")});
}

TEST_F(Qvmap21, AccountModuleGetsTheCodeOnTheFormFromBothSteps) {
  home_.Put(kPersonFile, {Person("000005", "DONO")});
  // Action D at "INCLUI" continues at "ALTERA", while at "DECIDE" it comes back to "DECIDE".
  // Calling the module stores nothing: after both calls the account file is still empty.
  RunClean(ReadCode("000123") + "expect INCLUI\n  action D\n"
           "expect ALTERA\n  set CONTA.CADASTRO 000005\n  action G\n"
           "expect DECIDE\n  action D\nexpect DECIDE\n  action C\n");
  EXPECT_THAT(home_.AccountModuleCalls(), ElementsAre("000123", "000123"));
  EXPECT_THAT(home_.Records(kAccountFile), IsEmpty());
}

// The listing's expected spool: the heading of page n, then the lines.
std::string Heading(int page) {
  // Four places and the terminator: the page number is right-aligned, and a number above 9999
  // would be cut.
  char p[5];
  std::snprintf(p, sizeof p, "%4d", page);
  return std::string("Pagina: ") + p +
         " - Data: 15/03/2024 - Powered by Quorvane Engenharia de Software\r\n" +
         std::string(132, '-') + "\r\n     Codigo   Descricao                         Cadastro\r\n\n";
}

std::string ListedLine(const std::string& code, const std::string& description,
                       const std::string& owner) {
  // A blank line of 132 places is overwritten at fixed columns: code at 5, description at 15,
  // owner at 48. Each replacement is as long as what it replaces, so later columns do not shift.
  // Trailing blanks are then cut, so a line without an owner ends after its description.
  std::string l(132, ' ');
  l.replace(5, 6, code);
  l.replace(15, description.size(), description);
  l.replace(48, owner.size(), owner);
  l.erase(l.find_last_not_of(' ') + 1);
  return l + "\r\n";
}

TEST_F(Qvmap21, ListingPrints56AccountsAPageWithTheOwnersName) {
  struct Case {
    int accounts;
    int pages;
  } cases[] = {{0, 1}, {55, 1}, {56, 2}, {57, 2}};
  // The page breaks right after its 56th line, without looking for a further account. So 56
  // accounts give a second page with nothing but its heading, 57 put one line on it, and an empty
  // file still prints the first heading.
  for (const Case& c : cases) {
    AccountsHome home;
    home.Put(kPersonFile, {Person("000005", "TRANSPORTES DO NORTE LTDA E OUTROS SOCIOS")});
    std::vector<std::string> accounts;
    std::string expected = Heading(1);
    for (int i = 1; i <= c.accounts; ++i) {
      // Account 2 has no owner, account 3 an owner not on file.
      const std::string owner = i == 2 ? "000000" : i == 3 ? "000777" : "000005";
      // Steps of 41 keep the codes ascending, so the expected lines follow the order of the file,
      // and give codes of different lengths: 000041 prints as "41" and 000123 as "123", each with
      // leading blanks.
      accounts.push_back(Account(Code(i * 41), "CONTA " + std::to_string(i), owner));
      // The owner's name is cut to 30 characters, here in the middle of a word. An owner of 000000
      // and one not on file both leave the column blank, and the listing goes on without a
      // message.
      expected += ListedLine(qvmap21::EditedAccountCode(Code(i * 41)), "CONTA " + std::to_string(i),
                             owner == "000005" ? "TRANSPORTES DO NORTE LTDA E OU" : "");
      if (i % 56 == 0) expected += "\r\f" + Heading(i / 56 + 1);
    }
    home.Put(kAccountFile, accounts);
    EXPECT_EQ(home.Run("QVMAP21", "expect INICIA\n  action P\nexpect INICIA\n  action Z\n"), 0);
    EXPECT_THAT(home.Failures(), IsEmpty()) << home.Read("transcript.txt");
    EXPECT_EQ(home.Read(kFirstSpoolCopy), expected) << c.accounts;
  }
  EXPECT_EQ(qvmap21::EditedAccountCode("000123"), "   123");
}

class Qvmap21Notes : public Qvmap21 {
 protected:
  // An editor that records its arguments, then, a moment later, that it
  // ended: a register that did not wait returns before the second line.
  void SetUp() override {
    const std::string log = home_.Host("editor.log").string();
    // The first line records the number of arguments and the first of them, so "1|" followed by
    // the path shows that the notes path arrived as a single argument. Lines are appended, which
    // lets one log cover several runs.
    home_.Write("editor.sh", "#!/bin/sh\necho \"$#|$1\" >> '" + log + "'\nsleep 0.3\necho end >> '" +
                                 log + "'\n");
    ::chmod(home_.Host("editor.sh").c_str(), 0755);
    home_.Set("QV_NOTES_EDITOR", home_.Host("editor.sh").string());
  }
  std::vector<std::string> EditorLog() const {
    // A missing log means that no editor has started, and reads as an empty list.
    return home_.Exists("editor.log") ? qv::testing::Lines(home_.Read("editor.log"))
                                      : std::vector<std::string>{};
  }
};

TEST_F(Qvmap21Notes, NotesAreCreatedOnceAndTheEditorIsWaitedFor) {
  const std::string notes = home_.Host(AccountsHome::NotesFile("000123")).string();
  RunClean(ReadCode("000123") + "expect INCLUI\n  action H\nexpect ALTERA\n  action C\n");
  EXPECT_EQ(home_.Read(AccountsHome::NotesFile("000123")), "");
  // Text is put into the file between the runs, so the second run shows that an existing notes
  // file is opened without being emptied or created anew.
  home_.Write(AccountsHome::NotesFile("000123"), "primeira nota\r\n");
  RunClean(ReadCode("000123") + "expect INCLUI\n  action H\nexpect ALTERA\n  action C\n");
  EXPECT_EQ(home_.Read(AccountsHome::NotesFile("000123")), "primeira nota\r\n");
  // Each start is followed by its own "end" before anything else is logged, so neither run went on
  // while its editor was still open.
  EXPECT_THAT(EditorLog(), ElementsAre("1|" + notes, "end", "1|" + notes, "end"));
  EXPECT_THAT(home_.Records(kAccountFile), IsEmpty());  // not written by the notes
}

TEST_F(Qvmap21Notes, AnEditorThatCannotStartIsPassedOver) {
  home_.Set("QV_NOTES_EDITOR", home_.Host("no-such-editor").string());
  // The failed start brings no message: the dialogue moves on to "ALTERA" as after a normal edit,
  // and the notes file has been created all the same.
  RunClean(ReadCode("000123") + "expect INCLUI\n  action H\nexpect ALTERA\n  action C\n");
  EXPECT_TRUE(home_.Exists(AccountsHome::NotesFile("000123")));
}

// A code that is not six digits names no file: nothing is created, no
// editor starts, and it cannot be inserted.
TEST_F(Qvmap21Notes, ACodeThatIsNotSixDigitsTouchesNoFile) {
  home_.Put(kPersonFile, {Person("000005", "DONO")});
  // The notes are asked for at both steps, and each refusal returns to the step it came from. The
  // owner is set in between because action G needs one on file to reach "DECIDE".
  RunClean("expect INICIA\n  set CONTA.CODIGO raw \"12AB  \"\n  action E\n"
           "expect ALTERA\n  action H\n"
           "expect MENSAGEM\n  message \"Código da conta deve ter seis dígitos\"\n"
           "expect ALTERA\n  set CONTA.CADASTRO 000005\n  action G\n"
           "expect DECIDE\n  action H\n"
           "expect MENSAGEM\n  message \"Código da conta deve ter seis dígitos\"\n"
           "expect DECIDE\n  action C\n");
  EXPECT_THAT(EditorLog(), IsEmpty());
  // The whole home is searched for the code, so a file created under it in another folder or with
  // another ending would be found too.
  for (const std::string& f : home_.Files()) {
    EXPECT_EQ(f.find("12AB"), std::string::npos) << f;
  }
}

}  // namespace
