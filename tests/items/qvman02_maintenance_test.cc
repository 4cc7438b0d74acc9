// QVMAN02's show, insert, change and delete, from scripts and, where another
// workstation must act between two screens, from in-process handlers with a
// second process: the screen cascade and the code lists, the daily issue
// averages, the checks and their messages, the audit texts byte for byte, and
// the stores that do not take effect.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/records/item_record.h"
#include "platform/forms/definition_check.h"
#include "platform/forms/forms.h"
#include "platform/sys/fields.h"
#include "platform/sys/text.h"
#include "tests/items/qvman02_home.h"

namespace {

namespace item = qv::records::item;
using qv::items::testing::AuditText;
using qv::items::testing::kItemFile;
using qv::items::testing::NewItem;
using qv::items::testing::Qvman02Home;
using qv::testing::Digits;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr char kUser[] = "JOAO      ";
// 50 characters: the audit lines cut it at 40 (insert, delete) or 39 (change).
constexpr char kLongDescription[] = "FILTRO DE OLEO MOTOR DIESEL CUMMINS ISB SERIE 6.7L";

std::string Pad(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

// P-100: on file since 5 March 2024 (10 days before today), 10,5 issued from
// garage 2, stock in garages 1 and 2, applicability kind 2 with codes
// 003, 002, 009.
std::string StockedItem() {
  std::string rec = NewItem("P-100", kLongDescription, "FILTROS", "7891234567895");
  rec.replace(item::kApplicabilityKind.offset, 1, "2");
  rec.replace(item::kFirstEntryDate.offset, 8, "20240305");
  rec.replace(item::kLastEntryDate.offset, 8, "20240310");
  rec.replace(item::kTotalStock.offset, 10, Digits(300000, 10));
  rec.replace(qv::records::ItemGarageField(1, item::kGarageStock), 10, Digits(100000, 10));
  rec.replace(qv::records::ItemGarageField(2, item::kGarageStock), 10, Digits(200000, 10));
  rec.replace(qv::records::ItemGarageField(2, item::kIssuedQuantity), 10, Digits(105000, 10));
  rec.replace(qv::records::ItemApplicabilityOffset(1), 9, "003002009");
  return rec;
}

std::string Show(const std::string& code) {
  return "expect SHOW-GERAL\n  set ITEM.CODIGO \"" + code + "\"\n  action 3\n";
}

class Qvman02Maintenance : public ::testing::Test {
 protected:
  void SetUp() override { home_.PutItems({StockedItem()}); }
  void RunClean(const std::string& script, const std::string& user = "JOAO") {
    // The script ends with a step of its own that takes no action: it
    // leaves the program there.
    EXPECT_EQ(home_.Run(script + "  action Z\n", user), 0);
    EXPECT_THAT(home_.Failures(), IsEmpty()) << home_.Read("transcript.txt");
  }
  Qvman02Home home_;
};

TEST(Qvman02Definition, MatchesTheDataBlock) {
  qv::forms::ProgramLayout layout;
  layout.program = "QVMAN02";
  layout.version = 123;
  layout.size = 48496;
  layout.message_offset = 2;
  layout.message_width = 100;
  layout.fields = {{"ACAO", 0, 1},
                   {"ESTADO", 1, 1},
                   {"ITEM", 172, 655},
                   {"ITEM.CODIGO", 172, 20},
                   {"ITEM.DESCRICAO", 202, 50},
                   {"ITEM.EAN", 252, 13},
                   {"ITEM.TIPO_APLIC", 265, 1},
                   {"ITEM.COMBUSTIVEL", 266, 1},
                   {"ITEM.GARAGEM1.ENTRADAS", 374, 10},
                   {"ITEM.GARAGEM6.MEDIA_DIARIA", 604, 10},
                   {"ITEM.APLIC1", 614, 3},
                   {"ITEM.APLIC6", 629, 3},
                   {"ITEM.FORNECEDOR3.FONE", 792, 15},
                   {"ITEM.TANQUE", 807, 1},
                   {"ULTIMA_ENTRADA_TELA", 827, 8},
                   {"PESQUISA", 835, 20},
                   {"QTDE_LISTA", 855, 3},
                   {"LISTA[1]", 858, 80},
                   {"LISTA[1].TEXTO", 878, 60},
                   {"LISTA[100]", 8778, 80},
                   {"TABELA1[1]", 8858, 33},
                   {"TABELA6[200]", 48425, 33},
                   {"POSICAO1", 48458, 3},
                   {"POSICAO6", 48473, 3},
                   {"QTDE_TABELA", 48476, 3},
                   {"DATA_INICIAL", 48479, 8},
                   {"DATA_FINAL", 48487, 8},
                   {"GARAGEM", 48495, 1}};
  const std::string definition = (qv::testing::BuildProgramFolder() / "QVMAN02.qvf").string();
  EXPECT_THAT(qv::forms::CheckDefinitionFile(definition, layout), IsEmpty());
}

// The display: state "4" with the averages over the days since the first
// entry and the date shown as DDMMYYYY; the kind's table loaded into the six
// lists with each code's position (the last of two equal codes, "001" for a
// code not in the table); a changed kind resets the codes to "001".
TEST_F(Qvman02Maintenance, ShowCascadeAndCodeLists) {
  home_.Write("C/QV/DTA/TAB02.INI",
              "001 EIXO DIANTEIRO\r\n; comentario\r\n\r\n002 EIXO TRASEIRO\r\n"
              "003 CAMBIO\r\nABC SEM CODIGO\r\n002 EIXO TRASEIRO (2)\r\n");
  RunClean(Show("P-100") +
           "expect SHOW-GERAL\n  check ESTADO 4\n"
           "  check ITEM.DESCRICAO \"" + std::string(kLongDescription) + "\"\n"
           "  check ITEM.GARAGEM2.MEDIA_DIARIA 1,05\n"
           "  check ITEM.GARAGEM1.MEDIA_DIARIA 0\n"
           "  check ULTIMA_ENTRADA_TELA 10032024\n  action 0\n"
           "expect HAB-MODELO\n  action 0\n"
           "expect HAB-COMB\n  action 0\n"
           "expect CONTINUA\n  check QTDE_TABELA 004\n"
           "  check TABELA1[1] raw \"001EIXO DIANTEIRO\"\n"
           "  check TABELA6[4] raw \"002EIXO TRASEIRO (2)\"\n"
           "  check TABELA6[5] raw \"000\"\n"
           "  check ITEM.APLIC1 003\n  check POSICAO1 003\n"
           "  check POSICAO2 004\n  check POSICAO3 001\n  check POSICAO4 001\n"
           "  action D\n"
           // The kind changed on the screen: the codes go back to "001".
           + Show("P-100") +
           "expect SHOW-GERAL\n  action 0\n"
           "expect HAB-MODELO\n  set ITEM.TIPO_APLIC 3\n  action 0\n"
           "expect HAB-COMB\n  action 0\n"
           "expect MENSAGEM\n  message \"Tabela TAB03 não localizada\"\n"
           "expect CONTINUA\n  check ITEM.APLIC1 001\n  check ITEM.APLIC3 001\n"
           "  check QTDE_TABELA 001\n  check TABELA1[1] raw \"000\"\n  check POSICAO1 001\n"
           "  action D\n"
           // A code not on file: state "3" with the typed code; a blank code
           // goes back to the start screen.
           + Show("NOVO") + "expect SHOW-GERAL\n  check ESTADO 3\n  check ITEM.DESCRICAO \"\"\n"
           "  action D\n" + Show("") + "expect SHOW-GERAL\n  check ESTADO 1\n");
  // Showing stored nothing.
  EXPECT_EQ(home_.Items(), std::vector<std::string>{StockedItem()});
}

// An applicability kind above "3" leaves the lists empty and the six codes
// "001", which the change then stores; the averages shown reach the file with
// the change.
TEST_F(Qvman02Maintenance, KindAboveThreeStoresCodesOne) {
  RunClean(Show("P-100") + "expect SHOW-GERAL\n  action 0\n"
           "expect HAB-MODELO\n  set ITEM.TIPO_APLIC 4\n  action 0\n"
           "expect HAB-COMB\n  set ITEM.COMBUSTIVEL 1\n  action 0\n"
           "expect CONTINUA\n  check QTDE_TABELA 001\n  action B\n"
           "expect SHOW-GERAL\n  check ESTADO 1\n");
  std::string expected = StockedItem();
  expected.replace(item::kApplicabilityKind.offset, 2, "41");
  expected.replace(qv::records::ItemApplicabilityOffset(1), 18, "001001001001001001");
  expected.replace(qv::records::ItemGarageField(2, item::kDailyIssueAverage), 10,
                   Digits(1050000, 10));
  EXPECT_EQ(home_.Items(), std::vector<std::string>{expected});
}

TEST_F(Qvman02Maintenance, InsertWritesTheImageAndAudits) {
  const std::string description = "CORREIA DENTADA DO MOTOR DE PARTIDA SERIE 2024 LONGA";
  RunClean(Show("NOVO-1") +
           "expect SHOW-GERAL\n  check ESTADO 3\n"
           "  set ITEM.DESCRICAO \"" + description.substr(0, 50) + "\"\n"
           "  set ITEM.UNIDADE PC\n  set ITEM.EAN 7891234567895\n  action A\n"
           "expect SHOW-GERAL\n  check ESTADO 1\n");
  std::string expected = NewItem("NOVO-1", description.substr(0, 50), "", "7891234567895");
  expected.replace(item::kUnit.offset, 5, "PC   ");
  const auto items = home_.Items();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0], expected);
  EXPECT_THAT(home_.AuditLines(),
              ElementsAre(kUser + AuditText("INCLUSÃO PEÇA/INSUMO: CÓDIGO: ", Pad("NOVO-1", 20),
                                            description.substr(0, 50))));
  EXPECT_EQ(home_.AuditLines()[0].substr(10 + 62), description.substr(0, 40));
}

