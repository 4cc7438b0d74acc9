// QVMAN04 run through the loader: the files made at start, the service
// search as a table of cases, the code lists (a missing table, 250 lines, a
// code on two lines, all "000"), the routine step's paths (blank, unknown
// service, "00", new, stored, type change, type "5"), insert, change and
// delete with their audit texts, a line held elsewhere or deleted meanwhile.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/owed/owed_calls.h"

#include "common/records/routine_record.h"
#include "common/records/service_record.h"
#include "platform/forms/definition_check.h"
#include "platform/loader/loader.h"
#include "platform/sys/env.h"
#include "platform/sys/fields.h"
#include "platform/sys/files.h"
#include "tests/stock/stock_home.h"
#include "tests/support/handler_front_end.h"
#include "tests/support/random_kills.h"

namespace {

namespace rec = qv::records;
using qv::testing::Digits;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace stock::testing;

constexpr char kServiceFile[] = "C:\\QV\\DTA\\QVMAN03.DTA";
constexpr char kRoutineFile[] = "C:\\QV\\DTA\\QVMAN04.DTA";
constexpr char kLeave[] = "expect SHOW-GERAL\n  action Z\n";

std::string Service(std::string_view code, std::string_view description) {
  return Pad(code, 20) + Pad(description, 50) + std::string(47, '0');
}

std::string Line(std::string_view service, std::string_view sequence, std::string_view description,
                 char type, std::string_view codes18) {
  std::string r(rec::kRoutineRecordLength, '0');
  rec::InitNewRoutineLine(r.data(), Pad(service, 20).data(), std::string(sequence).data());
  r.replace(22, 40, Pad(description, 40));
  r[62] = type;
  r.replace(63, 12, "010000000180");
  r.replace(75, 18, codes18);
  r.replace(93, 20, Pad("OBS", 20));
  return r;
}

class Qvman04 : public ::testing::Test {
 protected:
  void SetUp() override {
    home_.Put(rec::ServiceFileDescriptor(), kServiceFile,
              {Service("S1", "TROCA DE OLEO"), Service("S2", "REVISAO GERAL")});
    home_.Put(rec::RoutineFileDescriptor(), kRoutineFile,
              {Line("S1", "01", "TROCA A CADA 10000 KM", '1', "005007000000000000"),
               Line("S1", "02", "FILTRO DE AR", '2', "012000000000000000"),
               Line("S1", "05", "CORREIA", '2', "003000000000000000"),
               Line("S10", "01", "OUTRO SERVICO", '1', "000000000000000000")});
    home_.Write("C/QV/DTA/TAB01.INI", "005 MOTOR DIESEL\r\n007 MOTOR FLEX\r\n");
    home_.Write("C/QV/DTA/TAB02.INI", "001 MARCA A\r\n003 MARCA C\r\n012 MARCA L\r\n");
    home_.Write("C/QV/DTA/TAB03.INI", "100 MODELO X\r\n");
  }
  void RunClean(const std::string& script, const std::string& user = "JOAO") {
    EXPECT_EQ(home_.Run("QVMAN04", script, user), 0);
    EXPECT_THAT(home_.Failures(), IsEmpty()) << home_.Read("transcript.txt");
  }
  std::vector<std::string> Lines() const {
    return home_.Records(rec::RoutineFileDescriptor(), kRoutineFile);
  }
  StockHome home_;
};

// The routine step up to "CONTINUA" for `service` and `sequence`.
std::string Step(const std::string& service, const std::string& sequence,
                 const std::string& at_line = "", const std::string& type = "") {
  return "expect SHOW-GERAL\n  set ROTINA.SERVICO " + service + "\n  set ROTINA.SEQUENCIA " +
         sequence + "\n  action 3\n"
         "expect SHOW-GERAL\n  action 0\n"  // the rows
         "expect SHOW-GERAL\n" + at_line + "  action 0\n"
         "expect HAB-MODELO\n" + (type.empty() ? "" : "  set ROTINA.TIPO " + type + "\n") +
         "  action 0\n";
}

TEST(Qvman04Definition, MatchesTheDataBlock) {
  qv::forms::ProgramLayout layout;
  layout.program = "QVMAN04";
  layout.version = 117;
  layout.size = 48219;
  layout.message_offset = 2;
  layout.message_width = 100;
  layout.fields = {{"ACAO", 0, 1},          {"ESTADO", 1, 1},
                   {"DESCRICAO_SERVICO", 192, 50}, {"ROTINA", 242, 113},
                   {"ROTINA.TIPO", 304, 1}, {"ROTINA.CODIGO1", 317, 3},
                   {"ROTINA.TEXTO", 335, 20}, {"PESQUISA", 355, 40},
                   {"QTDE_LISTA", 395, 3},  {"LISTA[1]", 398, 82},
                   {"TABELA1[1]", 8598, 33}, {"TABELA6[200]", 48165, 33},
                   {"POSICAO1", 48198, 3},  {"QTDE_TABELA", 48216, 3}};
  const std::string definition = (qv::testing::BuildProgramFolder() / "QVMAN04.qvf").string();
  EXPECT_THAT(qv::forms::CheckDefinitionFile(definition, layout), IsEmpty());
}

// Records the data files whose existence is looked at, each once, in the
// order first asked.
class ExistenceRecorder : public qv::sys::EnvWrapper {
 public:
  ExistenceRecorder() : EnvWrapper(qv::sys::DefaultEnv()) {}
  qv::sys::FileInfo Stat(const std::string& path, bool follow_links) override {
    const std::string name = path.substr(path.find_last_of('/') + 1);
    if (name.size() > 4 && name.substr(name.size() - 4) == ".DTA" &&
        std::find(asked.begin(), asked.end(), name) == asked.end()) {
      asked.push_back(name);
    }
    return EnvWrapper::Stat(path, follow_links);
  }
  std::vector<std::string> asked;
};

// Both data files are made empty at start, the routine file first.
TEST(Qvman04Start, MakesBothFilesRoutinesFirst) {
  StockHome home;
  ExistenceRecorder recorder;
  {
    qv::sys::ScopedEnv use(&recorder);
    EXPECT_EQ(home.Run("QVMAN04", "expect SHOW-GERAL\n  check ESTADO 1\n  action Z\n"), 0);
  }
  EXPECT_THAT(recorder.asked, ElementsAre("QVMAN04.DTA", "QVMAN03.DTA"));
  EXPECT_TRUE(home.Exists("C/QV/DTA/QVMAN04.DTA"));
  EXPECT_TRUE(home.Exists("C/QV/DTA/QVMAN03.DTA"));
  EXPECT_THAT(home.Records(rec::RoutineFileDescriptor(), kRoutineFile), IsEmpty());
}

// The service search: code matches first in code order, then description
// matches; a text blank in its first 20 characters finds nothing; 150 code
// matches give 100 rows and no description row.
TEST_F(Qvman04, ServiceSearch) {
  std::vector<std::string> services = {Service("AB10", "ONIBUS"), Service("AB2", "VAN"),
                                       Service("AC1", "AB NAO E CODIGO"),
                                       Service("X1", "ABASTECIMENTO DE FROTA")};
  home_.Put(rec::ServiceFileDescriptor(), kServiceFile, services);
  RunClean(
      "expect SHOW-GERAL\n  set PESQUISA AB\n  action 1\n"
      "expect SHOW-GERAL\n  check ESTADO 2\n  check QTDE_LISTA 004\n"
      "  check LISTA[1] raw \"AB10                00CÓDIGO ÍTEM: AB10                 ONIBUS\"\n"
      "  check LISTA[2].CODIGO AB2\n  check LISTA[3].CODIGO AC1\n"
      "  check LISTA[4] raw \"X1                  00DESCRIÇÃO: X1                   ABASTECIMENTO DE FROTA\"\n"
      "  set PESQUISA \"                    AB\"\n  action 1\n"
      "expect SHOW-GERAL\n  check ESTADO 1\n  check QTDE_LISTA 000\n" + std::string(kLeave));
  for (int n = 1; n <= 150; ++n) services.push_back(Service("AB" + Digits(n, 3), "ABC"));
  home_.Put(rec::ServiceFileDescriptor(), kServiceFile, services);
  RunClean(
      "expect SHOW-GERAL\n  set PESQUISA AB\n  action 1\n"
      "expect SHOW-GERAL\n  check QTDE_LISTA 100\n  check LISTA[99].CODIGO AB099\n  check LISTA[100].CODIGO AB10\n" +
      std::string(kLeave));
}

// The step's paths: a blank service goes to the general screen; an unknown
// one says so and blanks the code; "00" shows the rows again; a sequence not
// on file is a new line (mode "3"); a stored one is shown (mode "4").
TEST_F(Qvman04, RoutineStepPaths) {
  RunClean(
      "expect SHOW-GERAL\n  action 3\n"
      "expect SHOW-GERAL\n  check ESTADO 1\n  set ROTINA.SERVICO NADA\n  action 3\n"
      "expect MENSAGEM\n  message \"Serviço não cadastrado\"\n"
      "expect SHOW-GERAL\n  check ESTADO 1\n  check ROTINA.SERVICO \"\"\n"
      "  set ROTINA.SERVICO S1\n  action 3\n"
      "expect SHOW-GERAL\n  check ESTADO 5\n  check QTDE_LISTA 003\n"
      "  check DESCRICAO_SERVICO \"TROCA DE OLEO\"\n"
      "  check LISTA[1].TEXTO \"S1                   01 TROCA A CADA 10000 KM\"\n"
      "  check LISTA[3].SEQUENCIA 05\n  action 0\n"
      "expect SHOW-GERAL\n  check ESTADO 5\n  set ROTINA.SEQUENCIA 07\n  action 0\n"
      "expect SHOW-GERAL\n  check ESTADO 3\n  check ROTINA.DESCRICAO \"\"\n"
      "  check ROTINA.TIPO 0\n  check ROTINA.CODIGO1 000\n  action D\n"
      "expect SHOW-GERAL\n  check ESTADO 1\n  set ROTINA.SERVICO S2\n  action 3\n"
      "expect SHOW-GERAL\n  check ESTADO 6\n  action D\n"
      "expect SHOW-GERAL\n  set ROTINA.SERVICO S1\n  set ROTINA.SEQUENCIA 02\n  action 3\n"
      "expect SHOW-GERAL\n  action 0\n"
      "expect SHOW-GERAL\n  check ESTADO 4\n  check ROTINA.DESCRICAO \"FILTRO DE AR\"\n"
      "  action 0\n"
      "expect HAB-MODELO\n  action 0\n"
      // Type kept: TAB02 in the lists, the codes as stored, 012 at entry 3.
      "expect CONTINUA\n  check QTDE_TABELA 003\n  check ROTINA.CODIGO1 012\n"
      "  check POSICAO1 003\n  check POSICAO2 001\n  action D\n" +
      std::string(kLeave));
}

// A type change sets the six codes to "001" before the lists are loaded; a
// type above "3" reads no table and sets them after "CONTINUA"; a missing
// table says so and leaves the lists cleared.
TEST_F(Qvman04, TableTypeAndCodeLists) {
  home_.Write("C/QV/DTA/TAB02.INI", "");
  std::filesystem::remove(home_.Host("C/QV/DTA/TAB02.INI"));
  RunClean(Step("S1", "01", "", "3") +
           "expect CONTINUA\n  check ROTINA.CODIGO1 001\n  check ROTINA.CODIGO6 001\n"
           "  check QTDE_TABELA 001\n  check TABELA1[1].TEXTO \"MODELO X\"\n  action D\n" +
           Step("S1", "02") +
           "expect MENSAGEM\n  message \"Tabela TAB02 não localizada\"\n"
           "expect CONTINUA\n  check QTDE_TABELA 001\n  check TABELA1[1] raw \"000\"\n"
           "  check POSICAO1 001\n  action D\n" +
           Step("S1", "05", "", "5") +
           "expect CONTINUA\n  check QTDE_TABELA 001\n  action B\n" + std::string(kLeave));
  // The change after type "5": the codes stored as "001".
  EXPECT_EQ(Lines()[2].substr(62, 1), "5");
  EXPECT_EQ(Lines()[2].substr(75, 18), "001001001001001001");
}

// 250 numeric lines: 200 entries; a code on the 4th and the 9th lines is at
// "009"; one after the 200th keeps "001"; a non-numeric line is not counted.
TEST_F(Qvman04, LongTableAndRepeatedCodes) {
  std::string table = "xxx comment\r\n";
  for (int n = 1; n <= 250; ++n) {
    const std::string code = n == 4 || n == 9 ? "012" : n == 230 ? "003" : Digits(100 + n, 3);
    table += code + " ENTRADA " + Digits(n, 3) + "\r\n";
  }
  home_.Write("C/QV/DTA/TAB02.INI", table);
  home_.Put(rec::RoutineFileDescriptor(), kRoutineFile,
            {Line("S1", "02", "FILTRO DE AR", '2', "012003000000000000"),
             Line("S1", "03", "NADA", '2', "000000000000000000")});
  RunClean(Step("S1", "02") +
           "expect CONTINUA\n  check QTDE_TABELA 200\n  check POSICAO1 009\n"
           "  check POSICAO2 001\n  check TABELA6[200].TEXTO \"ENTRADA 200\"\n  action D\n" +
           Step("S1", "03") + "expect CONTINUA\n  check POSICAO1 001\n  action D\n" +
           std::string(kLeave));
}

std::string Audit(std::string_view prefix_cp1252, std::string_view service,
                  std::string_view sequence, std::string_view description) {
  std::string t = std::string(prefix_cp1252) + Pad(service, 20) + " SEQU\xCANCIA: " +
                  std::string(sequence) + " DESCRI\xC7\xC3O: " + Pad(description, 40);
  t.resize(102);
  return "20240315 103000 JOAO       " + t;
}

// Insert, change and delete, each audited after its store; a 40-character
// description keeps 31 characters (insertion, deletion) or 30 (change).
TEST_F(Qvman04, InsertChangeDeleteWithAuditTexts) {
  const std::string forty = "TROCA DE OLEO DO MOTOR E DOS FILTROS ABC";
  RunClean(Step("S1", "03", "  set ROTINA.DESCRICAO \"TROCA DE OLEO\"\n", "1") +
           "expect CONTINUA\n  check ROTINA.CODIGO1 001\n  set ROTINA.CODIGO1 007\n  action A\n"
           "expect SHOW-GERAL\n  check ESTADO 1\n  action 0\n" +  // no step: a new pass
           Step("S1", "03", "  set ROTINA.DESCRICAO \"" + forty + "\"\n") +
           "expect CONTINUA\n  action B\n" + Step("S1", "02") + "expect CONTINUA\n  action C\n" +
           std::string(kLeave));
  std::string three = Line("S1", "03", forty, '1', "007001001001001001");
  three.replace(63, 12, std::string(12, '0'));
  three.replace(93, 20, Pad("", 20));
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], three);
  EXPECT_EQ(lines[0].substr(0, 22), Pad("S1", 20) + "01");
  EXPECT_EQ(lines[2].substr(0, 22), Pad("S1", 20) + "05");
  EXPECT_THAT(home_.AuditLines(),
              ElementsAre(Audit("INCLUS\xC3O ROTINA: C\xD3" "DIGO: ", "S1", "03", "TROCA DE OLEO"),
                          Audit("ALTERA\xC7\xC3O ROTINA: C\xD3" "DIGO: ", "S1", "03", forty),
                          Audit("EXCLUS\xC3O ROTINA: C\xD3" "DIGO: ", "S1", "02", "FILTRO DE AR")));
  EXPECT_EQ(home_.AuditLines()[0].size(), 27u + 102u);
  EXPECT_THAT(home_.AuditLines()[0], ::testing::EndsWith("TROCA DE OLEO" + std::string(18, ' ')));
  EXPECT_THAT(home_.AuditLines()[1], ::testing::EndsWith(forty.substr(0, 30)));
}

