// QVMAP05 run whole through the loader from dialog scripts: the start-up and
// its work folders, whole cycles from the drop folder to the register (a new
// supplier with two installments and its remembered values, a link by code
// with the repair of its digits, partial acceptance and the rest, a zero
// answer and a missing posting library stopping the hand-off), the refusals
// (already imported, cancelled, the grace period, a document that cannot be
// read), the cancellation toggle, the filters, a pick the list does not hold
// and a person file held elsewhere.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "finance/invoice_payables/document_reading.h"
#include "finance/invoice_payables/layout.h"
#include "platform/forms/definition_check.h"
#include "platform/sys/fields.h"
#include "platform/sys/text.h"
#include "tests/invoice_payables/import_home.h"
#include "tests/support/handler_front_end.h"

namespace qvmap05::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Action L at "LEITURA" is the go-on: it takes in what waits in the drop folder and opens the list
// if there is anything to show. These constants are script steps, joined in the order in which the
// program has to make its form calls.
const std::string kList = "expect LEITURA\n  action L\n";
// Action F at "LEITURA" ends the import, so scripts that return to that form finish with this
// step.
const std::string kLeave = "expect LEITURA\n  action F\n";
// The one document listed, picked.
const std::string kPickFirst = "expect LE-NOME\n  check QTDE 1\n  select LISTA 1\n";
// Comes before each "TESTA-CAD" question, not once per document: a code that fails to link brings
// it up again.
const std::string kNotFound = "expect MENSAGEM\n  message \"Cadastro fornecedor não localizado\"\n";

// The text goes into the quoted script string as it stands, so a backslash in it has to be doubled
// by the caller, as the person file's path is further down.
std::string Message(const std::string& text) { return "expect MENSAGEM\n  message \"" + text + "\"\n"; }

// One record of the register: 6 digits of document number, 14 of issuer and the situation, 21
// characters in all. Situation '0' marks an imported document and '1' a cancelled one.
std::string Register(const std::string& number, const std::string& issuer, char situation) {
  return number + issuer + situation;
}

// Holds the form definition against the offsets the program uses in its data block. A field moved
// on one side only would make form and program read different bytes.
TEST(Qvmap05Definition, MatchesTheDataBlock) {
  qv::forms::ProgramLayout layout{"QVMAP05", block::kVersion, block::kLength};
  layout.message_offset = block::kMessage.offset;
  layout.message_width = block::kMessage.width;
  // Each entry is name, offset and width. A list row is 191 wide: 21 bytes before ARQUIVO (264 +
  // 21 = 285), 90 of ARQUIVO (285 + 90 = 375) and 80 of TEXTO. Row 500 therefore starts at 264 +
  // 499 * 191 = 95573. Checking the first and the last row pins the row width as well as the
  // start.
  layout.fields = {{"NOME_ESCOLHIDO", 101, 90}, {"DATA_INICIAL", 209, 8},   {"COD_FORNECEDOR", 217, 6},
                   {"TIPO_EMITENTE", 223, 1},   {"NUMERO_FILTRO", 231, 6},  {"CANCELA_NUMERO", 237, 6},
                   {"CANCELA_CNPJ", 243, 14},   {"QTDE", 261, 3},           {"LISTA[1]", 264, 191},
                   {"LISTA[500]", 264 + 499 * 191, 191}, {"LISTA[1].ARQUIVO", 285, 90},
                   {"LISTA[1].TEXTO", 375, 80}};
  EXPECT_THAT(qv::forms::CheckDefinitionFile(
                  (qv::testing::BuildProgramFolder() / "QVMAP05.qvf").string(), layout),
              IsEmpty());
}