// Each refused insert shows its one message, writes nothing and hands no
// audit line: the EAN check comes first, then the code, then the
// description; a code already taken is refused by the write itself. Each
// attempt opens a new item and types its code over the one shown.
TEST_F(Qvman02Maintenance, RefusedInsertsStoreNothing) {
  auto attempt = [](const char* code, const char* ean, const char* description) {
    return Show("NOVO-9") + "expect SHOW-GERAL\n  check ESTADO 3\n  set ITEM.CODIGO \"" + code +
           "\"\n  set ITEM.EAN " + ean + "\n  set ITEM.DESCRICAO \"" + description +
           "\"\n  action A\n";
  };
  const struct {
    const char* code;
    const char* ean;
    const char* description;
    const char* message;
  } cases[] = {
      {"", "7891234567896", "", "Erro no código EAN"},
      {"NOVO-2", "7891234567896", "X", "Erro no código EAN"},
      {"", "0", "X", "Erro no código ítem"},
      {"NOVO-2", "0", "", "Erro na descrição do ítem"},
      {"NOVO-2", "0036000291453", "X", "Erro no código EAN"},
      {"P-100", "0", "OUTRA DESCRICAO", "Registro já existe"},
  };
  std::string script;
  for (const auto& c : cases) {
    script += attempt(c.code, c.ean, c.description) + "expect MENSAGEM\n  message \"" + c.message +
              "\"\nexpect SHOW-GERAL\n  check ESTADO 1\n  action D\n";
  }
  // A one-character description and an all-zero EAN are accepted, and so
  // are shorter codes right-aligned with their own check digit (EAN-8,
  // UPC-A).
  script += attempt("NOVO-3", "0", "X") + "expect SHOW-GERAL\n  check ESTADO 1\n  action D\n";
  script += attempt("NOVO-4", "96385074", "Y") + "expect SHOW-GERAL\n  action D\n";
  script += attempt("NOVO-5", "36000291452", "Z") + "expect SHOW-GERAL\n";
  RunClean(script);
  const auto items = home_.Items();
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].substr(0, 20), Pad("NOVO-3", 20));
  EXPECT_EQ(items[1].substr(item::kEan.offset, 13), "0000096385074");
  EXPECT_EQ(items[2].substr(item::kEan.offset, 13), "0036000291452");
  EXPECT_EQ(items[3], StockedItem());
  const auto audit = home_.AuditLines();
  ASSERT_EQ(audit.size(), 3u);
  EXPECT_EQ(audit[0], kUser + AuditText("INCLUSÃO PEÇA/INSUMO: CÓDIGO: ", Pad("NOVO-3", 20),
                                        Pad("X", 50)));
}

