// The worked script of docs/QVMAP05.md, run as the page gives it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/invoice_payables/import_home.h"
#include "tests/support/text_files.h"

namespace qvmap05::testing {
namespace {

using qv::testing::PageScript;

// Runs the page's own script against one dropped NF-e and checks what the run leaves behind: the
// person record, the register, the posting calls and the missing copy.
TEST(InvoicePayablesDocs, WorkedScriptRuns) {
  const std::string script = PageScript(QV_SOURCE_DIR "/docs/QVMAP05.md");
  ASSERT_FALSE(script.empty());
  ImportHome home;
  home.Drop(kTwoInstallments, PublicDocument(kTwoInstallments));
  EXPECT_EQ(home.Run(script), 0);
  EXPECT_THAT(home.Failures(), ::testing::IsEmpty()) << home.Read("transcript.txt");
  const std::vector<std::string> persons = home.Records(kPersonFile);
  ASSERT_EQ(persons.size(), 1u);
  // Six digits of person number and fourteen of CNPJ fill the first 20 columns; the same 000001
  // closes both posting calls below.
  EXPECT_EQ(persons[0].substr(0, 20), std::string("000001") + kIssuerCnpj);
  EXPECT_THAT(home.Records(kRegisterFile), ::testing::ElementsAre(std::string("001687") + kIssuerCnpj + "0"));
  // ElementsAre checks order and count too, so a third call or swapped installments fail.
  EXPECT_THAT(home.PostingCalls(),
              ::testing::ElementsAre(TwoInstallmentsCall("00000000289000", "25092018", "01", "000001"),
                                     TwoInstallmentsCall("00000000289000", "04112018", "02", "000001")));
  EXPECT_FALSE(home.Exists(std::string("C/QV/NML/") + kTwoInstallmentsCopy));
}

}  // namespace
}  // namespace qvmap05::testing
