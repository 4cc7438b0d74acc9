// The issuer look-up on a person file of a throw-away workstation: found by
// CNPJ (the first written of two), the dialogue of a code that is not on
// file, of a code whose person shows other digits and of one that links and
// has its digits repaired, a new supplier under the lowest free code, giving
// up and a failed form call; and the file-status message as a table.
#include "finance/invoice_payables/issuer.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <deque>
#include <set>

#include "common/records/person_record.h"
#include "platform/sys/fields.h"
#include "platform/sys/text.h"
#include "tests/support/temp_workstation.h"

namespace {

namespace rf = qv::rf;
using qvmap05::IssuerAnswer;
using qvmap05::IssuerOutcome;

constexpr char kIssuer[] = "00012345678909";

std::string Person(const std::string& code, const std::string& digits, const std::string& display) {
  std::string rec(qv::records::kPersonRecordLength, ' ');
  qv::records::NewPersonRecord(rec.data(), code);
  qv::sys::PutBytes(rec.data(), 6, 14, digits);
  qv::sys::PutBytes(rec.data(), 165, 18, display);
  return rec;
}

class Issuer : public ::testing::Test {
 protected:
  qv::testing::TempWorkstation ws{"payimp-issuer"};
  rf::RecordFile persons{qv::records::PersonFileDescriptor()};
  std::deque<IssuerAnswer> answers;
  std::vector<std::string> messages;
  qvmap05::IssuerDialogue dialogue{
      [this](const std::string& m) { messages.push_back(m); },
      [this]() {
        IssuerAnswer a;
        a.kind = IssuerAnswer::kFormFailed;
        if (!answers.empty()) a = answers.front(), answers.pop_front();
        return a;
      }};
  std::string issuer = Person("000000", kIssuer, "    123.456.789-09");