// A change rewrites the fields the screen edits and keeps the movement
// fields; its audit line carries 39 characters of the description.
TEST_F(Qvman02Maintenance, ChangeRewritesAndAudits) {
  const std::string description = "FILTRO DE OLEO MOTOR DIESEL CUMMINS ISB SERIE 6.7 NOVA";
  RunClean(Show("P-100") +
           "expect SHOW-GERAL\n  set ITEM.DESCRICAO \"" + description.substr(0, 50) + "\"\n"
           "  set ITEM.UNIDADE LT\n  action B\nexpect SHOW-GERAL\n  check ESTADO 1\n");
  std::string expected = StockedItem();
  qv::sys::PutText(expected.data() + item::kDescription.offset, 50, description);
  expected.replace(item::kUnit.offset, 5, "LT   ");
  expected.replace(qv::records::ItemGarageField(2, item::kDailyIssueAverage), 10,
                   Digits(1050000, 10));
  EXPECT_EQ(home_.Items(), std::vector<std::string>{expected});
  const auto audit = home_.AuditLines();
  ASSERT_EQ(audit.size(), 1u) << home_.Read("C/QV/TMP/AUDIT.TXT");
  EXPECT_EQ(audit[0], kUser + AuditText("ALTERAÇÃO PEÇA/INSUMO: CÓDIGO: ", Pad("P-100", 20),
                                        description.substr(0, 50)));
  EXPECT_EQ(qv::sys::TrimRight(audit[0].substr(10 + 63)), description.substr(0, 39));
}

