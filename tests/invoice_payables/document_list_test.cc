// The document list over the waiting copies: the date filter that deletes
// (a copy of that very day kept, the day before and an undated one deleted,
// a copy that cannot be read never), the number filter that only hides, a
// copy gone since the listing, and the pick that must name a listed row.
#include "finance/invoice_payables/document_list.h"

#include <gtest/gtest.h>

#include "finance/invoice_payables/document_reading.h"
#include "tests/support/temp_workstation.h"

namespace {

std::string Copy(const std::string& number, const std::string& date) {
  return "<NFe><infNFe Id=\"NFe1\"><ide><nNF>" + number + "</nNF>" +
         (date.empty() ? "" : "<dEmi>" + date + "</dEmi>") +
         "</ide>\r\n<emit>\r\n<CNPJ>11222333000181</CNPJ>\r\n<xNome>EMITENTE</xNome></emit></infNFe></NFe>";
}

std::vector<std::string> Names(const qvmap05::DocumentList& l) {
  std::vector<std::string> names;
  for (const std::string& row : l.rows) {
    const std::string f = row.substr(qvmap05::list_row::kFileName, 90);
    names.push_back(f.substr(0, f.find(' ')));
  }
  return names;
}

class DocumentList : public ::testing::Test {
 protected:
  qv::testing::TempWorkstation ws{"payimp-list", {"C/QV/PRG", "C/QV/DTA", "C/QV/NML"}};
  const std::vector<std::string> names{"A.XML", "B.XML", "C.XML", "D.XML", "E.XML", "GONE.XML"};
  void SetUp() override {
    ws.Write("C/QV/NML/A.XML", Copy("1", "2024-03-05"));
    ws.Write("C/QV/NML/B.XML", Copy("2", "2024-03-04"));
    ws.Write("C/QV/NML/C.XML", Copy("1", ""));
    ws.Write("C/QV/NML/D.XML", "<NFe><infNFe>");  // cannot be read
    ws.Write("C/QV/NML/E.XML", Copy("1", "2024-03-06"));
  }
};

TEST_F(DocumentList, TheDateFilterDeletesTheNumberFilterHides) {
  const qvmap05::DocumentList all = qvmap05::BuildDocumentList(names, "00000000", "000000");
  EXPECT_EQ(Names(all), (std::vector<std::string>{"A.XML", "B.XML", "C.XML", "D.XML", "E.XML"}));
  EXPECT_EQ(all.rows[3].substr(qvmap05::list_row::kText, 21), "Arquivo XML inv\xE1lido ");

  const qvmap05::DocumentList number = qvmap05::BuildDocumentList(names, "00000000", "000002");
  EXPECT_EQ(Names(number), (std::vector<std::string>{"B.XML"}));
  EXPECT_EQ(ws.Files().size(), 5u);

  const qvmap05::DocumentList dated = qvmap05::BuildDocumentList(names, "20240305", "000000");
  EXPECT_EQ(Names(dated), (std::vector<std::string>{"A.XML", "D.XML", "E.XML"}));
  EXPECT_EQ(ws.Files(), (std::vector<std::string>{"C/QV/NML/A.XML", "C/QV/NML/D.XML", "C/QV/NML/E.XML"}));
}

TEST_F(DocumentList, ThePickMustNameARowOfTheCurrentList) {
  const qvmap05::DocumentList l = qvmap05::BuildDocumentList(names, "00000000", "000001");
  EXPECT_TRUE(qvmap05::InCurrentList(l, "A.XML" + std::string(85, ' ')));
  EXPECT_FALSE(qvmap05::InCurrentList(l, "B.XML"));       // hidden by the number filter
  EXPECT_FALSE(qvmap05::InCurrentList(l, "..\\A.XML"));
  EXPECT_FALSE(qvmap05::InCurrentList(l, std::string(90, ' ')));
}

}  // namespace
