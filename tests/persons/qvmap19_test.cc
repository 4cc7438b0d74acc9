// QVMAP19, the employee register, run whole through the loader from dialog
// scripts: the next code, the name search, the read with and without a
// photo, include, alter and delete with the photo and their audit lines,
// the photo's path, a record another workstation holds, and the listing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/owed/owed_calls.h"
#include "platform/forms/definition_check.h"
#include "platform/recfile/run.h"
#include "platform/sys/env.h"
#include "platform/sys/text.h"
#include "tests/persons/people_home.h"

namespace {

using namespace qv::people::testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr char kUser[] = "JOAO      ";

std::string Code(int n) {
  char code[6];
  std::snprintf(code, sizeof code, "%05d", n);
  return code;
}

class Qvmap19 : public ::testing::Test {
 protected:
  // Runs the script, then leaves at the next "SHOW-GERAL".
  void RunClean(const std::string& script) {
    EXPECT_EQ(home_.Run("QVMAP19", "expect SHOW-GERAL\n" + script + "expect SHOW-GERAL\n  action Z\n"),
              0);
    EXPECT_THAT(home_.Failures(), IsEmpty()) << home_.Read("transcript.txt");
  }
  PeopleHome home_;
};

std::string Read(const std::string& code) {
  return "  set FUNCIONARIO.CODIGO " + code + "\n  action D\n";
}

TEST(Qvmap19Definition, MatchesTheDataBlock) {
  qv::forms::ProgramLayout layout{"QVMAP19", 88, 5298};
  layout.fields = {{"ESTADO", 1, 1},         {"TELA", 2, 170},         {"FOTO", 172, 1},
                   {"FUNCIONARIO", 173, 572}, {"PESQUISA", 745, 20},    {"QTDE_LISTA", 765, 3},
                   {"LISTA[1]", 768, 45},    {"LISTA[100]", 5223, 45}, {"CAMINHO_FOTO", 5268, 30}};
  EXPECT_THAT(qv::forms::CheckDefinitionFile(
                  (qv::testing::BuildProgramFolder() / "QVMAP19.qvf").string(), layout),
              IsEmpty());
}

TEST(Qvmap19Start, StartsWithTheDefaultPictureAndGoesOnWithoutTheDataRootFile) {
  PeopleHome home;
  std::filesystem::remove(home.Host("C/QV/PRG/QVMAN.INI"));
  EXPECT_EQ(home.Run("QVMAP19", "expect SHOW-GERAL\n  check CAMINHO_FOTO \"C:\\\\QV\\\\IMG\\\\F0000000.BMP\"\n"
                                "  check QTDE_LISTA 000\n  check FOTO 0\n  action Z\n"),
            0);
  EXPECT_THAT(home.Failures(), IsEmpty()) << home.Read("transcript.txt");
  EXPECT_TRUE(home.Exists("C/QV/DTA/QVMAN20.DTA"));
}

TEST(Qvmap19NextCode, FollowsTheHighestCodeBelow99999) {
  struct Case {
    std::vector<int> codes;
    const char* proposed;
  } cases[] = {{{}, "00001"}, {{1, 2, 3, 4, 5, 6, 7, 99999}, "00008"}, {{99998}, "99999"}};
  for (const Case& c : cases) {
    PeopleHome home;
    std::vector<std::string> employees;
    for (int code : c.codes) employees.push_back(Employee(Code(code), "X"));
    home.Put(kEmployeeFile, employees);
    EXPECT_EQ(home.Run("QVMAP19", "expect SHOW-GERAL\n  action B\nexpect SHOW-GERAL\n  check ESTADO 3\n"
                                  "  check FUNCIONARIO.CODIGO " + std::string(c.proposed) +
                                      "\n  action Z\n"),
              0);
    EXPECT_THAT(home.Failures(), IsEmpty()) << c.proposed << home.Read("transcript.txt");
  }
}

// The next 100 names from the search point, whatever they begin with; a
// 101st leaves the counter at 101. Nothing found: state "1", counter "000".
TEST_F(Qvmap19, NameSearchListsTheNextHundred) {
  std::vector<std::string> employees;
  for (int i = 1; i <= 102; ++i) employees.push_back(Employee(Code(i), "NOME " + Code(200 - i)));
  home_.Put(kEmployeeFile, employees);
  RunClean("  set PESQUISA \"NOME 0\"\n  action C\n"
           "expect SHOW-GERAL\n  check ESTADO 2\n  check QTDE_LISTA 101\n"
           "  check LISTA[1].CODIGO 00102\n  check LISTA[100].CODIGO 00003\n"
           "  set PESQUISA \"ZZZ\"\n  action C\n"
           "expect SHOW-GERAL\n  check ESTADO 1\n  check QTDE_LISTA 000\n"
           "  check LISTA[1].CODIGO 00102\n");
}

TEST_F(Qvmap19, ReadShowsTheEmployeeAfterTheStateOfItsPhoto) {
  home_.Put(kEmployeeFile, {Employee("00123", "MARIA"), Employee("00124", "JOSE")});
  home_.Write("C/QV/IMG/F0000123.BMP", "BM");
  RunClean(Read("00123") +
           "expect SHOW-GERAL immediate\n  check ESTADO 7\n  check FOTO 0\n  check FUNCIONARIO.NOME \"\"\n"
           "expect SHOW-GERAL\n  check ESTADO 4\n  check FOTO 0\n  check FUNCIONARIO.NOME MARIA\n"
           "  check QTDE_LISTA 101\n" + Read("00124") +
           "expect SHOW-GERAL\n  check ESTADO 4\n  check FOTO 1\n" + Read("00200") +
           "expect SHOW-GERAL\n  check ESTADO 3\n  check FUNCIONARIO.NOME \"\"\n" + Read("00000") +
           "expect SHOW-GERAL\n  check ESTADO 1\n");
}

TEST_F(Qvmap19, IncludeAndAlterAreAuditedAfterTheStore) {
  RunClean("  action B\nexpect SHOW-GERAL\n  set FUNCIONARIO.NOME \"JOSÉ DA SILVA\"\n  action F\n"
           "expect SHOW-GERAL\n  check ESTADO 1\n" + Read("00001") +
           "expect SHOW-GERAL\n  check ESTADO 4\n  set FUNCIONARIO.UNIDADE GARAGEM\n  action G\n");
  EXPECT_EQ(home_.Records(kEmployeeFile),
            std::vector<std::string>{Employee("00001", "JOSÉ DA SILVA", "", "", "GARAGEM")});
  EXPECT_THAT(home_.AuditLines(),
              ElementsAre(kUser + AuditText("INCLUSÃO DE FUNCIONÁRIO: ",
                                            "00001 - " + Padded("JOSÉ DA SILVA", 40)),
                          kUser + AuditText("ALTERAÇÃO DE FUNCIONÁRIO: ",
                                            "00001 - " + Padded("JOSÉ DA SILVA", 40))));
  EXPECT_FALSE(LockedElsewhere(kEmployeeFile, "00001"));
}

// The call that tells the screen of the photo returns at once: what the
// user types on the employee shown next, and the code chosen there, reach
// the program.
TEST_F(Qvmap19, TheStateOfThePhotoDoesNotWaitForTheUser) {
  home_.Put(kEmployeeFile, {Employee("00123", "MARIA"), Employee("00124", "JOSE")});
  home_.Write("C/QV/IMG/F0000123.BMP", "BM");
  RunClean(Read("00124") + "expect SHOW-GERAL\n  check ESTADO 4\n" + Read("00123") +
           "expect SHOW-GERAL\n  check ESTADO 4\n  check FUNCIONARIO.NOME MARIA\n"
           "  set FUNCIONARIO.NOME \"MARIA SOUZA\"\n  action G\n");
  EXPECT_EQ(home_.Records(kEmployeeFile),
            (std::vector<std::string>{Employee("00123", "MARIA SOUZA"), Employee("00124", "JOSE")}));
  EXPECT_THAT(home_.AuditLines(),
              ElementsAre(kUser + AuditText("ALTERAÇÃO DE FUNCIONÁRIO: ",
                                            "00123 - " + Padded("MARIA SOUZA", 40))));
  // The call was made, in state "7" over the employee read before.
  EXPECT_THAT(home_.Read("transcript.txt"),
              ::testing::HasSubstr("QVMAP19 SHOW-GERAL immediate message=\"\" action=\"D\"\n"));
}

// F stores the employee on the form under the code on the form, also after
// the code was changed since the read; a code on file is refused as the
// person register refuses it.
TEST(Qvmap19Include, StoresUnderTheCodeOnTheFormUnlessItIsOnFile) {
  const char* exists = "expect MENSAGEM\n  message \"Registro já existe\"\n";
  const struct {
    const char* why;
    std::string script;
    std::vector<std::string> after;
    bool audited;
  } cases[] = {
      {"a code typed over a read that found none",
       Read("00080") + "expect SHOW-GERAL\n  check ESTADO 3\n  set FUNCIONARIO.CODIGO 00081\n"
                       "  set FUNCIONARIO.NOME NOVO\n  action F\n",
       {Employee("00001", "UM"), Employee("00081", "NOVO")}, true},
      {"a code typed over an employee read",
       Read("00001") + "expect SHOW-GERAL\n  set FUNCIONARIO.CODIGO 00002\n  action F\n",
       {Employee("00001", "UM"), Employee("00002", "UM")}, true},
      {"the employee read, on file",
       Read("00001") + "expect SHOW-GERAL\n  check ESTADO 4\n  action F\n" + exists,
       {Employee("00001", "UM")}, false},
      {"a code on file typed over a read that found none",
       Read("00080") + "expect SHOW-GERAL\n  set FUNCIONARIO.CODIGO 00001\n  action F\n" + exists,
       {Employee("00001", "UM")}, false},
  };
  for (const auto& c : cases) {
    PeopleHome home;
    home.Put(kEmployeeFile, {Employee("00001", "UM")});
    EXPECT_EQ(home.Run("QVMAP19", "expect SHOW-GERAL\n" + c.script +
                                      "expect SHOW-GERAL\n  check ESTADO 1\n  action Z\n"),
              0)
        << c.why;
    EXPECT_THAT(home.Failures(), IsEmpty()) << c.why << "\n" << home.Read("transcript.txt");
    EXPECT_EQ(home.Records(kEmployeeFile), c.after) << c.why;
    EXPECT_EQ(home.AuditLines().size(), c.audited ? 1u : 0u) << c.why;
  }
}

// H of an employee with a photo: the record, then the photo; the photo's
// line before the employee's. Without a photo: one line.
TEST_F(Qvmap19, DeleteRemovesThePhotoAndAuditsItFirst) {
  home_.Put(kEmployeeFile, {Employee("00123", "MARIA"), Employee("00124", "JOSE")});
  home_.Write("C/QV/IMG/F0000123.BMP", "BM");
  RunClean(Read("00123") + "expect SHOW-GERAL immediate\n  check ESTADO 7\nexpect SHOW-GERAL\n  action H\n"
           "expect SHOW-GERAL\n  check ESTADO 1\n" + Read("00124") +
           "expect SHOW-GERAL\n  action H\n");
  EXPECT_THAT(home_.Records(kEmployeeFile), IsEmpty());
  EXPECT_FALSE(home_.Exists("C/QV/IMG/F0000123.BMP"));
  EXPECT_THAT(home_.AuditLines(),
              ElementsAre(kUser + AuditText("EXCLUSÃO DE FOTO: ", "00123 - " + Padded("MARIA", 40)),
                          kUser + AuditText("EXCLUSÃO DE FUNCIONÁRIO: ", "00123 - " + Padded("MARIA", 40)),
                          kUser + AuditText("EXCLUSÃO DE FUNCIONÁRIO: ", "00124 - " + Padded("JOSE", 40))));
}

// The photo goes only once the delete is on file: a delete whose run is
// rolled back (here the caller's, which the register's store joins) keeps
// the employee and the photo.
TEST_F(Qvmap19, ADeleteRolledBackKeepsThePhoto) {
  home_.Put(kEmployeeFile, {Employee("00123", "MARIA")});
  home_.Write("C/QV/IMG/F0000123.BMP", "BM");
  {
    qv::rf::Run run;
    RunClean(Read("00123") +
             "expect SHOW-GERAL immediate\n  check ESTADO 7\nexpect SHOW-GERAL\n  action H\n");
  }
  EXPECT_EQ(home_.Records(kEmployeeFile), std::vector<std::string>{Employee("00123", "MARIA")});
  EXPECT_EQ(home_.Read("C/QV/IMG/F0000123.BMP"), "BM");
}

// Kills the process as the photo of employee 00123 is about to go: its
// delete is then on file and none of its audit lines made yet.
class DieAtThePhoto : public qv::sys::EnvWrapper {
 public:
  DieAtThePhoto() : EnvWrapper(qv::sys::DefaultEnv()), scope_(this) {}
  int RemoveFile(const std::string& path) override {
    if (path.ends_with("F0000123.BMP")) ::raise(SIGKILL);
    return EnvWrapper::RemoveFile(path);
  }