// A delete takes its audit text from the record as stored (not the screen's
// edits); the item goes whatever its stock, and its ledger stays.
TEST_F(Qvman02Maintenance, DeleteAuditsTheStoredRecord) {
  home_.Write("C/QV/RAZ/P-100.DTA", "ledger");
  RunClean(Show("P-100") +
           "expect SHOW-GERAL\n  set ITEM.DESCRICAO \"EDITADA NA TELA\"\n  action C\n"
           "expect SHOW-GERAL\n  check ESTADO 1\n" +
           // Shown again, it is a new item: a delete finds it gone, says so
           // and hands over nothing.
           "  action D\n" + Show("P-100") + "expect SHOW-GERAL\n  check ESTADO 3\n  action C\n"
           "expect MENSAGEM\n  message \"Registro inexistente\"\n"
           "expect SHOW-GERAL\n  check ESTADO 1\n");
  EXPECT_THAT(home_.Items(), IsEmpty());
  EXPECT_EQ(home_.Read("C/QV/RAZ/P-100.DTA"), "ledger");
  EXPECT_THAT(home_.AuditLines(),
              ElementsAre(kUser + AuditText("EXCLUSÃO PEÇA/INSUMO: CÓDIGO: ", Pad("P-100", 20),
                                            kLongDescription)));
}

