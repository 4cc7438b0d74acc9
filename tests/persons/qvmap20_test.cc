// QVMAP20, the person register, run whole through the loader from dialog
// scripts: the next code, the search by name or number, the read step's
// procedures, include, alter and delete with their record bytes and audit
// texts, a person another workstation holds, and the person module.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/records/person_record.h"
#include "platform/forms/definition_check.h"
#include "platform/forms/forms.h"
#include "platform/sys/text.h"
#include "tests/persons/people_home.h"
#include "tests/support/handler_front_end.h"

namespace {

using namespace qv::people::testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace person = qv::records::person;

constexpr char kUser[] = "JOAO      ";

std::string Name40(std::string_view utf8) {
  std::string n = qv::sys::FromUtf8(utf8);
  n.resize(40, ' ');
  return n;
}

class Qvmap20 : public ::testing::Test {
 protected:
  // Runs the script, then leaves at the next "DESABILITAR".
  void RunClean(const std::string& script) {
    EXPECT_EQ(home_.Run("QVMAP20", script + "expect DESABILITAR\n  action Z\n"), 0);
    EXPECT_THAT(home_.Failures(), IsEmpty()) << home_.Read("transcript.txt");
  }
  // The procedures of the first read step: from the first call after the
  // first "DESABILITAR" up to the next "DESABILITAR".
  std::vector<std::string> ReadStep() const {
    std::vector<std::string> all = home_.Procedures("QVMAP20"), out;
    bool in = false;
    for (const std::string& p : all) {
      if (p == "DESABILITAR") {
        if (in) break;
        in = true;
        continue;
      }
      if (in) out.push_back(p);
    }
    return out;
  }
  PeopleHome home_;
};

std::string Read(const std::string& code) {
  return "expect DESABILITAR\n  set PESSOA.CODIGO " + code + "\n  action D\n";
}

TEST(Qvmap20Definition, MatchesTheDataBlock) {
  qv::forms::ProgramLayout layout{"QVMAP20", 92, 1091};
  layout.fields = {{"ESTADO", 1, 1},     {"TELA", 2, 176},       {"PESQUISA", 178, 30},
                   {"QTDE_LISTA", 208, 3}, {"LISTA[1]", 211, 56}, {"LISTA[10]", 715, 56},
                   {"PESSOA", 771, 320}, {"PESSOA.CPF_CNPJ", 936, 18}, {"PESSOA.TIPO", 985, 1}};
  EXPECT_THAT(qv::forms::CheckDefinitionFile(
                  (qv::testing::BuildProgramFolder() / "QVMAP20.qvf").string(), layout),
              IsEmpty());
}

// "B" proposes the code after the highest one below 999999; gaps are not
// reused, and only the code on the form changes.
TEST_F(Qvmap20, NextCodeFollowsTheHighestCodeBelow999999) {
  struct Case {
    std::vector<std::string> codes;
    const char* proposed;
  } cases[] = {
      {{}, "000001"},
      {{"000001", "000002", "000003", "000004", "000005", "000006", "000007", "999999"},
       "000008"},
      {{"000001", "000041"}, "000042"},
  };
  for (const Case& c : cases) {
    PeopleHome home;
    std::vector<std::string> persons;
    for (const std::string& code : c.codes) persons.push_back(Person(code, "X"));
    home.Put(kPersonFile, persons);
    EXPECT_EQ(home.Run("QVMAP20", "expect DESABILITAR\n  action B\n"
                                  "expect DESABILITAR\n  check PESSOA.CODIGO " +
                                      std::string(c.proposed) + "\n  check PESSOA.TIPO 0\n  action Z\n"),
              0);
    EXPECT_THAT(home.Failures(), IsEmpty()) << c.proposed;
  }
}

// Twelve persons: code i is named "PESSOA " and the letter 13 - i (code 12
// sorts first by name) and has the CPF/CNPJ number i × 1000000.
std::vector<std::string> TwelvePersons() {
  std::vector<std::string> out;
  for (int i = 1; i <= 12; ++i) {
    char code[7];
    std::snprintf(code, sizeof code, "%06d", i);
    out.push_back(Person(code, std::string("PESSOA ") + char('A' + 12 - i), '2',
                         std::to_string(i * 1000000)));
  }
  return out;
}

TEST_F(Qvmap20, SearchByNumberOrNameListsTheNextTenFromTheSearchPoint) {
  struct Case {
    const char* text;
    const char* count;
    const char* first;  // the code of row 1
    const char* why;
  } cases[] = {
      {"", "011", "000012", "blank: the first ten names, the counter one above"},
      {"PESSOA K", "002", "000002", "a name: K and L follow"},
      {"00.000.011/0000-00", "002", "000011", "a CNPJ with punctuation: its 14 digits"},
      {"5.000.000", "008", "000005", "seven digits: by number"},
      {"123456", "011", "000012", "six digits: by name"},
      {"PESSOA B 3000000", "010", "000003", "a name and seven digits: by number"},
      {"99.999.999/9999-99", "011", "000012", "beyond the highest number: by name"},
  };
  for (const Case& c : cases) {
    PeopleHome home;
    home.Put(kPersonFile, TwelvePersons());
    const std::string script = std::string("expect DESABILITAR\n  set PESQUISA \"") + c.text +
                               "\"\n  action C\n"
                               "expect LE-NOME\n  check QTDE_LISTA " + c.count +
                               "\n  check LISTA[1].CODIGO " + c.first +
                               "\n  action D\nexpect DESABILITAR\n  action Z\n";
    EXPECT_EQ(home.Run("QVMAP20", script), 0);
    EXPECT_THAT(home.Failures(), IsEmpty()) << c.why << "\n" << home.Read("transcript.txt");
  }
}

// Rows past the counter keep what an earlier search put there; a search
// that finds nothing runs no "LE-NOME".
TEST_F(Qvmap20, LaterSearchKeepsOlderRowsAndAnEmptyOneShowsNoList) {
  home_.Put(kPersonFile, TwelvePersons());
  RunClean(
      "expect DESABILITAR\n  action C\n"
      "expect LE-NOME\n  check LISTA[3].CODIGO 000010\n  action D\n"
      "expect DESABILITAR\n  set PESQUISA \"PESSOA K\"\n  action C\n"
      "expect LE-NOME\n  check QTDE_LISTA 002\n  check LISTA[1].CODIGO 000002\n"
      "  check LISTA[3].CODIGO 000010\n  action D\n"
      "expect DESABILITAR\n  set PESQUISA \"ZZZ\"\n  action C\n");
  EXPECT_THAT(home_.Procedures("QVMAP20"),
              ElementsAre("-", "LIMPAR", "DESABILITAR", "LE-NOME", "DESABILITAR", "LE-NOME",
                          "DESABILITAR", "DESABILITAR"));
}

TEST_F(Qvmap20, ReadStepRunsTheProceduresOfThePersonType) {
  struct Case {
    char type;  // of the person on file; 0: no person of that code
    std::vector<std::string> step;
    char state;
  } cases[] = {
      {'1', {"SET-PESSOA", "HAB-ALT-FIS", "SET-VETOR", "SET-SEXO"}, '4'},
      {'2', {"SET-PESSOA", "HAB-ALT-JUR", "SET-VETOR", "SET-OBS"}, '4'},
      {' ', {"SET-PESSOA", "HAB-ALT-JUR", "SET-VETOR", "SET-OBS"}, '4'},  // written by the import
      {0, {"SET-PESSOA", "HAB-INC-JUR", "SET-VETOR", "SET-OBS"}, '3'},
  };
  for (const Case& c : cases) {
    PeopleHome home;
    if (c.type != 0) home.Put(kPersonFile, {Person("000005", "CLIENTE", c.type)});
    const std::string last = c.step.back();
    EXPECT_EQ(home.Run("QVMAP20", Read("000005") + "expect " + last + "\n  check ESTADO " +
                                      std::string(1, c.state) +
                                      "\n  check QTDE_LISTA 011\n  check LISTA[1].CODIGO 000000"
                                      "\n  action Z\nexpect DESABILITAR\n  action Z\n"),
              0);
    EXPECT_THAT(home.Failures(), IsEmpty()) << home.Read("transcript.txt");
    std::vector<std::string> all = home.Procedures("QVMAP20");
    EXPECT_EQ(std::vector<std::string>(all.begin() + 3, all.begin() + 7), c.step);
  }
}

// A code not on file reads as a new person: type "2", "1" at 215, "0" at
// 224, zeros in the digit fields, blanks elsewhere; F stores it with the
// digits of its CPF/CNPJ text and hands over the include line.
TEST_F(Qvmap20, IncludeStoresTheNewPersonWithItsDocumentDigits) {
  RunClean(Read("000003") +
           "expect SET-OBS\n  check ESTADO 3\n  check PESSOA.SEXO 0\n  check PESSOA.SITUACAO 1\n"
           "  set PESSOA.NOME \"TRANSPORTES RIO\"\n  set PESSOA.CPF_CNPJ \"123.456.789-09\"\n"
           "  action F\n");
  const std::string expected = Person("000003", "TRANSPORTES RIO", '2', "123.456.789-09");
  EXPECT_EQ(expected.substr(person::kDocumentNumber.offset, 14), "00012345678909");
  EXPECT_EQ(home_.Records(kPersonFile), std::vector<std::string>{expected});
  EXPECT_THAT(home_.AuditLines(),
              ElementsAre(kUser + AuditText("INCLUSÃO CADASTRO: REGISTRO: ",
                                            "000003 " + Name40("TRANSPORTES RIO"))));
}

TEST_F(Qvmap20, AlterRewritesThePersonAndDeleteAuditsItAsRead) {
  home_.Put(kPersonFile, {Person("000001", "ANTIGO", '1'), Person("000002", "OUTRO", '2')});
  RunClean(Read("000001") +
           "expect SET-SEXO\n  set PESSOA.NOME \"NOVO NOME\"\n  set PESSOA.CPF_CNPJ \"SEM\"\n"
           "  action G\n" + Read("000002") +
           "expect SET-OBS\n  set PESSOA.NOME \"EDITADO\"\n  action H\n");
  EXPECT_EQ(home_.Records(kPersonFile),
            std::vector<std::string>{Person("000001", "NOVO NOME", '1', "SEM")});
  EXPECT_THAT(home_.AuditLines(),
              ElementsAre(kUser + AuditText("ALTERAÇÃO CADASTRO: REGISTRO: ",
                                            "000001 " + Name40("NOVO NOME")),
                          kUser + AuditText("EXCLUSÃO CADASTRO: REGISTRO: ",
                                            "000002 " + Name40("OUTRO"))));
  // Both let the lock go.
  EXPECT_FALSE(LockedElsewhere(kPersonFile, "000001"));
}

// F for a person the read found: the file stays byte for byte, one message,
// no audit line.
TEST_F(Qvmap20, IncludeOverAPersonOnFileChangesNothing) {
  home_.Put(kPersonFile, {Person("000001", "ANTIGO", '2')});
  const std::string before = home_.Read("C/QV/DTA/QVMAN12.DTA");
  RunClean(Read("000001") +
           "expect SET-OBS\n  set PESSOA.NOME \"OUTRO\"\n  action F\n"
           "expect MENSAGEM\n  message \"Registro já existe\"\n");
  EXPECT_EQ(home_.Read("C/QV/DTA/QVMAN12.DTA"), before);
  EXPECT_THAT(home_.AuditLines(), IsEmpty());
}

// A person another workstation holds: nothing of it reaches the form (no
// state "4"), "Registro bloqueado", and no store follows.
TEST_F(Qvmap20, PersonLockedElsewhereIsNotShown) {
  home_.Put(kPersonFile, {Person("000001", "ANTIGO", '2')});
  LockHolder holder(kPersonFile, "000001");
  ASSERT_TRUE(holder.locked());
  RunClean(Read("000001") +
           "expect MENSAGEM\n  message \"Registro bloqueado\"\n"
           "expect DESABILITAR\n  check ESTADO \" \"\n  check PESSOA.NOME \"\"\n  action D\n"
           "expect MENSAGEM\n  message \"Registro bloqueado\"\n");
  EXPECT_EQ(home_.Records(kPersonFile), std::vector<std::string>{Person("000001", "ANTIGO", '2')});
  EXPECT_THAT(home_.AuditLines(), IsEmpty());
}

// "L" lets the lock go for QVMAP16, which gets the code, then reads the
// person again with its lock.
TEST_F(Qvmap20, PersonModuleGetsTheCodeAndThePersonIsReadAgain) {
  home_.Put(kPersonFile, {Person("000001", "UM", '2')});
  auto fe = qv::forms::UseHandlers();
  std::vector<bool> locked_at_second_show;
  int menus = 0, shows = 0;
  // One handler for every call, by procedure: the menu reads 000001 and
  // then leaves; the person's screen asks for "L", then releases with "J".
  auto serve = [&](qv::forms::FormCall& call) {
    if (call.procedure_name() == "DESABILITAR") {
      std::memcpy(call.data() + 771, "000001", 6);
      call.set_action(menus++ == 0 ? 'D' : 'Z');
    } else if (call.procedure_name() == "SET-OBS") {
      if (shows++ == 1) {
        EXPECT_EQ(call.data()[1], '4');
        locked_at_second_show.push_back(LockedElsewhere(kPersonFile, "000001"));
      }
      call.set_action(shows == 1 ? 'L' : 'J');
    }
    return 0;
  };
  for (int i = 0; i < 20; ++i) fe->Add(serve);
  EXPECT_EQ(home_.Call("QVMAP20"), 0);
  EXPECT_EQ(menus, 2);
  EXPECT_EQ(shows, 2);
  EXPECT_THAT(locked_at_second_show, ElementsAre(true));
  EXPECT_EQ(home_.Read("C/QV/TMP/QVMAP16.TXT"), "000001\n");
  EXPECT_EQ(home_.Records(kPersonFile), std::vector<std::string>{Person("000001", "UM", '2')});
}

// Without QVMAN.INI the register returns at once: no form, no file.
TEST_F(Qvmap20, NoDataRootFileReturnsAtOnce) {
  std::filesystem::remove(home_.Host("C/QV/PRG/QVMAN.INI"));
  EXPECT_EQ(home_.Run("QVMAP20", ""), 0);
  EXPECT_THAT(home_.Procedures("QVMAP20"), IsEmpty());
  EXPECT_FALSE(home_.Exists("C/QV/DTA/QVMAN12.DTA"));
}

// "Z" at the first "DESABILITAR": the person file is created and closed,
// the two files the listings read are created empty.
TEST_F(Qvmap20, LeavingAtOnceCreatesTheFilesAndReadsNothing) {
  EXPECT_EQ(home_.Run("QVMAP20", "expect DESABILITAR\n  action Z\n"), 0);
  EXPECT_THAT(home_.Records(kPersonFile), IsEmpty());
  EXPECT_TRUE(home_.Exists("C/QV/DTA/QVMAN09.DTA"));
  EXPECT_TRUE(home_.Exists("C/QV/DTA/QVMAN10.DTA"));
}

}  // namespace