TEST(Qvmap05Start, WithoutADataRootTheImportEndsUnseen) {
  // The null entry stands for a missing file and the empty string for a file without content; both
  // have to end the same way.
  for (const char* ini : std::initializer_list<const char*>{"", nullptr}) {
    SCOPED_TRACE(ini == nullptr ? "no QVMAN.INI" : "an empty QVMAN.INI");
    ImportHome home;
    if (ini == nullptr) {
      std::filesystem::remove(home.Host("C/QV/PRG/QVMAN.INI"));
    } else {
      home.Write("C/QV/PRG/QVMAN.INI", ini);
    }
    // The script is empty because no form call is expected, not even the opening one. Ending
    // unseen still counts as success, hence the 0.
    EXPECT_EQ(home.Run(""), 0);
    EXPECT_THAT(home.Transcript(), IsEmpty());
    EXPECT_FALSE(home.Exists("C/QV/XML"));
    EXPECT_FALSE(home.Exists("C/QV/DTA/QVMAN21.DTA"));
  }
}

TEST(Qvmap05Start, WorkFoldersAndTheMemoryFileAreMadeAndLeavingAtOnceScansNothing) {
  ImportHome home;
  home.Drop("NOTA.XML", PublicDocument(kTwoInstallments));
  home.Run(kLeave);
  EXPECT_THAT(home.Failures(), IsEmpty());
  // The "-" is the opening call, which carries no procedure name; the tests that use handlers
  // answer it first, with a blank action.
  EXPECT_THAT(home.Procedures("QVMAP05"), ElementsAre("-", "LEITURA"));
  EXPECT_TRUE(std::filesystem::is_directory(home.Host("C/QV/NML")));
  EXPECT_TRUE(home.Exists("C/QV/DTA/QVMAN21.DTA"));
  EXPECT_THAT(home.Records(kMemoryFile), IsEmpty());
  EXPECT_TRUE(home.Exists("C/QV/XML/NOTA.XML")) << "nothing is taken in before a go-on";
  // The current folder belongs to the whole process, so this also shows that the import, which
  // runs inside the test, ends in the program folder.
  EXPECT_EQ(std::filesystem::current_path(), home.Host("C/QV/PRG"));

  // A memory file already there stays as it was.
  home.Put(kMemoryFile, {"000001000100020000000003"});
  // Second start on the same home: creating the memory file must depend on its absence, or each
  // start would wipe the remembered values.
  home.Run(kLeave);
  EXPECT_THAT(home.Records(kMemoryFile), ElementsAre("000001000100020000000003"));
}

// The two cases show the order of the start-up. With the drop folder blocked, the copy folder is
// not made either and the current folder does not end at the programs; with only the copy folder
// blocked, it does. Both give the same message and still reach "LEITURA".
TEST(Qvmap05Start, AWorkFolderThatCannotBeMadeIsSaidAndTheImportGoesOn) {
  struct Case {
    const char* blocked;
    bool copy_folder;  // C:\QV\NML made
    bool at_programs;  // the current folder ends at C:\QV\PRG
  } cases[] = {{"C/QV/XML", false, false}, {"C/QV/NML", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blocked);
    ImportHome home;
    // A plain file under the folder's name makes creating the folder fail without any change of
    // permissions.
    home.Write(c.blocked, "a file where the folder should be");
    home.Run(Message("Pastas de trabalho não criadas") + kLeave);
    EXPECT_THAT(home.Failures(), IsEmpty()) << home.Read("transcript.txt");
    EXPECT_EQ(std::filesystem::is_directory(home.Host("C/QV/NML")), c.copy_folder);
    EXPECT_EQ(std::filesystem::current_path() == home.Host("C/QV/PRG"), c.at_programs);
  }
}