// Store codes on the start screen, with or without a code typed there, store
// nothing and say what to do.
TEST_F(Qvman02Maintenance, StoreCodesOnTheStartScreenSayWhatToDo) {
  std::string script = "expect SHOW-GERAL\n  set ITEM.CODIGO \"P-100\"\n"
                       "  set ITEM.DESCRICAO \"POR CIMA\"\n  action A\n";
  for (const char* next : {"B", "C", "Z"}) {
    script += "expect MENSAGEM\n"
              "  message \"Informe o código e abra o item antes de incluir, alterar ou excluir\"\n"
              "expect SHOW-GERAL\n  check ESTADO 1\n  action " + std::string(next) + "\n";
  }
  EXPECT_EQ(home_.Run(script), 0);
  EXPECT_THAT(home_.Failures(), IsEmpty());
  EXPECT_EQ(home_.Items(), std::vector<std::string>{StockedItem()});
  EXPECT_THAT(home_.AuditLines(), IsEmpty());
}

// The code edited on the item screen into another item's code: the change
// and the delete act on neither item, hand over nothing and say so; into a
// free code, "Incluir" adds a new item with the screen's data.
TEST_F(Qvman02Maintenance, EditedCodeActsOnNoOtherItem) {
  const std::string other = NewItem("P-200", "CORREIA", "", "0");
  home_.PutItems({other});
  const std::vector<std::string> before = home_.Items();
  std::string script;
  for (const char* code : {"B", "C"}) {
    script += Show("P-100") + "expect SHOW-GERAL\n  set ITEM.CODIGO \"P-200\"\n  action " +
              std::string(code) + "\nexpect MENSAGEM\n  message \"Código difere do item exibido\"\n"
              "expect SHOW-GERAL\n  check ESTADO 1\n  action D\n";
  }
  RunClean(script + "expect SHOW-GERAL\n");
  EXPECT_EQ(home_.Items(), before);
  EXPECT_THAT(home_.AuditLines(), IsEmpty());

  RunClean(Show("P-100") + "expect SHOW-GERAL\n  set ITEM.CODIGO \"P-150\"\n  action A\n"
           "expect SHOW-GERAL\n  check ESTADO 1\n");
  const auto items = home_.Items();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0], StockedItem());
  EXPECT_EQ(items[1].substr(0, 20), Pad("P-150", 20));
  EXPECT_EQ(items[1].substr(20), items[0].substr(20).replace(
                                     qv::records::ItemGarageField(2, item::kDailyIssueAverage) - 20,
                                     10, Digits(1050000, 10)));
  EXPECT_EQ(items[2], other);
  EXPECT_THAT(home_.AuditLines(),
              ElementsAre(kUser + AuditText("INCLUSÃO PEÇA/INSUMO: CÓDIGO: ", Pad("P-150", 20),
                                            kLongDescription)));
}

// --- Another workstation between two screens -------------------------------

// Runs `body` in a child process and waits for it; its exit code.
template <class Body>
int InChild(Body body) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// What a parts posting does to the item: stock out of garage 1, with lock.
int PostIssueOfTwo() {
  qv::rf::RecordFile f(qv::records::ItemFileDescriptor());
  f.set_path(kItemFile);
  if (!f.Open(qv::rf::OpenMode::kUpdate).ok()) return 1;
  f.SetRecord("P-100");
  if (!f.ReadKey(true).ok()) return 2;
  char* rec = f.record();
  std::memcpy(rec + qv::records::ItemGarageField(1, item::kGarageStock), "0000080000", 10);
  std::memcpy(rec + qv::records::ItemGarageField(1, item::kIssuedQuantity), "0000020000", 10);
  std::memcpy(rec + item::kTotalStock.offset, "0000280000", 10);
  if (!f.Rewrite().ok()) return 3;
  f.Close();
  return 0;
}

// Handlers answering one call each: the procedure must match; `act` then
// works on the call.
using Act = std::function<void(qv::forms::FormCall&)>;
void Expect(qv::forms::HandlerFrontEnd& fe, std::string procedure, Act act = {}) {
  fe.Add([procedure, act](qv::forms::FormCall& call) {
    EXPECT_EQ(call.procedure_name(), procedure);
    if (act) act(call);
    return 0;
  });
}
Act Set(std::string path, std::string value, char action) {
  return [=](qv::forms::FormCall& call) {
    std::string why;
    EXPECT_TRUE(call.Write(path, value, false, &why)) << why;
    call.set_action(action);
  };
}
Act Do(char action) {
  return [=](qv::forms::FormCall& call) { call.set_action(action); };
}