// A line another workstation holds is neither rewritten, deleted nor
// audited: "Registro bloqueado".
TEST_F(Qvman04, LineHeldElsewhere) {
  const std::vector<std::string> before = Lines();
  Holder holder(rec::RoutineFileDescriptor(), home_.Host("C/QV/DTA/QVMAN04.DTA").string(),
                Pad("S1", 20) + "02");
  ASSERT_TRUE(holder.locked());
  RunClean(Step("S1", "02") + "expect CONTINUA\n  action B\n"
           "expect MENSAGEM\n  message \"Registro bloqueado\"\n"
           "expect SHOW-GERAL\n  action 0\n" +
           Step("S1", "02") + "expect CONTINUA\n  action C\n"
           "expect MENSAGEM\n  message \"Registro bloqueado\"\n" + std::string(kLeave));
  EXPECT_EQ(Lines(), before);
  EXPECT_FALSE(home_.Exists("C/QV/LOG/QVMANAU.LOG"));
}

// Between the routine step and "Alterar" another workstation deletes the
// line: "Registro inexistente", nothing rewritten or audited.
TEST_F(Qvman04, LineRemovedMeanwhile) {
  auto fe = qv::forms::UseHandlers();
  std::string message;
  auto set = [](qv::forms::FormCall& call, const char* path, const char* value) {
    std::string why;
    call.Write(path, value, false, &why);
  };
  fe->Add([](qv::forms::FormCall&) { return 0; });  // the first call
  fe->Add([&](qv::forms::FormCall& call) {         // the general screen
    set(call, "ROTINA.SERVICO", "S1");
    set(call, "ROTINA.SEQUENCIA", "02");
    call.set_action('3');
    return 0;
  });
  for (int i = 0; i < 3; ++i) {  // the rows, the line, the table type
    fe->Add([](qv::forms::FormCall& call) {
      call.set_action('0');
      return 0;
    });
  }
  fe->Add([&](qv::forms::FormCall& call) {  // "CONTINUA": the line goes meanwhile
    qv::rf::RecordFile other(rec::RoutineFileDescriptor());
    other.set_path(kRoutineFile);
    EXPECT_TRUE(other.Open(qv::rf::OpenMode::kUpdate).ok());
    other.SetRecord(Lines()[1]);
    EXPECT_TRUE(other.Delete().ok());
    other.Close();
    call.set_action('B');
    return 0;
  });
  fe->Add([&](qv::forms::FormCall& call) {
    message = call.message();
    return 0;
  });
  fe->Add([](qv::forms::FormCall& call) {
    call.set_action('Z');
    return 0;
  });
  std::string u = Pad("JOAO", 10);
  qv::loader::CallProgram("C:\\QV\\PRG\\QVMAN04", {{u.data(), 10}});
  EXPECT_EQ(message, "Registro inexistente");
  EXPECT_EQ(fe->pending(), 0u);
  EXPECT_EQ(Lines().size(), 3u);
  EXPECT_FALSE(home_.Exists("C/QV/LOG/QVMANAU.LOG"));
}