// The longest path through a cycle: take in, list, pick, look the issuer up, register it, hand
// over both installments, then store the memory and the mark and delete the copy.
TEST(Qvmap05Cycle, ANewSupplierWithTwoInstallmentsAndItsRememberedValues) {
  ImportHome home;
  home.Drop(kTwoInstallments, PublicDocument(kTwoInstallments));
  // Code 000001 is taken by another company, so the look-up by CNPJ misses and the lowest free
  // code is 000002.
  home.Put(kPersonFile, {Person("000001", "11111111000111", "11.111.111/0001-11", "OUTRO")});
  // One scripted answer for two calls: 2.890,00 accepted, with three values to carry on. The
  // second call finds no line left, and the library then takes the whole amount offered.
  home.PostingAnswers("00000000289000 0001 0002 0000000003\n");
  home.Run(kList + kPickFirst + kNotFound + "expect TESTA-CAD\n  action I\n" + kLeave);
  EXPECT_THAT(home.Failures(), IsEmpty()) << home.Read("transcript.txt");

  const std::vector<std::string> persons = home.Records(kPersonFile);
  ASSERT_EQ(persons.size(), 2u);
  const std::string& p = persons[1];
  // The code fills bytes 0 to 5 and the digits bytes 6 to 19, so one comparison of 20 bytes covers
  // both.
  EXPECT_EQ(p.substr(0, 20), std::string("000002") + kIssuerCnpj);
  // The name field is 40 bytes in the single-byte character set of the records. After the
  // conversion É is one byte, so 32 characters and 8 blanks fill it exactly.
  EXPECT_EQ(p.substr(20, 40), qv::sys::FromUtf8("TESTE PRODUTOS MÉDICOS LTDA - ME        "));
  EXPECT_EQ(p.substr(165, 18), "75.335.849/0001-15");
  // The first call carries zeros in the three values, and the second carries what the library
  // returned for the first.
  EXPECT_THAT(home.PostingCalls(),
              ElementsAre(TwoInstallmentsCall("00000000289000", "25092018", "01", "000002"),
                          TwoInstallmentsCall("00000000289000", "04112018", "02", "000002",
                                              "0001 0002 0000000003")));
  // The supplier code 000002 followed by the three returned values 0001, 0002 and 0000000003, run
  // together without separators.
  EXPECT_THAT(home.Records(kMemoryFile), ElementsAre("000002000100020000000003"));
  EXPECT_THAT(home.Records(kRegisterFile), ElementsAre(Register("001687", kIssuerCnpj, '0')));
  // The document moves from the drop folder to the copy folder when it is taken in, and the copy
  // is deleted after the import, so neither folder may still hold it.
  EXPECT_THAT(home.Files(), ::testing::Not(::testing::Contains(::testing::HasSubstr("C/QV/NML/"))));
  EXPECT_THAT(home.Files(), ::testing::Not(::testing::Contains(::testing::HasSubstr("C/QV/XML/"))));
}

// A code links when the person's written CNPJ agrees with the issuer's, even if the stored digits
// do not. The look-up goes by the stored digits, which is why person 7 is missed at first and why
// the digits are repaired on linking.
TEST(Qvmap05Cycle, ALinkByCodeRepairsThePersonsDigits) {
  ImportHome home;
  home.Drop("NOTA.XML", PublicDocument(kTwoInstallments));
  // Person 7 shows the issuer's CNPJ but its digits were never filled in;
  // person 5 is another company.
  const std::string seven = Person("000007", "00000000000000", "75.335.849/0001-15", "FORNECEDOR SETE");
  home.Put(kPersonFile, {Person("000005", "22222222000122", "22.222.222/0001-22"), seven});
  home.Run(kList + kPickFirst + kNotFound +
           "expect TESTA-CAD\n  set COD_FORNECEDOR 000009\n  action 0\n" + kNotFound +
           "expect TESTA-CAD\n  set COD_FORNECEDOR 000005\n  action 0\n" +
           Message("CNPJ/CPF não coincidente") + kNotFound +
           "expect TESTA-CAD\n  set COD_FORNECEDOR 000007\n  action 0\n" + kLeave);
  EXPECT_THAT(home.Failures(), IsEmpty()) << home.Read("transcript.txt");
  std::string repaired = seven;
  repaired.replace(6, 14, kIssuerCnpj);
  EXPECT_EQ(home.Records(kPersonFile).at(1), repaired) << "only the digits change";
  EXPECT_EQ(home.PostingCalls().size(), 2u);
  // The code starts at 40 because the items before it take 14, 8, 6 and 8 characters, each
  // followed by a blank: 15 + 9 + 7 + 9 = 40.
  EXPECT_EQ(home.PostingCalls()[0].substr(40, 6), "000007");
  EXPECT_THAT(home.Records(kRegisterFile), ElementsAre(Register("001687", kIssuerCnpj, '0')));
}

