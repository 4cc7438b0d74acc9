// The register of imported and cancelled documents: the road of one key
// through check, mark and toggle, two issuers of one number, the grace rule,
// and a register that cannot be opened refusing the document with its
// status text instead of letting it through.
#include "finance/invoice_payables/document_register.h"

#include <gtest/gtest.h>

#include "tests/support/temp_workstation.h"

namespace {

using qvmap05::RegisterAnswer;

constexpr char kPath[] = "C:\\QV\\DTA\\QVMAN22.DTA";
constexpr char kIssuer[] = "11222333000181";

class Register : public ::testing::Test {
 protected:
  qv::testing::TempWorkstation ws{"payimp-reg"};
  RegisterAnswer Check(const char* number, const char* issuer = kIssuer) {
    return qvmap05::CheckDocumentRegister(kPath, number, issuer).answer;
  }
};

TEST_F(Register, CheckMarkAndToggleAlongTheRoadOfAKey) {
  EXPECT_EQ(Check("000123"), RegisterAnswer::kGoOn);  // a missing register is created empty
  EXPECT_TRUE(ws.Exists("C/QV/DTA/QVMAN22.DTA"));
  EXPECT_TRUE(qvmap05::MarkDocumentImported(kPath, "000123", kIssuer).ok());
  const qvmap05::RegisterCheck again = qvmap05::CheckDocumentRegister(kPath, "000123", kIssuer);
  EXPECT_EQ(again.answer, RegisterAnswer::kImported);
  EXPECT_EQ(again.text, "Documento já importado ");
  EXPECT_TRUE(qvmap05::MarkDocumentImported(kPath, "000123", kIssuer).ok());  // already there
  EXPECT_EQ(Check("000123", "99888777000166"), RegisterAnswer::kGoOn);     // another issuer

  EXPECT_TRUE(qvmap05::ToggleCancelledDocument(kPath, "000123", kIssuer).ok());  // mark taken off
  EXPECT_EQ(Check("000123"), RegisterAnswer::kGoOn);
  EXPECT_TRUE(qvmap05::ToggleCancelledDocument(kPath, "000123", kIssuer).ok());
  const qvmap05::RegisterCheck cancelled = qvmap05::CheckDocumentRegister(kPath, "000123", kIssuer);
  EXPECT_EQ(cancelled.answer, RegisterAnswer::kCancelled);
  EXPECT_EQ(cancelled.text, "Documento cancelado pelo emissor   ");
  EXPECT_TRUE(qvmap05::ToggleCancelledDocument(kPath, "000123", kIssuer).ok());
  EXPECT_EQ(Check("000123"), RegisterAnswer::kGoOn);

  EXPECT_TRUE(qvmap05::ToggleCancelledDocument(kPath, "000000", kIssuer).ok());  // nothing done
  EXPECT_TRUE(qvmap05::ToggleCancelledDocument(kPath, "000777", "00000000000000").ok());
  EXPECT_EQ(Check("000000"), RegisterAnswer::kGoOn);
  EXPECT_EQ(ws.Read("C/QV/DTA/QVMAN22.DTA").find("000777"), std::string::npos);
}

TEST_F(Register, ARegisterThatCannotBeOpenedRefusesTheDocumentWithItsStatusText) {
  constexpr char kNowhere[] = "C:\\NADA\\QVMAN22.DTA";  // a host folder on either backend
  const qvmap05::RegisterCheck c = qvmap05::CheckDocumentRegister(kNowhere, "000123", kIssuer);
  EXPECT_EQ(c.answer, RegisterAnswer::kFailed);
  EXPECT_FALSE(c.text.empty());
  EXPECT_FALSE(qvmap05::MarkDocumentImported(kNowhere, "000123", kIssuer).ok());
  EXPECT_FALSE(qvmap05::ToggleCancelledDocument(kNowhere, "000123", kIssuer).ok());
}

TEST(GraceRule, OnlyTheCurrentDayWaits) {
  EXPECT_TRUE(qvmap05::InGracePeriod("20240305", "20240305"));
  EXPECT_FALSE(qvmap05::InGracePeriod("20240304", "20240305"));
  EXPECT_FALSE(qvmap05::InGracePeriod("20240306", "20240305"));
  EXPECT_FALSE(qvmap05::InGracePeriod("00000000", "20240305"));
}

}  // namespace
