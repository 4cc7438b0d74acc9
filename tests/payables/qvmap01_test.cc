// QVMAP01, the payable title entry, run whole through the loader from
// dialog scripts: numbering and release, the six look-ups, store, alter and
// delete with their checks, record bytes and audit texts, a title another
// workstation holds, and the voucher on the spool.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/records/payable_title_record.h"
#include "platform/forms/definition_check.h"
#include "platform/forms/forms.h"
#include "platform/recfile/recfile.h"
#include "platform/sys/fields.h"
#include "platform/sys/text.h"
#include "tests/payables/payables_home.h"
#include "tests/support/handler_front_end.h"

namespace {

using namespace qv::payables::testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Blank-filled to ten characters because an audit record opens with the user in that width,
// directly followed by the text.
constexpr char kUser[] = "JOAO      ";

// Condenses a title file to its numbers for a short comparison. A record whose first cost-centre
// code, at byte 73, is ten nines gets a "*", so "000001 " stands for a single record without that
// mark.
std::string Numbers(const std::vector<std::string>& records) {
  std::string out;
  for (const std::string& r : records) {
    out += r.substr(0, 6) + (r.substr(73, 10) == "9999999999" ? "* " : " ");
  }
  return out;
}

// GoogleTest builds a new fixture for each TEST_F, so each starts on its own workstation. The
// table tests use plain TEST or a local PayablesHome to get a new one for each row.
class Qvmap01 : public ::testing::Test {
 protected:
  // Runs the script and then leaves at the next "ROTINA0".
  void RunClean(const std::string& script) {
    // The script given must end where the program next shows ROTINA0, since the appended step
    // waits for that procedure; a script stopping elsewhere fails as a missed expectation. Leaving
    // this way must return 0.
    EXPECT_EQ(home_.Run("QVMAP01", script + "expect ROTINA0\n  action Z\n"), 0);
    EXPECT_THAT(home_.Failures(), IsEmpty()) << home_.Read("transcript.txt");
  }
  PayablesHome home_;
};

// "A" with the form cleared, the number opened, the title typed.
std::string NewTitle(const std::string& number, const std::string& fields) {
  // Runs from the menu to the confirmation: "A" offers a number, "1" opens it, "X" ends the typing
  // and "B" stores. It stops right after "B", so the caller can go on with either ROTINA0 or the
  // message of a refusal. The number is checked, so a wrong guess of the next free one fails the
  // run.
  return "expect ROTINA0\n  set LIMPAR 1\n  action A\n"
         "expect ROTINA1\n  check TITULO.NUMERO " + number + "\n  action 1\n"
         "expect ROTINA2\n" + fields + "  action X\n"
         "expect FINAL1\n  action B\n";
}

// The typed dates are the defaults of TitleSpec in the form's order, and 1000,00 is 100000 cents.
// The expected record therefore needs just the document and the amount set, besides a number other
// than 000001.
const std::string kTypedTitle =
    "  set TITULO.DOCUMENTO NF123\n  set TITULO.EMISSAO 01032024\n"
    "  set TITULO.VENCIMENTO 01042024\n  set TITULO.VALOR 1000,00\n";

// Ties the screen definition to the offsets the program's data block uses; moving one without the
// other would put typed text into the wrong field. The figures close up: the message at 2 is 100
// wide and ends at 102, row 100 of the list is at 206 + 99 * 65 = 6641 and ends at 6706, where
// TXT_FORNECEDOR begins, and the title at 6826 with its 154 bytes ends at 6980.
TEST(Qvmap01Definition, MatchesTheDataBlock) {
  qv::forms::ProgramLayout layout{"QVMAP01", 108, 6980};
  layout.message_offset = 2;
  layout.message_width = 100;
  layout.fields = {{"LIMPAR", 102, 1},      {"QTDE_LISTA", 103, 3},  {"ESCOLHIDO", 106, 10},
                   {"OBS1", 116, 30},       {"OBS3", 176, 30},       {"LISTA[1]", 206, 65},
                   {"LISTA[100]", 6641, 65}, {"TXT_FORNECEDOR", 6706, 20},
                   {"TXT_CC3", 6806, 20},   {"TITULO", 6826, 154},   {"TITULO.PAGO", 6887, 11},
                   {"TITULO.RES147", 6973, 7}};
  EXPECT_THAT(qv::forms::CheckDefinitionFile(
                  (qv::testing::BuildProgramFolder() / "QVMAP01.qvf").string(), layout),
              IsEmpty());
}

TEST(Qvmap01Start, WithoutTheIniFileReturnsAtOnceAndCreatesNothing) {
  PayablesHome home;
  // The fixture's constructor has laid this file down, so it has to go before the run.
  std::filesystem::remove(home.Host("C/QV/PRG/QVMAN.INI"));
  EXPECT_EQ(home.Run("QVMAP01", ""), 0);
  // The return code is 0 on a normal leave too, so the missing data files are what tells this
  // start apart.
  EXPECT_FALSE(home.Exists("C/QV/DTA/QVMAN15.DTA"));
  EXPECT_FALSE(home.Exists("C/QV/DTA/QVMAN13.DTA"));
}

TEST_F(Qvmap01, NewTitleIsStoredOverItsPlaceholderAndAuditedAfterwards) {
  RunClean(NewTitle("000001", kTypedTitle));
  TitleSpec t;
  t.document = "NF123";
  t.amount = 100000;
  // Exactly one record: the title took the place of the placeholder instead of being added beside
  // it.
  EXPECT_THAT(home_.Records(kTitleFile), ElementsAre(Title(t)));
  EXPECT_THAT(home_.AuditLines(),
              ElementsAre(kUser + AuditText("INCLUSÃO FLUXO: REGISTRO: ",
                                            "000001 VALOR:           1.000,00 CADASTRO: 000000")));
}

// Numbering through the form: gaps, another workstation's placeholder, the
// last number; and with 999999 taken nothing is reserved.
TEST_F(Qvmap01, NewNumbersAndTheirRelease) {
  struct Case {
    std::vector<std::string> on_file;
    const char* offered;
  } cases[] = {
      {{}, "000001"},
      {{Title({.number = "000001"}), Title({.number = "000003"})}, "000004"},
      {{Title({.number = "000001"}), Placeholder("000002")}, "000003"},
      {{Title({.number = "999998"})}, "999999"},
  };
  // The number offered is the highest on file plus one, and gaps are not filled: 000001 and 000003
  // give 000004. A placeholder counts like a stored title, so two workstations are not offered the
  // same number.
  for (const Case& c : cases) {
    PayablesHome home;
    home.Put(kTitleFile, c.on_file);
    // "A", then back with "F": the placeholder goes with the release.
    EXPECT_EQ(home.Run("QVMAP01", std::string("expect ROTINA0\n  action A\n"
                                              "expect ROTINA1\n  check TITULO.NUMERO ") +
                                      c.offered + "\n  action F\nexpect ROTINA0\n  action Z\n"),
              0);
    EXPECT_THAT(home.Failures(), IsEmpty()) << c.offered;
    // Comparing with the records put there at the start shows both that the placeholder is gone
    // and that the other titles, including a placeholder of another workstation, are untouched.
    EXPECT_EQ(home.Records(kTitleFile), c.on_file) << c.offered;
  }
  // One more than 999999 does not fit the six digits, so "A" ends in the message and the program
  // is back at ROTINA0.
  home_.Put(kTitleFile, {Title({.number = "999998"}), Title({.number = "999999"})});
  RunClean("expect ROTINA0\n  action A\nexpect MENSAGEM\n  message \"Numeração inválida\"\n");
}

// After 000001 is stored, 000002 is taken, opened and left with "Z". That it is offered again on
// the next "A" proves the release; a placeholder left behind would have made it 000003.
TEST_F(Qvmap01, LeavingWithZReleasesTheNumberButAStoredTitleStays) {
  RunClean(NewTitle("000001", kTypedTitle) +
           "expect ROTINA0\n  action A\nexpect ROTINA1\n  check TITULO.NUMERO 000002\n"
           "  action 1\nexpect ROTINA2\n  action Z\n" +
           "expect ROTINA0\n  action A\nexpect ROTINA1\n  check TITULO.NUMERO 000002\n  action F\n");
  EXPECT_EQ(Numbers(home_.Records(kTitleFile)), "000001 ");
}

// What a number opens depends on the record behind it: none gives the message, a placeholder goes
// to ROTINA2 like a new title, and a stored title would go to ROTINA4. Storing then overwrites the
// adopted placeholder, so the file still has one record.
TEST_F(Qvmap01, UnknownNumberIsRefusedAndAPlaceholderIsAdopted) {
  home_.Put(kTitleFile, {Placeholder("000005")});
  RunClean(
      "expect ROTINA0\n  set TITULO.NUMERO 000004\n  action 1\n"
      "expect MENSAGEM\n  message \"Numeração inválida\"\n"
      "expect ROTINA0\n  set LIMPAR 1\n  set TITULO.NUMERO 000005\n  action 1\n"
      "expect ROTINA2\n  check TITULO.SITUACAO A\n" + kTypedTitle + "  action X\n"
      "expect FINAL1\n  action B\n");
  TitleSpec t;
  t.number = "000005";
  t.document = "NF123";
  t.amount = 100000;
  EXPECT_THAT(home_.Records(kTitleFile), ElementsAre(Title(t)));
}

// Every refusal of an insertion: its message, the file as it was (the
// placeholder released), no audit line.
TEST(Qvmap01Store, RefusedInsertionsStoreAndAuditNothing) {
  struct Case {
    std::string fields;
    const char* message;
  } cases[] = {
      {"  set TITULO.VALOR 1000,00\n  set TITULO.CC1_VALOR 600,00\n", "Valores incorretos"},
      {"  set TITULO.VALOR 1000,00\n  set TITULO.PAGO 999,00\n", "Valor pagamento incorreto"},
      {"  set TITULO.VALOR 1000,00\n  set TITULO.SITUACAO P\n", "Dados pagamento incorretos"},
  };
  // Each row breaks one rule: a share of 600,00 against 1000,00, a payment of 999,00 against
  // 1000,00, and status P without a payment date. The dates are left untyped, as an insertion does
  // not compare them.
  for (const Case& c : cases) {
    PayablesHome home;
    EXPECT_EQ(home.Run("QVMAP01", NewTitle("000001", c.fields) + "expect MENSAGEM\n  message \"" +
                                      c.message + "\"\nexpect ROTINA0\n  action Z\n"),
              0);
    EXPECT_THAT(home.Failures(), IsEmpty()) << c.message << home.Read("transcript.txt");
    // The file was empty before the run, so an empty file now also means that the reserved number
    // was released.
    EXPECT_THAT(home.Records(kTitleFile), IsEmpty()) << c.message;
    EXPECT_THAT(home.AuditLines(), IsEmpty()) << c.message;
  }
}

// Reading a title opens its form with the texts of its codes.
std::string ReadTitle(const std::string& number) {
  // Stops before naming the next procedure, which the caller adds; for a stored title it is
  // ROTINA4.
  return "expect ROTINA0\n  set TITULO.NUMERO " + number + "\n  action 1\n";
}

// The supplier's name shows cut to the 20 characters of its field, and the due date in day-first
// order. The title is read again after "C" so that the deletion works on the altered record: its
// audit text carries 1.500,00, not the first amount.
TEST_F(Qvmap01, AlterAndDeleteActOnTheTitleReadAndAuditAfterwards) {
  TitleSpec t;
  t.number = "000007";
  t.supplier = "000012";
  t.amount = 100000;
  t.history = "0003";
  home_.Put(kPersonFile, {Person("000012", "TRANSPORTADORA SUL LTDA")});
  home_.Put(kHistoryFile, {TextRecord("0003", "FRETE")});
  home_.Put(kTitleFile, {Title(t)});
  RunClean(ReadTitle("000007") +
           "expect ROTINA4\n  check TXT_FORNECEDOR \"TRANSPORTADORA SUL L\"\n"
           "  check TXT_HISTORICO FRETE\n  check TITULO.VENCIMENTO 01042024\n"
           "  set TITULO.VALOR 1500,00\n  action X\n"
           "expect FINAL2\n  action C\n" +
           ReadTitle("000007") + "expect ROTINA4\n  check TITULO.VALOR 1500,00\n  action X\n"
           "expect FINAL2\n  action D\n");
  EXPECT_THAT(home_.Records(kTitleFile), IsEmpty());
  EXPECT_THAT(
      home_.AuditLines(),
      ElementsAre(kUser + AuditText("ALTERAÇÃO FLUXO: REGISTRO: ",
                                    "000007 VALOR:           1.500,00 CADASTRO: 000012"),
                  kUser + AuditText("EXCLUSÃO FLUXO: REGISTRO: ",
                                    "000007 VALOR:           1.500,00 CADASTRO: 000012")));
}

// A paid title cannot be altered but can be deleted; a title another
// workstation holds is neither; one deleted meanwhile is gone.
TEST_F(Qvmap01, AlterationsAndDeletionsRefused) {
  TitleSpec paid;
  paid.number = "000001";
  paid.amount = 1000;
  paid.payment = "20240310";
  paid.paid = 1000;
  paid.status = 'P';
  TitleSpec open;
  open.number = "000002";
  open.amount = 1000;
  home_.Put(kTitleFile, {Title(paid), Title(open)});
  {
    // The other workstation holds 000002 for the length of this block. 000001 is left free, so its
    // refusal comes from being paid and not from a lock.
    TitleLockHolder other("000002");
    // Without the lock the "Registro bloqueado" steps would be testing nothing, so the test stops
    // here.
    ASSERT_TRUE(other.locked());
    RunClean(ReadTitle("000001") + "expect ROTINA4\n  action X\nexpect FINAL2\n  action C\n"
             "expect MENSAGEM\n  message \"Usuário não autorizado\"\n" +
             ReadTitle("000002") + "expect ROTINA4\n  action X\nexpect FINAL2\n  action C\n"
             "expect MENSAGEM\n  message \"Registro bloqueado\"\n" +
             ReadTitle("000002") + "expect ROTINA4\n  action X\nexpect FINAL2\n  action D\n"
             "expect MENSAGEM\n  message \"Registro bloqueado\"\n" +
             ReadTitle("000001") + "expect ROTINA4\n  action X\nexpect FINAL2\n  action D\n");
  }
  // Read after the block, when the lock is gone. The one audit line belongs to the deletion of
  // 000001; the three refusals wrote none.
  EXPECT_THAT(home_.Records(kTitleFile), ElementsAre(Title(open)));
  EXPECT_EQ(home_.AuditLines().size(), 1u);
}

// An alteration meets the title settled on another workstation since it
// was read: refused with "Usuário não autorizado", the payment stands.
TEST_F(Qvmap01, AlterationAfterASettlementElsewhereIsRefused) {
  TitleSpec t;
  t.number = "000001";
  t.amount = 1000;
  home_.Put(kTitleFile, {Title(t)});
  TitleSpec settled = t;
  settled.payment = "20240401";
  settled.paid = 1000;
  settled.status = 'P';
  // A dialog script can only answer screens; handlers let the test run code of its own between two
  // of them.
  auto fe = qv::forms::UseHandlers();
  // The first menu opens the title, the second one leaves the program.
  int menus = 0;
  std::string message;
  auto serve = [&](qv::forms::FormCall& call) {
    const std::string proc = call.procedure_name();
    if (proc == "ROTINA0") {
      // 6826 is where TITULO begins in the data block, and its first six bytes are the number.
      std::memcpy(call.data() + 6826, "000001", 6);
      call.set_action(menus++ == 0 ? '1' : 'Z');
    } else if (proc == "ROTINA4") {
      call.set_action('X');
    } else if (proc == "FINAL2") {
      // The settlement of another workstation, between the read and "C".
      qv::rf::RecordFile f(qv::records::PayableTitleDescriptor());
      f.set_path(kTitleFile);
      f.Open(qv::rf::OpenMode::kUpdate);
      // ReadKey takes its key from the record buffer, so the number goes there first; Rewrite then
      // replaces the record just read.
      std::memcpy(f.record(), "000001", 6);
      EXPECT_TRUE(f.ReadKey(true).ok());
      f.SetRecord(Title(settled));
      EXPECT_TRUE(f.Rewrite().ok());
      f.Close();
      call.set_action('C');
    } else if (proc == "MENSAGEM") {
      // Same place as in the layout test: offset 2, 100 characters.
      message = std::string(call.data() + 2, 100);
    }
    return 0;
  };
  // Enough copies for the screens on this path, which are ROTINA0, ROTINA4, FINAL2, MENSAGEM and
  // ROTINA0 again. The handler refers to the local variables, which outlive the call below.
  for (int i = 0; i < 10; ++i) fe->Add(serve);
  EXPECT_EQ(home_.Call("QVMAP01"), 0);
  // The form holds the text blank-filled and in its own character set, so the blanks are trimmed
  // and the expected text is converted from UTF-8.
  EXPECT_EQ(qv::sys::TrimRight(message), qv::sys::FromUtf8("Usuário não autorizado"));
  // The program has to judge the record as it is on file at "C", not as first read: the payment
  // date now stored makes AlterationCheck refuse, and the settlement is not overwritten by the
  // older form.
  EXPECT_THAT(home_.Records(kTitleFile), ElementsAre(Title(settled)));
  EXPECT_THAT(home_.AuditLines(), IsEmpty());
}

// The look-ups as a table: the typed text, what the form holds afterwards,
// and the procedures the look-up ran.
TEST(Qvmap01LookUps, TypedCodesAndNamesOverTheSixMembers) {
  struct Case {
    char action;
    const char* field;
    const char* typed;
    std::string after;  // the script's checks at the procedure that ends it
    const char* ends;   // that procedure
    const char* message = nullptr;
  } cases[] = {
      {'2', "TXT_FORNECEDOR", "12-34", "  check TITULO.FORNECEDOR 001234\n"
                                       "  check TXT_FORNECEDOR \"ALFA TRANSPORTES\"\n", "RETORNO2"},
      {'2', "TXT_FORNECEDOR", "1234567", "  check TITULO.FORNECEDOR 123456\n", "RETORNO2"},
      {'2', "TXT_FORNECEDOR", "999", "  check TITULO.FORNECEDOR 000000\n"
                                     "  check TXT_FORNECEDOR 999\n", "RETORNO1",
       "Registro não localizado"},
      {'2', "TXT_FORNECEDOR", "0A", "", "RETORNO1", "Registro não localizado"},
      {'3', "TXT_HISTORICO", "00031", "  check TITULO.HISTORICO 0003\n"
                                      "  check TXT_HISTORICO FRETE\n", "RETORNO3"},
      {'4', "TXT_VINCULO", "7", "  check TITULO.VINCULO 0007\n", "RETORNO4"},
      {'4', "TXT_VINCULO", "", "  check TITULO.VINCULO 0000\n", "RETORNO4"},
      {'8', "TXT_CC1", "1.01.01.01.001", "  check TITULO.CC1 0000010101\n", "RETORNO5"},
      {'8', "TXT_CC1", "20", "  check TITULO.CC1 0000000000\n  check TXT_CC1 20\n", "RETORNO4",
       "Código não aceita lançamento"},
      {'+', "TXT_CC2", "", "  check TITULO.CC2 0000000000\n  check TITULO.CC2_VALOR 0\n",
       "VAZIO2"},
      {'-', "TXT_CC3", "", "  check TITULO.CC3 0000000000\n", "VAZIO3"},
      {'-', "TXT_CC3", "10101", "  check TITULO.CC3 0000010101\n", "RETORNO9"},
      {'3', "TXT_HISTORICO", "frete", "", "RETORNO2", "Registro não localizado"},
  };
  for (const Case& c : cases) {
    PayablesHome home;
    // The registers are filled to match the table: 999 is missing, so it is not found, while cost
    // centre 20 exists with flag "N" and gets a message of its own. "0A" yields no code and is
    // searched as a name, and "frete" misses FRETE because the case differs.
    home.Put(kPersonFile, {Person("001234", "ALFA TRANSPORTES"), Person("123456", "BETA")});
    home.Put(kHistoryFile, {TextRecord("0003", "FRETE")});
    home.Put(kLinkFile, {TextRecord("0007", "OBRA NORTE")});
    home.Put(kCostCentreFile, {CostCentre("0000010101", "OFICINA"),
                               CostCentre("0000000020", "FECHADO", 'N')});
    std::string script = std::string("expect ROTINA0\n  set LIMPAR 1\n  action A\n"
                                     "expect ROTINA1\n  action 1\n"
                                     "expect ROTINA2\n  set ") +
                         c.field + " \"" + c.typed + "\"\n  action " + c.action + "\n";
    // The message comes up before the failure procedure, so its step has to stand between the
    // action and the final expectation.
    if (c.message) script += std::string("expect MENSAGEM\n  message \"") + c.message + "\"\n";
    script += std::string("expect ") + c.ends + "\n" + c.after + "  action Z\n";
    EXPECT_EQ(home.Run("QVMAP01", script), 0);
    EXPECT_THAT(home.Failures(), IsEmpty())
        << c.action << " " << c.typed << "\n" << home.Read("transcript.txt");
  }
}

// A name search: case-sensitive prefix, rows in name order, 100 rows and
// the counter at 101; flag "N" cost centres passed over; a chosen row read
// again by its code.
TEST_F(Qvmap01, NameSearchesListAtMostAHundredRows) {
  // Names run against the codes: code i is called 151 - i. A list in code order would start with
  // 000001, whereas name order starts with code 000150, and row 100 is code 000051.
  std::vector<std::string> persons;
  for (int i = 1; i <= 150; ++i) {
    char code[7], name[20];
    std::snprintf(code, sizeof code, "%06d", i);
    std::snprintf(name, sizeof name, "FORNECEDOR %03d", 151 - i);
    persons.push_back(Person(code, name));
  }
  // Does not begin with the typed prefix, so it must stay out of the list.
  persons.push_back(Person("000200", "OUTRO"));
  home_.Put(kPersonFile, persons);
  home_.Put(kCostCentreFile, {CostCentre("0000000001", "OFICINA A", 'N'),
                              CostCentre("0000000002", "OFICINA B"),
                              CostCentre("0000000003", "PATIO")});
  // With 150 matches the counter reads 101, one more than the rows there are, which tells a cut
  // list from a full one. Choosing row 2 brings code 000149. "0" leaves the list without a choice,
  // so the step goes to RETORNO4 with the code at zeros. A blank text then lists every cost centre
  // except the one flagged "N", which leaves two.
  RunClean(
      "expect ROTINA0\n  set LIMPAR 1\n  action A\nexpect ROTINA1\n  action 1\n"
      "expect ROTINA2\n  set TXT_FORNECEDOR FORNECEDOR\n  action 2\n"
      "expect LE-NOME\n  check QTDE_LISTA 101\n"
      "  check LISTA[1].TEXTO \"   150 FORNECEDOR 001\"\n"
      "  check LISTA[100].CODIGO 0000000051\n  select LISTA 2\n"
      "expect RETORNO2\n  check TITULO.FORNECEDOR 000149\n"
      "  check TXT_FORNECEDOR \"FORNECEDOR 002\"\n"
      "  set TXT_CC1 OFICINA\n  action 8\n"
      "expect LE-NOME\n  check QTDE_LISTA 001\n  check LISTA[1].CODIGO 0000000002\n  action 0\n"
      "expect RETORNO4\n  check TITULO.CC1 0000000000\n  set TXT_CC1 \"\"\n  action 8\n"
      "expect LE-NOME\n  check QTDE_LISTA 002\n  check LISTA[2].CODIGO 0000000003\n  action Z\n");
}

// A title read keeps its codes when its texts are left as shown: nothing is
// looked up.
TEST_F(Qvmap01, UnchangedShownTextsSkipTheLookUp) {
  TitleSpec t;
  t.number = "000003";
  t.supplier = "000012";
  t.amount = 1000;
  home_.Put(kTitleFile, {Title(t)});
  home_.Put(kPersonFile, {Person("000012", "GAMA")});
  // Searching for GAMA as a name would bring up LE-NOME first. Going straight to RETORNO2 shows
  // that the text was recognised as the one displayed and the code kept.
  RunClean(ReadTitle("000003") + "expect ROTINA4\n  action 2\n"
           "expect RETORNO2\n  check TITULO.FORNECEDOR 000012\n  action F\n");
}

TEST_F(Qvmap01, TheVoucherOnTheSpoolAsQvimpKeepsIt) {
  TitleSpec t;
  t.number = "000042";
  t.supplier = "000012";
  t.document = "NF123";
  t.amount = 123456789;
  home_.Put(kTitleFile, {Title(t)});
  home_.Put(kPersonFile, {Person("000012", "TRANSPORTADORA SUL LTDA", "12.345.678/0001-95")});
  RunClean(ReadTitle("000042") + "expect ROTINA4\n  set OBS1 \"PAGAR EM DINHEIRO\"\n  action G\n");
  const std::string dashes(80, '-');
  const std::string rule(44, '_');
  // The spool holds the thirteen lines of VoucherLines without their trailing blanks, each closed
  // by one carriage return and as many line feeds as its advances; a line with two advances ends
  // in "\r\n\n". The note typed in OBS1 stands to the right of the bar on the LANCAMENTO line, and
  // the empty notes leave nothing behind.
  const std::string expected =
      "TRANSPORTADORA SUL LTDA" + std::string(23, ' ') + "Vencimento: 01/04/2024\r\n" +
      dashes + "\r\n\n" + "CNPJ: 12.345.678/0001-95     LANC/NUMERO: 000042/NF123\r\n\n" +
      "EMISSAO: 01/03/2024            VALOR:       1.234.567,89\r\n\n" + dashes + "\r\n\n" +
      "LANCAMENTO:       1.234.567,89     | PAGAR EM DINHEIRO\r\n\n\n" +
      "  DESCONTO:________________________|\r\n\n\n" +
      "     JUROS:________________________|\r\n\n\n" +
      "DEVOLUCOES:________________________|" + rule + "\r\n\n\n" +
      "VALOR PAGO:________________________|" + rule + "\r\n\n\n" +
      "CHEQUE No.:____________  BANCO:____|" + rule + "\r\n\n\n" +
      "     VISTO:________________________|" + rule + "\r\n\n" + dashes + "\r\n\n\n\n";
  EXPECT_EQ(home_.Read(kVoucherCopy), expected);
  int advances = 0;
  // The comparison adds 1 for each line feed. This checks the expected text itself against the
  // total the rules test requires.
  for (char c : expected) advances += c == '\n';
  EXPECT_EQ(advances, 33);
}

}  // namespace

namespace {

// A failed form call leaves "Z" at the final step: nothing is stored or
// audited, and the placeholder goes with the release.
TEST(Qvmap01Forms, AFailedFormCallNeverStores) {
  // The script is that of a good title up to FINAL1, where the form call fails instead of
  // answering "B". The failure reaches the caller as return code 1, and the empty file shows that
  // the number reserved by "A" was given back on this way out too.
  PayablesHome home;
  EXPECT_EQ(home.Run("QVMAP01", "expect ROTINA0\n  set LIMPAR 1\n  action A\n"
                                "expect ROTINA1\n  action 1\n"
                                "expect ROTINA2\n" + kTypedTitle + "  action X\n"
                                "expect FINAL1\n  fail 1\n"),
            1);
  EXPECT_THAT(home.Records(kTitleFile), IsEmpty());
  EXPECT_THAT(home.AuditLines(), IsEmpty());
}

}  // namespace