// The register killed at random points while it inserts lines, each kill
// followed by a start that makes the calls the killed process owed: after
// every start each stored line has its audit line, once, and no audit line
// names a line that was not stored. The first round runs to its end and
// times a round; each later round is killed at a random moment within half
// that time. QVTEST_KILLS=N makes N kills instead of 16.
TEST_F(Qvman04, KilledWhileStoringNoStoredLineLacksItsAuditLine) {
  constexpr int kLinesPerRound = 4;
  const int kills = qv::testing::RandomKills::Count(16);
  qv::testing::RandomKills random(20240315);
  char root[50];
  std::memset(root, ' ', sizeof root);
  std::memcpy(root, "C:", 2);
  const std::string prefix = "INCLUS\xC3O ROTINA: C\xD3" "DIGO: ";
  // Services R1 to R40 take the lines, 90 sequences each.
  std::vector<std::string> services;
  for (int r = 1; r <= 40; ++r) services.push_back(Service("R" + std::to_string(r), "REVISAO"));
  home_.Put(rec::ServiceFileDescriptor(), kServiceFile, services);
  std::chrono::microseconds round_time{0};
  for (int round = 0; round <= kills; ++round) {
    std::string script;
    for (int n = 0; n < kLinesPerRound; ++n) {
      // Sequences 10 to 99, then the same again on the next service.
      const int k = round * kLinesPerRound + n;
      char sequence[3];
      std::snprintf(sequence, sizeof sequence, "%02d", 10 + k % 90);
      script += Step("R" + std::to_string(1 + k / 90), sequence,
                     std::string("  set ROTINA.DESCRICAO \"LINHA ") + sequence + "\"\n", "1") +
                "expect CONTINUA\n  action A\nexpect SHOW-GERAL\n  action 0\n";
    }
    script += kLeave;
    const auto work = [&] { home_.Run("QVMAN04", script); };
    if (round == 0) {
      round_time = random.Time(work);
    } else {
      random.RunAndKill(work, round_time / 2);
    }

    EXPECT_THAT(qv::common::SettleOwedCalls(root), IsEmpty());
    std::vector<std::string> expected;
    for (const std::string& line : Lines()) {
      if (line[0] != 'R') continue;
      expected.push_back(Audit(prefix, std::string(qv::sys::TrimRight(line.substr(0, 20))),
                               line.substr(20, 2), line.substr(22, 40)));
    }
    std::vector<std::string> audited = home_.AuditLines();
    std::sort(audited.begin(), audited.end());
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(audited, expected) << "after round " << round;
  }
}

}  // namespace