// A posting made between the display and the change keeps its stock: the
// change takes the movement fields from the record read under the lock.
TEST_F(Qvman02Maintenance, ChangeKeepsStockPostedMeanwhile) {
  auto fe = qv::forms::UseHandlers();
  Expect(*fe, "");
  Expect(*fe, "SHOW-GERAL", Set("ITEM.CODIGO", "P-100", '3'));
  Expect(*fe, "SHOW-GERAL", [](qv::forms::FormCall& call) {
    EXPECT_EQ(InChild(PostIssueOfTwo), 0);  // another workstation posts
    std::string why;
    EXPECT_TRUE(call.Write("ITEM.DESCRICAO", "FILTRO ALTERADO", false, &why)) << why;
    call.set_action('B');
  });
  Expect(*fe, "SHOW-GERAL", Do('Z'));
  EXPECT_EQ(home_.Call(), 0);
  EXPECT_EQ(fe->pending(), 0u);

  const auto items = home_.Items();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].substr(item::kDescription.offset, 15), "FILTRO ALTERADO");
  EXPECT_EQ(items[0].substr(item::kTotalStock.offset, 10), "0000280000");
  EXPECT_EQ(items[0].substr(qv::records::ItemGarageField(1, item::kGarageStock), 10), "0000080000");
  EXPECT_EQ(items[0].substr(qv::records::ItemGarageField(1, item::kIssuedQuantity), 10),
            "0000020000");
  EXPECT_EQ(home_.AuditLines().size(), 1u);
}

// An item held locked by another workstation: change and delete say
// "Registro bloqueado", store nothing and hand no audit line.
TEST_F(Qvman02Maintenance, LockedItemIsNeitherChangedNorDeleted) {
  int locked[2], release[2];
  ASSERT_EQ(::pipe(locked), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t holder = ::fork();
  if (holder == 0) {
    qv::rf::RecordFile f(qv::records::ItemFileDescriptor());
    f.set_path(kItemFile);
    f.Open(qv::rf::OpenMode::kUpdate);
    f.SetRecord("P-100");
    const char ok = f.ReadKey(true).ok() ? 'L' : 'X';
    (void)!::write(locked[1], &ok, 1);
    char c;
    (void)!::read(release[0], &c, 1);
    ::_exit(0);
  }
  char got = 0;
  ASSERT_EQ(::read(locked[0], &got, 1), 1);
  ASSERT_EQ(got, 'L');

  auto fe = qv::forms::UseHandlers();
  auto message = [](qv::forms::FormCall& call) { EXPECT_EQ(call.message(), "Registro bloqueado"); };
  Expect(*fe, "");
  Expect(*fe, "SHOW-GERAL", Set("ITEM.CODIGO", "P-100", '3'));
  Expect(*fe, "SHOW-GERAL", Set("ITEM.DESCRICAO", "NAO GRAVA", 'B'));
  Expect(*fe, "MENSAGEM", message);
  Expect(*fe, "SHOW-GERAL", Set("ITEM.CODIGO", "P-100", '3'));
  Expect(*fe, "SHOW-GERAL", Do('C'));
  Expect(*fe, "MENSAGEM", message);
  Expect(*fe, "SHOW-GERAL", Do('Z'));
  EXPECT_EQ(home_.Call(), 0);
  EXPECT_EQ(fe->pending(), 0u);

  (void)!::write(release[1], "x", 1);
  int status = 0;
  ::waitpid(holder, &status, 0);
  EXPECT_EQ(home_.Items(), std::vector<std::string>{StockedItem()});
  EXPECT_THAT(home_.AuditLines(), IsEmpty());
}

}  // namespace
