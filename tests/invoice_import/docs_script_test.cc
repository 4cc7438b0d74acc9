// The worked scripts of docs/QVMANX1.md and docs/QVMANX2.md, run as the
// pages give them: the first through the outside caller NFECALL, as a
// process of its own; the second inside an import.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "common/records/item_record.h"
#include "platform/loader/loader.h"
#include "tests/stock/stock_home.h"
#include "tests/support/text_files.h"

namespace {

namespace it = qv::records::item;
using qv::testing::Digits;
using namespace stock::testing;

// The digits in the name are a 44-digit NF-e access key, which holds the issuer's CNPJ
// 59594315000157 and invoice number 000000001, the values the first test expects back.
constexpr char kOneItem[] = "NFe35200159594315000157550010000000012062777161.xml";

using qv::testing::PageScript;

class InvoiceDocs : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* f : {"QVMANX1.so", "QVMANX1.qvf", "QVMANX2.so", "QVMANX2.qvf", "QVMANPU.so",
                          "QVMAN18.so", "NFECALL"})
      home_.Install(f);
    home_.PutItems();
  }
  // Returns the whole record whose code field equals `code`. The blank required after the code
  // keeps E-COM1 from matching E-COM11. The result is empty when no record matches, so check it
  // before cutting fields out with substr.
  std::string Item(const std::string& code) const {
    for (const std::string& r : home_.Items())
      if (r.compare(0, code.size(), code) == 0 && r[code.size()] == ' ') return r;
    return "";
  }
  StockHome home_;
};

TEST_F(InvoiceDocs, Qvmanx1WorkedScriptRunsThroughTheCaller) {
  const std::string script = PageScript(QV_SOURCE_DIR "/docs/QVMANX1.md");
  // Without this check, a page that lost its script would leave the run with nothing to verify.
  ASSERT_FALSE(script.empty());
  const qv::testing::ProcessResult run = home_.RunWithScript(
      {home_.Host("C/QV/PRG/NFECALL").string(), std::string(QV_NFE_FIXTURES) + "/" + kOneItem, "JOAO"},
      script);
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_THAT(run.transcript, ::testing::Not(::testing::HasSubstr("FAILED"))) << run.transcript;
  // The caller prints the name at its full width of 90, so the expected text needs the trailing
  // blanks.
  std::string name = kOneItem;
  name.resize(90, ' ');
  EXPECT_EQ(run.out, "name=[" + name + "]\ncnpj=59594315000157\nnumber=00000001\n");
  const std::string item = Item("E-COM11");
  ASSERT_FALSE(item.empty());
  // Quantities and prices carry four implied decimals: 10000 is a stock of 1,0000 and 140000 a
  // price of 14,0000.
  EXPECT_EQ(item.substr(it::kTotalStock.offset, 10), Digits(10000, 10));
  EXPECT_EQ(item.substr(it::kLastEntryPrice.offset, 10), Digits(140000, 10));
  EXPECT_EQ(item.substr(it::kLastEntryGarage.offset, 1), "1");
}

TEST_F(InvoiceDocs, Qvmanx2WorkedScriptRunsInsideAnImport) {
  const std::string script = PageScript(QV_SOURCE_DIR "/docs/QVMANX2.md");
  ASSERT_FALSE(script.empty());
  std::string xml = qv::testing::ReadHostFile(std::string(QV_NFE_FIXTURES) + "/" + kOneItem);
  const std::size_t at = xml.find("E-COM11");
  xml.replace(at, 7, "Z-9");  // a supplier code that is no item code
  home_.Write("C/QV/TMP/NOTA.XML", xml);
  // The page's script starts inside QVMANX2, so the import's own first screen is answered here
  // before it.
  home_.UseScript("expect MOSTRAR\n  action R\n" + script);
  std::string user = Pad("JOAO", 10), factor = kFactorOne, name = Pad("NOTA.XML", 90);
  std::string cnpj(14, ' '), number(8, ' ');
  // Arguments go by address with a length, so each buffer must be at least as long as the length
  // beside it.
  qv::loader::CallProgram("C:\\QV\\PRG\\QVMANX1", {{user.data(), 10}, {factor.data(), 10},
                                                  {name.data(), 90}, {cnpj.data(), 14},
                                                  {number.data(), 8}});
  EXPECT_THAT(home_.Failures(), ::testing::IsEmpty()) << home_.Read("transcript.txt");
  // The invoice's one unit lands on the existing item FILTRO-1, although the supplier code in the
  // file matched no item.
  EXPECT_EQ(Item("FILTRO-1").substr(it::kTotalStock.offset, 10), Digits(10000, 10));
}

}  // namespace