TEST(Qvmap05Cycle, AnIssuerOnFileIsTakenWithoutAQuestion) {
  ImportHome home;
  home.Drop("NOTA.XML", PublicDocument(kTwoInstallments));
  home.Put(kPersonFile, {Person("000004", kIssuerCnpj, "75.335.849/0001-15")});
  // The library takes 1.000,00 of the first installment and all of the
  // second; the rest, 1.890,00, is offered due with the second.
  home.PostingAnswers("00000000100000\n");
  home.Run(kList + kPickFirst + kLeave);
  EXPECT_THAT(home.Failures(), IsEmpty()) << home.Read("transcript.txt");
  // The tenth item counts calls, not installments: the remainder, 2.890,00 - 1.000,00, goes out as
  // 03, after both installments have been offered.
  EXPECT_THAT(home.PostingCalls(),
              ElementsAre(TwoInstallmentsCall("00000000289000", "25092018", "01", "000004"),
                          TwoInstallmentsCall("00000000289000", "04112018", "02", "000004"),
                          TwoInstallmentsCall("00000000189000", "04112018", "03", "000004")));
  EXPECT_THAT(home.Records(kRegisterFile), ElementsAre(Register("001687", kIssuerCnpj, '0')));
  EXPECT_THAT(home.Records(kMemoryFile), IsEmpty()) << "nothing to remember: items 8 and 9 are zero";
}

TEST(Qvmap05Cycle, ADroppedNameOfAnyFormIsListedAndImported) {
  // In these names a blank, hyphen or underscore turns into 0 before the first dot and into a
  // blank after it, and letters become capitals. The long name is cut to the 90 characters of the
  // ARQUIVO column with its extension kept: 3 + 83 + 4 = 90, so 30 of its 113 x's go.
  const struct {
    std::string dropped, listed;
  } cases[] = {
      {"Teste Produtos S.A. NF 1687.xml", "TESTE0PRODUTOS0S.A. NF 1687.XML"},
      {"nota.v-1.xml", "NOTA.V 1.XML"},
      {"NFe.2020_01.xml", "NFE.2020 01.XML"},
      {"nf-" + std::string(113, 'x') + ".xml", "NF0" + std::string(83, 'X') + ".XML"},  // 120 characters
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dropped);
    ImportHome home;
    home.Drop(c.dropped, PublicDocument(kTwoInstallments));
    home.Put(kPersonFile, {Person("000004", kIssuerCnpj, "75.335.849/0001-15")});
    // The rows past the one listed are blank, their digit columns too.
    home.Run(kList + "expect LE-NOME\n  check QTDE 1\n  check LISTA[1].ARQUIVO raw \"" + c.listed +
             "\"\n  check LISTA[2] raw \"\"\n  check LISTA[500] raw \"\"\n  select LISTA 1\n" + kLeave);
    EXPECT_THAT(home.Failures(), IsEmpty()) << home.Read("transcript.txt");
    // Two calls prove that the listed name leads back to the copy: a copy stored under a name
    // other than the one listed could not be opened by the pick.
    EXPECT_EQ(home.PostingCalls().size(), 2u);
    EXPECT_THAT(home.Records(kRegisterFile), ElementsAre(Register("001687", kIssuerCnpj, '0')));
    EXPECT_THAT(home.Files(), ::testing::Not(::testing::Contains(::testing::HasSubstr("C/QV/NML/"))));
    EXPECT_THAT(home.Files(), ::testing::Not(::testing::Contains(::testing::HasSubstr("C/QV/XML/"))));
  }
}