 private:
  qv::sys::ScopedEnv scope_;
};

// A delete killed after its commit, before the photo went: the employee's
// delete line is owed with the delete itself, so the next start writes it,
// once.
TEST_F(Qvmap19, ADeleteKilledAfterItsCommitIsAuditedAtTheNextStart) {
  home_.Put(kEmployeeFile, {Employee("00123", "MARIA")});
  home_.Write("C/QV/IMG/F0000123.BMP", "BM");
  const pid_t pid = ::fork();
  if (pid == 0) {
    DieAtThePhoto env;
    home_.Run("QVMAP19", "expect SHOW-GERAL\n" + Read("00123") +
                             "expect SHOW-GERAL immediate\nexpect SHOW-GERAL\n  action H\n"
                             "expect SHOW-GERAL\n  action Z\n");
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_THAT(home_.Records(kEmployeeFile), IsEmpty());
  EXPECT_THAT(home_.AuditLines(), IsEmpty());

  char root[50];
  std::memset(root, ' ', sizeof root);
  std::memcpy(root, "C:", 2);
  EXPECT_THAT(qv::common::SettleOwedCalls(root), IsEmpty());
  EXPECT_THAT(qv::common::SettleOwedCalls(root), IsEmpty());
  EXPECT_THAT(home_.AuditLines(),
              ElementsAre(kUser + AuditText("EXCLUSÃO DE FUNCIONÁRIO: ", "00123 - " + Padded("MARIA", 40))));
}

// G and H only in state "4" for the employee read; F only for a code that
// the last read found no record for.
TEST_F(Qvmap19, StoresOutsideTheirStateAreRefused) {
  home_.Put(kEmployeeFile, {Employee("00001", "UM"), Employee("00002", "DOIS")});
  const char* refusal =
      "expect MENSAGEM\n  message \"Informe o código e abra o funcionário antes de incluir, alterar ou "
      "excluir\"\n";
  RunClean(Read("00001") + "expect SHOW-GERAL\n  set PESQUISA \"\"\n  action C\n"
           "expect SHOW-GERAL\n  check ESTADO 2\n  action H\n" + std::string(refusal) +
           "expect SHOW-GERAL\n  action G\n" + refusal +
           "expect SHOW-GERAL\n  set FUNCIONARIO.CODIGO 00009\n  action F\n" + refusal);
  EXPECT_EQ(home_.Records(kEmployeeFile).size(), 2u);
  EXPECT_THAT(home_.AuditLines(), IsEmpty());
}

TEST_F(Qvmap19, EmployeeLockedElsewhereIsNotShown) {
  home_.Put(kEmployeeFile, {Employee("00001", "UM")});
  LockHolder holder(kEmployeeFile, "00001");
  ASSERT_TRUE(holder.locked());
  RunClean(Read("00001") + "expect MENSAGEM\n  message \"Registro bloqueado\"\n"
           "expect SHOW-GERAL\n  check ESTADO 1\n  check FUNCIONARIO.NOME \"\"\n  action G\n"
           "expect MENSAGEM\n");
  EXPECT_EQ(home_.Records(kEmployeeFile), std::vector<std::string>{Employee("00001", "UM")});
}

// K: the photo's path (22 characters for the root C:); without a photo the
// screen again in its state, once.
TEST_F(Qvmap19, PhotoPathOfTheCodeOnTheForm) {
  home_.Put(kEmployeeFile, {Employee("00123", "MARIA")});
  home_.Write("C/QV/IMG/F0000123.BMP", "BM");
  RunClean("  set FUNCIONARIO.CODIGO 00123\n  action K\n"
           "expect SHOW-GERAL\n  check ESTADO 5\n"
           "  check CAMINHO_FOTO \"C:\\\\QV\\\\IMG\\\\F0000123.BMP\"\n"
           "  set FUNCIONARIO.CODIGO 00999\n  action K\n"
           "expect SHOW-GERAL\n  check ESTADO 5\n");
}

// The screen shows the picture its photo path names: the default picture
// on the first screen, the employee's photo after K; the transcript names
// each.
TEST_F(Qvmap19, ThePictureShownIsNamedInTheTranscript) {
  home_.Put(kEmployeeFile, {Employee("00123", "MARIA")});
  home_.Write("C/QV/IMG/F0000123.BMP", "BM");
  RunClean("  set FUNCIONARIO.CODIGO 00123\n  action K\n"
           "expect SHOW-GERAL\n  check ESTADO 5\n  action A\n");
  const std::vector<std::string> lines = home_.Transcript();
  ASSERT_EQ(lines.size(), 4u) << home_.Read("transcript.txt");
  const std::string image = " image:CAMINHO_FOTO=\"C:\\\\QV\\\\IMG\\\\F00";
  // The first call has no screen of its own; the first screen follows.
  EXPECT_THAT(lines[1], ::testing::HasSubstr(image + "00000.BMP\""));
  EXPECT_THAT(lines[2], ::testing::HasSubstr(image + "00123.BMP\""));
  // State "1": no picture.
  EXPECT_THAT(lines[3], ::testing::Not(::testing::HasSubstr("image:")));
}

TEST(Qvmap19Photo, PathIsCutAt30ForALongDataRoot) {
  PeopleHome home;
  home.Write("C/QV/PRG/QVMAN.INI", "C:\\EMPRESA1\r\n");  // 11 characters
  home.Write("C/EMPRESA1/QV/IMG/F0000123.BMP", "BM");
  std::filesystem::create_directories(home.Host("C/EMPRESA1/QV/DTA"));
  EXPECT_EQ(home.Run("QVMAP19", "expect SHOW-GERAL\n  set FUNCIONARIO.CODIGO 00123\n  action K\n"
                                "expect SHOW-GERAL\n  check ESTADO 5\n"
                                "  check CAMINHO_FOTO \"C:\\\\EMPRESA1\\\\QV\\\\IMG\\\\F0000123.BM\"\n"
                                "  action Z\n"),
            0);
  EXPECT_THAT(home.Failures(), IsEmpty()) << home.Read("transcript.txt");
}

std::string EmployeeLine(const std::string& e) {
  std::string l(132, ' ');
  l.replace(1, 5, e.substr(0, 5));
  l.replace(7, 40, e.substr(5, 40));
  l.replace(48, 15, e.substr(165, 15));
  l.replace(64, 15, e.substr(180, 15));
  l.replace(80, 30, e.substr(513, 30));
  l.replace(111, 9, e.substr(555, 9));
  l.replace(121, 11, e.substr(483, 11));
  while (l.back() == ' ') l.pop_back();
  return l + "\r\n";
}

// 61 employees: the heading, 61 lines, a blank line and a page advance; a
// 62nd opens the second page, which has no heading.
TEST(Qvmap19Listing, SixtyOneLinesToAPageUnderOneHeading) {
  const std::string heading =
      "CODIGO NOME" + std::string(37, ' ') + "TELEFONE" + std::string(8, ' ') + "CELULAR" +
      std::string(9, ' ') + "UNIDADE" + std::string(24, ' ') + "VEICULO   FUNCAO\r\n";
  for (int n : {61, 62}) {
    PeopleHome home;
    std::vector<std::string> employees{Employee("00000", "NINGUEM")};
    for (int i = 1; i <= n; ++i) {
      employees.push_back(Employee(Code(i), "FUNC " + Code(i), "3222-1000", "99999-0000",
                                   "GARAGEM CENTRAL", "ABC1D23", "MOTORISTA DE ONIBUS"));
    }
    home.Put(kEmployeeFile, employees);
    EXPECT_EQ(home.Run("QVMAP19", "expect SHOW-GERAL\n  action I\nexpect SHOW-GERAL\n  check ESTADO 1\n"
                                  "  action Z\n"),
              0);
    EXPECT_THAT(home.Failures(), IsEmpty());
    std::string expected = heading;
    for (int i = 1; i <= 61; ++i) expected += EmployeeLine(employees[i]);
    expected += "\r\f";
    if (n == 62) expected += EmployeeLine(employees[62]);
    EXPECT_EQ(home.Read("C/QV/TMP/IMPRESSOS/QVIMP-000001.LSP"), expected) << n;
  }
}

TEST(Qvmap19Listing, NoEmployeeOpensNoSpool) {
  PeopleHome home;
  home.Put(kEmployeeFile, {Employee("00000", "NINGUEM")});
  EXPECT_EQ(home.Run("QVMAP19", "expect SHOW-GERAL\n  action I\nexpect SHOW-GERAL\n  check ESTADO 1\n"
                                "  action Z\n"),
            0);
  EXPECT_FALSE(home.Exists("C/QV/TMP/QVIMP.LSP"));
}

}  // namespace

namespace {

// "L" opens the archive for the code on the form, whatever the last read
// found, with the employee's lock still held; afterwards the state follows
// the last read.
TEST(Qvmap19Documents, ArchiveGetsTheCodeAndTheStateOfTheLastReadComesBack) {
  PeopleHome home;
  home.Put(kEmployeeFile, {Employee("00123", "MARIA")});
  home.Put(kDocumentFile, {std::string("0001230001") + std::string(120, ' ')});
  EXPECT_EQ(home.Run("QVMAP19",
                     "expect SHOW-GERAL\n  set FUNCIONARIO.CODIGO 00123\n  action D\n"
                     "expect SHOW-GERAL\n  check ESTADO 4\n  action L\n"
                     "expect LE-NOME\n  check QTDE 0001\n  action F\n"
                     "expect SHOW-GERAL\n  check ESTADO 4\n  set FUNCIONARIO.CODIGO 00999\n  action D\n"
                     "expect SHOW-GERAL\n  check ESTADO 3\n  set FUNCIONARIO.CODIGO 00123\n  action L\n"
                     "expect LE-NOME\n  check QTDE 0001\n  action F\n"
                     "expect SHOW-GERAL\n  check ESTADO 3\n  action Z\n"),
            0);
  EXPECT_THAT(home.Failures(), IsEmpty()) << home.Read("transcript.txt");
  EXPECT_THAT(home.Procedures("QVMAP17"), ElementsAre("-", "LIMPA", "LE-NOME", "-", "LIMPA", "LE-NOME"));
}

}  // namespace