// The listings, byte for byte on the spool as the print program received it.
namespace {

using qv::people::testing::PeopleHome;

constexpr char kCopy[] = "C/QV/TMP/IMPRESSOS/QVIMP-000001.LSP";

std::string Trim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string PersonTitleLine() {
  return std::string(" CODIGO DESCRICAO") + std::string(32, ' ') + "TELEFONE" +
         std::string(8, ' ') + "ENDERECO";
}

std::string PersonLine(const std::string& rec) {
  std::string l(132, ' ');
  l.replace(1, 6, rec.substr(0, 6));
  l.replace(8, 40, rec.substr(20, 40));
  l.replace(49, 15, rec.substr(150, 15));
  l.replace(65, 30, rec.substr(60, 30));
  l.replace(96, 5, rec.substr(201, 5));
  l.replace(102, 30, rec.substr(110, 30));
  return Trim(l);
}

std::vector<std::string> NumberedPersons(int n) {
  std::vector<std::string> out;
  for (int i = 1; i <= n; ++i) {
    char code[7];
    std::snprintf(code, sizeof code, "%06d", i);
    std::string p = Person(code, "PESSOA " + std::to_string(i));
    p.replace(150, 9, "2133-4455");
    p.replace(60, 12, "RUA DAS FLOR");
    p.replace(201, 3, "120");
    p.replace(110, 9, "CAMPINAS ");
    out.push_back(p);
  }
  return out;
}

TEST(Qvmap20Listing, SixtyOnePersonsFillAPageAndOpenASecondWithTheTitleAlone) {
  for (int n : {60, 61}) {
    PeopleHome home;
    std::vector<std::string> persons = NumberedPersons(n);
    persons.push_back(Person("000000", "NINGUEM"));  // never listed
    home.Put(kPersonFile, persons);
    EXPECT_EQ(home.Run("QVMAP20", "expect DESABILITAR\n  action I\nexpect DESABILITAR\n  action Z\n"),
              0);
    EXPECT_THAT(home.Failures(), IsEmpty());
    std::string expected = PersonTitleLine() + "\r\n";
    for (int i = 1; i <= n; ++i) expected += PersonLine(persons[i - 1]) + "\r\n";
    if (n == 61) expected += "\r\f" + PersonTitleLine() + "\r\n";
    EXPECT_EQ(home.Read(kCopy), expected) << n;
  }
}

TEST(Qvmap20Listing, AccountsOfThePersonWithTheirOperationsInWrittenOrder) {
  PeopleHome home;
  home.Put(kPersonFile, {Person("000007", "DONO")});
  auto account = [](const char* code, const char* description, const char* owner) {
    std::string a(62, ' ');
    a.replace(0, 6, code);
    a.replace(6, std::strlen(description), description);
    a.replace(36, 6, owner);
    return a;
  };
  auto operation = [](const char* plate, const char* code, const char* start, const char* end) {
    std::string o(68, '0');
    o.replace(0, 9, plate);
    o.replace(9, 6, code);
    o.replace(15, 8, start);
    o.replace(23, 8, end);
    return o;
  };
  // Written in this order: 000020 before 000010; the operations of 000020
  // with a later start written first.
  home.Put(kAccountFile, {account("000020", "LINHA CENTRO", "000007"),
                          account("000010", "FRETAMENTO", "000007"),
                          account("000030", "OUTRO DONO", "000008")});
  home.Put(kOperationFile, {operation("ABC1234  ", "000020", "20240301", "00000000"),
                            operation("ABC1234  ", "000020", "20240101", "20240229"),
                            operation("XYZ9876  ", "000030", "20240101", "00000000")});
  EXPECT_EQ(home.Run("QVMAP20",
                     "expect DESABILITAR\n  set PESSOA.CODIGO 000007\n  action D\n"
                     "expect SET-OBS\n  action O\n"
                     "expect SET-OBS\n  check ESTADO 4\n  action J\n"
                     "expect DESABILITAR\n  action Z\n"),
            0);
  EXPECT_THAT(home.Failures(), IsEmpty()) << home.Read("transcript.txt");
  const std::string title =
      "CODIGO  DESCRICAO" + std::string(22, ' ') + "VEICULO       INICIO      FINAL";
  auto line = [](const char* code, const char* description, const char* plate,
                 const char* start, const char* end) {
    std::string l(132, ' ');
    l.replace(0, 6, code);
    l.replace(8, std::strlen(description), description);
    l.replace(39, std::strlen(plate), plate);
    l.replace(49, std::strlen(start), start);
    l.replace(60, std::strlen(end), end);
    return Trim(l) + "\r\n";
  };
  EXPECT_EQ(home.Read(kCopy),
            title + "\r\n" + line("000020", "LINHA CENTRO", "ABC1234", "01/03/2024", "00/00/0000") +
                line("000020", "LINHA CENTRO", "ABC1234", "01/01/2024", "29/02/2024") +
                line("000010", "FRETAMENTO", "", "", ""));
}

// Nothing to list: no spool, no call of the print program.
TEST(Qvmap20Listing, NothingFoundOpensNoSpool) {
  PeopleHome home;
  EXPECT_EQ(home.Run("QVMAP20",
                     "expect DESABILITAR\n  action I\n"
                     "expect DESABILITAR\n  set PESSOA.CODIGO 000001\n  action D\n"
                     "expect SET-OBS\n  action O\nexpect SET-OBS\n  action J\n"
                     "expect DESABILITAR\n  action Z\n"),
            0);
  EXPECT_THAT(home.Failures(), IsEmpty());
  EXPECT_FALSE(home.Exists("C/QV/TMP/QVIMP.LSP"));
  EXPECT_FALSE(home.Exists(kCopy));
}

}  // namespace