// The mark is written only after a complete hand-off. Without it the document is still on the list
// in the next cycle and is not refused as already imported.
TEST(Qvmap05Cycle, AStoppedHandOffLeavesTheDocumentListedAndUnmarked) {
  struct Case {
    const char* what;
    bool library;
    const char* answers;
    std::string message;
    int calls;
  } cases[] = {
      // The first cycle's second call answers zero, the next cycle's first.
      {"a zero answer", true, "00000000289000 0001 0002 0000000003\n00000000000000\n00000000000000\n", "", 3},
      {"no posting library", false, "", Message("Módulo não localizado"), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ImportHome home;
    if (!c.library) std::filesystem::remove(home.Host("C/QV/PRG/QVMAP05A.so"));
    home.Drop("NOTA.XML", PublicDocument(kTwoInstallments));
    home.Put(kPersonFile, {Person("000004", kIssuerCnpj, "75.335.849/0001-15")});
    home.PostingAnswers(c.answers);
    // Two cycles in one run. With the scripted answers the first makes two calls, the second of
    // them answered zero, and the next cycle stops at its first: 2 + 1 = 3. A zero answer stops
    // without a message, while a missing library is reported in each cycle.
    home.Run(kList + kPickFirst + c.message + kList + kPickFirst + c.message + kLeave);
    EXPECT_THAT(home.Failures(), IsEmpty()) << home.Read("transcript.txt");
    EXPECT_EQ(home.PostingCalls().size(), static_cast<std::size_t>(c.calls));
    EXPECT_THAT(home.Records(kRegisterFile), IsEmpty());
    EXPECT_THAT(home.Records(kMemoryFile), IsEmpty()) << "a stopped hand-off remembers nothing";
    EXPECT_TRUE(home.Exists("C/QV/NML/NOTA.XML"));
  }
}

// Number and issuer in the register decide whether a document was imported, not its file name.
// Both runs share one home, so the register of the first is what refuses the second.
TEST(Qvmap05Cycle, ADocumentImportedBeforeIsRefusedAndItsNewCopyGoes) {
  ImportHome home;
  home.Put(kPersonFile, {Person("000004", kIssuerCnpj, "75.335.849/0001-15")});
  home.Drop("NOTA.XML", PublicDocument(kTwoInstallments));
  home.Run(kList + kPickFirst + kLeave);
  home.Drop("nota.xml", PublicDocument(kTwoInstallments));
  // Refused; then nothing is waiting, so the next go-on comes straight back.
  home.Run(kList + kPickFirst + Message("Documento já importado") + kList + kLeave);
  EXPECT_THAT(home.Failures(), IsEmpty()) << home.Read("transcript.txt");
  EXPECT_FALSE(home.Exists("C/QV/NML/NOTA.XML"));
  // The log grows over both runs, so a count still at 2 means that the second run never reached
  // the library.
  EXPECT_EQ(home.PostingCalls().size(), 2u) << "only the first import handed installments over";
  EXPECT_THAT(home.Records(kRegisterFile), ElementsAre(Register("001687", kIssuerCnpj, '0')));
}

// Action G works as a switch on number and issuer: with no record it writes one with situation 1,
// and with a cancelled record it removes it. The three runs go from nothing to cancelled, back to
// nothing, and then to imported.
TEST(Qvmap05Cycle, TheCancellationToggleRefusesTheDocumentUntilTakenBack) {
  ImportHome home;
  home.Put(kPersonFile, {Person("000004", kIssuerCnpj, "75.335.849/0001-15")});
  const std::string cancel = std::string("expect LEITURA\n  set CANCELA_NUMERO 001687\n  set CANCELA_CNPJ ") +
                             kIssuerCnpj + "\n  action G\n";
  // Zeros register nothing.
  home.Run("expect LEITURA\n  set CANCELA_NUMERO 001687\n  action G\n" + cancel + kLeave);
  EXPECT_THAT(home.Failures(), IsEmpty()) << home.Read("transcript.txt");
  EXPECT_THAT(home.Records(kRegisterFile), ElementsAre(Register("001687", kIssuerCnpj, '1')));

  home.Drop("NOTA.XML", PublicDocument(kTwoInstallments));
  // The refusal comes after the pick and deletes the copy, so taking the cancellation back does
  // not bring the document back; it has to be dropped again.
  home.Run(kList + kPickFirst + Message("Documento cancelado pelo emissor") + cancel + kLeave);
  EXPECT_THAT(home.Failures(), IsEmpty()) << home.Read("transcript.txt");
  EXPECT_FALSE(home.Exists("C/QV/NML/NOTA.XML"));
  EXPECT_THAT(home.Records(kRegisterFile), IsEmpty()) << "the second G takes it back";
  EXPECT_THAT(home.PostingCalls(), IsEmpty());

  // Taken back, the document dropped again is imported.
  home.Drop("NOTA.XML", PublicDocument(kTwoInstallments));
  home.Run(kList + kPickFirst + kLeave);
  EXPECT_THAT(home.Records(kRegisterFile), ElementsAre(Register("001687", kIssuerCnpj, '0')));
}

// Unlike the refusals for an imported or cancelled document, this one keeps the copy, since the
// document becomes importable just by waiting. The second pick in the same run shows that it is
// still listed.
TEST(Qvmap05Cycle, ADocumentIssuedTodayWaitsForTheNextDay) {
  ImportHome home;
  home.Put(kPersonFile, {Person("000004", kIssuerCnpj, "75.335.849/0001-15")});
  home.Drop("NOTA.XML", PublicDocument(kTwoInstallments));
  // The clock is fixed on the issue date and later one day after it, which makes the result
  // independent of the day the test runs.
  home.FixClock("20180816", "090000");
  home.Run(kList + kPickFirst + Message("Documento em prazo de carência") + kList + kPickFirst +
           Message("Documento em prazo de carência") + kLeave);
  EXPECT_THAT(home.Failures(), IsEmpty()) << home.Read("transcript.txt");
  EXPECT_TRUE(home.Exists("C/QV/NML/NOTA.XML"));
  EXPECT_THAT(home.Records(kRegisterFile), IsEmpty());
  home.FixClock("20180817", "090000");
  home.Run(kList + kPickFirst + kLeave);
  EXPECT_THAT(home.Records(kRegisterFile), ElementsAre(Register("001687", kIssuerCnpj, '0')));
}

// The two filters differ in effect: the number only leaves a document off the list, while the
// first date removes the copy from the folder.
TEST(Qvmap05Cycle, TheFiltersHideByNumberAndDeleteByDateAndTheDateIsAskedAfresh) {
  ImportHome home;
  home.Drop("A.XML", PublicDocument(kTwoInstallments));                                        // 2018
  home.Drop("B.XML", PublicDocument("42210775277525000178550030000266631762885493-procNFe.xml"));  // 2021
  // A.XML is hidden in the first listing and deleted in the second, so the third, with neither
  // filter set, still counts 1. The number has to be put back to 000000, which means no filter.
  // Action C returns to "LEITURA"; action F ends the import from the list itself.
  home.Run("expect LEITURA\n  set NUMERO_FILTRO 026663\n  action L\n"
           "expect LE-NOME\n  check QTDE 1\n  check LISTA[1].ARQUIVO B.XML\n  action C\n"
           "expect LEITURA\n  set NUMERO_FILTRO 000000\n  set DATA_INICIAL 01012019\n  action L\n"
           "expect LE-NOME\n  check QTDE 1\n  check LISTA[1].ARQUIVO B.XML\n  action C\n"
           // The date typed before is kept as YYYYMMDD, and asked for again.
           "expect LEITURA\n  check DATA_INICIAL 00000000\n  action L\n"
           "expect LE-NOME\n  check QTDE 1\n  action F\n");
  EXPECT_THAT(home.Failures(), IsEmpty()) << home.Read("transcript.txt");
  EXPECT_FALSE(home.Exists("C/QV/NML/A.XML")) << "issued before the first date: deleted";
  EXPECT_TRUE(home.Exists("C/QV/NML/B.XML"));
}

// The text breaks off inside open elements, so there is no issue date to compare. A first date in
// 2030 would remove any document issued earlier, yet this one has to stay, with its reason shown
// both in the row and after the pick.
TEST(Qvmap05Cycle, ADocumentThatCannotBeReadIsListedWithItsReasonAndNeverImported) {
  ImportHome home;
  home.Drop("RUIM.XML", "<nfeProc><NFe><infNFe><ide><nNF>12</nNF>");
  const std::string reason = std::string(ProblemText(DocumentProblem::kInvalidXml));
  home.Run("expect LEITURA\n  set DATA_INICIAL 01012030\n  action L\n"
           "expect LE-NOME\n  check LISTA[1].ARQUIVO RUIM.XML\n  check LISTA[1].TEXTO \"" + reason +
           "\"\n  select LISTA 1\n" + Message(reason) + kLeave);
  EXPECT_THAT(home.Failures(), IsEmpty()) << home.Read("transcript.txt");
  EXPECT_TRUE(home.Exists("C/QV/NML/RUIM.XML")) << "the date filter never deletes it";
  EXPECT_THAT(home.Records(kRegisterFile), IsEmpty());
  EXPECT_THAT(home.Records(kPersonFile), IsEmpty());
}

// A script can select only a row that is shown, so handlers write the chosen name straight into
// the data block. The name has to equal a listed one as text: existing in the folder, or leading
// to the listed copy by a detour, is not enough.
TEST(Qvmap05Cycle, APickTheListDoesNotHoldReadsAndDeletesNothing) {
  ImportHome home;
  home.Put(kPersonFile, {Person("000004", kIssuerCnpj, "75.335.849/0001-15")});
  home.Drop("NOTA.XML", PublicDocument(kTwoInstallments));
  home.Write("C/QV/NML/OUTRA.DOC", PublicDocument(kTwoInstallments));  // not a listed copy
  auto fe = qv::forms::UseHandlers();
  std::vector<std::string> procedures;
  auto answer = [&](std::string procedure, char action, std::string chosen = "") {
    // The handler runs later, inside home.Call(), when the parameters of answer are gone; it
    // therefore holds its own copies of them and refers only to the list of procedures. A call for
    // another procedure gets 10, a failure, so an unexpected form cannot pass unnoticed.
    fe->Add([&procedures, procedure, action, chosen](qv::forms::FormCall& call) {
      procedures.push_back(call.procedure_name());
      if (call.procedure_name() != procedure) return 10;
      if (!chosen.empty()) {
        // Blanked first because the field is 90 wide and a longer name from an earlier pick would
        // otherwise leave its tail behind.
        std::memset(call.data() + block::kChosenName.offset, ' ', block::kChosenName.width);
        std::memcpy(call.data() + block::kChosenName.offset, chosen.data(), chosen.size());
      }
      call.set_action(action);
      return 0;
    });
  };
  answer("", ' ');
  for (const char* name : {"OUTRA.DOC", "..\\XML\\NOTA.XML", "NOTA.XML\\..\\NOTA.XML", ""}) {
    answer("LEITURA", 'L');
    answer("LE-NOME", 'I', name);
  }
  answer("LEITURA", 'F');
  home.Call();
  // One opening call, four rounds of "LEITURA" and "LE-NOME", and the last "LEITURA": 1 + 4 * 2 +
  // 1 = 10. Each bad pick thus leads straight back, with no message between.
  EXPECT_EQ(procedures.size(), 10u);
  EXPECT_TRUE(home.Exists("C/QV/NML/OUTRA.DOC"));
  EXPECT_TRUE(home.Exists("C/QV/NML/NOTA.XML"));
  EXPECT_THAT(home.PostingCalls(), IsEmpty());
  EXPECT_THAT(home.Records(kRegisterFile), IsEmpty());
}

// Either file being locked stops the cycle before the hand-off, and the import returns to
// "LEITURA" instead of ending. Only the message for the person file names the path.
TEST(Qvmap05Cycle, AFileHeldElsewhereIsSaidAndTheCopyStays) {
  struct Case {
    const char* file;
    const char* message;
  } cases[] = {{kPersonFile, "Arquivo bloqueado - C:\\\\QV\\\\DTA\\\\QVMAN12.DTA"},
               {kRegisterFile, "Arquivo bloqueado"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ImportHome home;
    home.Put(kRegisterFile, {});
    home.Drop("NOTA.XML", PublicDocument(kTwoInstallments));
    FileHolder holder(c.file);
    // If the lock were not really held, the run would take another path and its failures would say
    // nothing about locking.
    ASSERT_TRUE(holder.holding());
    home.Run(kList + kPickFirst + Message(c.message) + kLeave);
    EXPECT_THAT(home.Failures(), IsEmpty()) << home.Read("transcript.txt");
    EXPECT_TRUE(home.Exists("C/QV/NML/NOTA.XML"));
    EXPECT_THAT(home.PostingCalls(), IsEmpty());
  }
}

// The register taken by another workstation while the user answers
// "TESTA-CAD": the check let the document through, the installments go to the
// posting library, the mark is refused. The user is told, the copy stays, and
// the supplier memory is not stored without the mark.
TEST(Qvmap05Cycle, AMarkRefusedAfterTheHandOffIsSaidAndTheCopyStays) {
  ImportHome home;
  home.Drop("NOTA.XML", PublicDocument(kTwoInstallments));
  home.PostingAnswers("00000000289000 0001 0002 0000000003\n");  // values to remember
  auto fe = qv::forms::UseHandlers();
  // Lives outside the handlers so that the lock lasts from "TESTA-CAD" to the end of the test.
  // Declared after home, it is also released before home is torn down.
  std::unique_ptr<FileHolder> holder;
  std::vector<std::string> messages;
  // These handlers answer whatever call comes next without checking its name, so the order of the
  // seven answers below has to match the program's calls exactly.
  auto answer = [&](char action, bool pick = false) {
    fe->Add([&, action, pick](qv::forms::FormCall& call) {
      if (call.procedure_name() == "MENSAGEM") {
        messages.push_back(std::string(qv::sys::TrimRight(std::string_view(call.data() + 1, 100))));
      }
      // Locking here, and not before the run, is the point: the register has been checked by now
      // but not yet marked.
      if (call.procedure_name() == "TESTA-CAD") holder = std::make_unique<FileHolder>(kRegisterFile);
      // Only 8 bytes are written, which relies on the rest of the field being blank; this is the
      // only pick of the run.
      if (pick) std::memcpy(call.data() + block::kChosenName.offset, "NOTA.XML", 8);
      call.set_action(action);
      return 0;
    });
  };
  answer(' ');
  answer('L');
  answer('I', true);
  answer('0');  // "Cadastro fornecedor não localizado"
  answer('I');  // "TESTA-CAD": register the issuer
  answer('0');  // the refused mark
  answer('F');
  home.Call();
  ASSERT_TRUE(holder != nullptr && holder->holding());
  // No handler left over means that the import went on to "LEITURA" after the refused mark and was
  // left there by F.
  EXPECT_EQ(fe->pending(), 0u);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1], qv::sys::FromUtf8("Parcelas entregues, documento não registrado - Arquivo bloqueado"));
  // Both installments were already with the library when the mark failed, which is why the message
  // says they were handed over.
  EXPECT_EQ(home.PostingCalls().size(), 2u);
  EXPECT_TRUE(home.Exists("C/QV/NML/NOTA.XML"));
  // The memory and the mark are stored together or not at all.
  EXPECT_THAT(home.Records(kMemoryFile), IsEmpty());
}

// Action N ends only the cycle and returns to "LEITURA". A form call that fails ends the whole
// import, so that script must not expect another form.
TEST(Qvmap05Cycle, GivingTheIssuerUpOrAFailedQuestionImportsNothing) {
  for (const char* answer : {"  action N\n", "  fail 12\n"}) {
    SCOPED_TRACE(answer);
    ImportHome home;
    home.Drop("NOTA.XML", PublicDocument(kTwoInstallments));
    const bool failed = std::string(answer).find("fail") != std::string::npos;
    home.Run(kList + kPickFirst + kNotFound + "expect TESTA-CAD\n" + answer + (failed ? "" : kLeave));
    EXPECT_THAT(home.Failures(), IsEmpty()) << home.Read("transcript.txt");
    // A failed form call ends the import: no "LEITURA" after it.
    EXPECT_EQ(home.Procedures("QVMAP05").back(), failed ? "TESTA-CAD" : "LEITURA");
    EXPECT_THAT(home.Records(kPersonFile), IsEmpty());
    EXPECT_THAT(home.PostingCalls(), IsEmpty());
    EXPECT_TRUE(home.Exists("C/QV/NML/NOTA.XML"));
  }
}

}  // namespace
}  // namespace qvmap05::testing