  void SetUp() override {
    persons.set_path("C:\\QV\\DTA\\QVMAN12.DTA");
    ASSERT_TRUE(persons.Open(rf::OpenMode::kUpdate).ok());
  }
  void Add(const std::string& rec) {
    persons.SetRecord(rec);
    ASSERT_TRUE(persons.Write().ok());
  }
  void Answer(IssuerAnswer::Kind k, const std::string& code = "") { answers.push_back({k, code}); }
  IssuerOutcome Look(const std::string& id = kIssuer) {
    return qvmap05::LookUpIssuer(persons, id, &issuer, dialogue);
  }
  std::string Code() const { return issuer.substr(0, 6); }
  std::string Stored(const std::string& code) {
    persons.set_key_of_reference(0);
    qv::sys::PutBytes(persons.record(), 0, 6, code);
    return persons.ReadKey().ok() ? std::string(persons.record_view()) : "";
  }
};

TEST_F(Issuer, FoundByItsIdentifierTheFirstWrittenOfTwo) {
  Add(Person("000007", kIssuer, "123.456.789-09"));
  Add(Person("000002", kIssuer, "123.456.789-09"));
  EXPECT_EQ(Look(), IssuerOutcome::kFound);
  EXPECT_EQ(Code(), "000007");
  EXPECT_TRUE(messages.empty());
}

TEST_F(Issuer, TheDialogueUntilACodeLinksAndItsDigitsAreRepaired) {
  Add(Person("000003", "11222333000181", "11.222.333/0001-81"));
  Add(Person("000004", "00000000000000", " 123 456 789 / 09"));
  Answer(IssuerAnswer::kCode, "000009");  // not on file
  Answer(IssuerAnswer::kCode, "000003");  // other digits
  Answer(IssuerAnswer::kCode, "000004");  // the same CPF, written otherwise
  EXPECT_EQ(Look(), IssuerOutcome::kLinked);
  EXPECT_EQ(Code(), "000004");
  EXPECT_EQ(messages, (std::vector<std::string>{qvmap05::kIssuerNotFoundText, qvmap05::kIssuerNotFoundText,
                                                qvmap05::kIssuerMismatchText, qvmap05::kIssuerNotFoundText}));
  const std::string stored = Stored("000004");
  EXPECT_EQ(stored.substr(6, 14), kIssuer);
  EXPECT_EQ(stored.substr(20, 300), Person("000004", kIssuer, " 123 456 789 / 09").substr(20, 300));
}

TEST_F(Issuer, ANewSupplierTakesTheLowestFreeCode) {
  const struct {
    std::vector<std::string> codes;
    const char* expected;
  } cases[] = {{{}, "000001"},                                // an empty file
               {{"000002", "000003", "000005"}, "000004"},  // 1, 2, 3 and 5 on file
               {{}, "000006"}};                             // 1 to 5 on file
  char last = '0';
  for (const auto& c : cases) {
    for (const std::string& code : c.codes) Add(Person(code, "99999999999999", ""));
    Answer(IssuerAnswer::kRegister);
    const std::string id = std::string("1122233300018") + ++last;  // a new issuer each time
    issuer = Person("000000", id, "");
    EXPECT_EQ(Look(id), IssuerOutcome::kRegistered);
    EXPECT_EQ(Code(), c.expected);
    EXPECT_EQ(Stored(c.expected), issuer);
  }
}

TEST_F(Issuer, GivingUpAndAFailedFormCallWriteNothing) {
  Answer(IssuerAnswer::kGiveUp);
  EXPECT_EQ(Look(), IssuerOutcome::kGivenUp);
  EXPECT_EQ(Code(), "000000");
  Answer(IssuerAnswer::kCode, "000009");
  EXPECT_EQ(Look(), IssuerOutcome::kGivenUp);  // the form fails after the code
  rf::Status s;
  EXPECT_EQ(qvmap05::LowestFreeCode(persons, &s), "000001");
}

// Two workstations registering new suppliers at once: a code taken between
// one's search and its write sends it on to the next free code, so no
// registration is lost and no two persons share a code.
TEST_F(Issuer, TwoProcessesRegisteringAtOnceGetDifferentCodes) {
  persons.Close();
  constexpr int kEach = 15;
  pid_t children[2];
  for (int c = 0; c < 2; ++c) {
    children[c] = fork();
    ASSERT_GE(children[c], 0);
    if (children[c] == 0) {
      rf::RecordFile mine(qv::records::PersonFileDescriptor());
      mine.set_path("C:\\QV\\DTA\\QVMAN12.DTA");
      if (!mine.Open(rf::OpenMode::kUpdate).ok()) _exit(2);
      qvmap05::IssuerDialogue d{[](const std::string&) {}, [] { return IssuerAnswer{IssuerAnswer::kRegister, ""}; }};
      for (int i = 0; i < kEach; ++i) {
        char id[16];
        std::snprintf(id, sizeof id, "%d%013d", c + 1, i);
        std::string rec = Person("000000", id, "");
        if (qvmap05::LookUpIssuer(mine, id, &rec, d) != IssuerOutcome::kRegistered) _exit(1);
      }
      mine.Close();
      _exit(0);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  ASSERT_TRUE(persons.Open(rf::OpenMode::kInput).ok());
  std::set<std::string> codes;
  persons.set_key_of_reference(0);
  qv::sys::PutBytes(persons.record(), 0, 6, "000000");
  rf::Status s = persons.Start(rf::Relation::kGreater, 6);
  while (s.ok() && (s = persons.ReadNext()).ok()) codes.insert(std::string(persons.record_view().substr(0, 6)));
  EXPECT_EQ(codes.size(), 2u * kEach);
  EXPECT_EQ(*codes.rbegin(), "000030");
}

TEST(FileStatusMessage, Table) {
  const struct {
    int number;
    const char* text;
    bool known;
  } cases[] = {
      {65, "Arquivo bloqueado - C:\\QV\\DTA\\QVMAN12.DTA", true},
      {68, "Registro bloqueado - C:\\QV\\DTA\\QVMAN12.DTA", true},
      {138, "Arquivo bloqueado - C:\\QV\\DTA\\QVMAN12.DTA", true},
      {0, "Erro indeterminado: 000 - C:\\QV\\DTA\\QVMAN12.DTA", false},
      {255, "Erro indeterminado: 255 - C:\\QV\\DTA\\QVMAN12.DTA", false},
  };
  for (const auto& c : cases) {
    bool known = !c.known;
    EXPECT_EQ(qvmap05::FileStatusMessage(rf::Status::Runtime(c.number), "C:\\QV\\DTA\\QVMAN12.DTA", &known),
              c.text);
    EXPECT_EQ(known, c.known) << c.number;
  }
  bool known = true;
  EXPECT_EQ(qvmap05::FileStatusMessage(rf::Status::Runtime(65), "D:\\DADOS\\EMPRESA\\QV\\DTA\\QVMAN12.DTA", &known),
            "Arquivo bloqueado - D:\\DADOS\\EMPRESA\\QV\\DTA\\Q");
  EXPECT_EQ(qvmap05::FileStatusMessage(rf::Status::Runtime(65), "C:\\A  B", &known), "Arquivo bloqueado - C:\\A");
}

}  // namespace
