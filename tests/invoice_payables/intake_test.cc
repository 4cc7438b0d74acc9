// QVMAP05's intake: the name normalisation table, the one-element-per-line
// copy, and the drop folder taken in on a throw-away workstation: names put
// right on disk, twins equal and different, empty files left alone, 600
// files over two cycles, a document over the size bound and a failed copy
// keeping their source.
#include "finance/invoice_payables/intake.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/fault_env.h"
#include "tests/support/temp_workstation.h"

namespace {

using qvmap05::NormaliseName;
using qvmap05::SplitElementLines;

TEST(Intake, NameNormalisation) {
  const struct {
    const char* upper;
    const char* normal;
  } cases[] = {
      {"NOTA.XML", "NOTA.XML"},
      {"NOTA-1 A.XML", "NOTA010A.XML"},
      {"NOTA.X_ML", "NOTA.X ML"},
      {"NOTA.XML  ", "NOTA.XML"},
      // After the dot another character becomes a blank and the examination
      // goes on; a real blank ends it and the rest stays.
      {"TESTE PRODUTOS S.A. NF 1687.XML", "TESTE0PRODUTOS0S.A. NF 1687.XML"},
      {"NOTA.V-1.XML", "NOTA.V 1.XML"},
      {"NFE.2020_01.XML", "NFE.2020 01.XML"},
      {"A.B C-D.XML", "A.B C-D.XML"},
      {"N\xC3\x89OTA.XML", "N00OTA.XML"},    // an accented letter, two bytes of UTF-8
      {"NF(1).V2.XML", "NF010.V2.XML"},
  };
  for (const auto& c : cases) EXPECT_EQ(NormaliseName(c.upper), c.normal) << c.upper;
  // A name too long for a list row is cut before its extension.
  EXPECT_EQ(NormaliseName(std::string(116, 'N') + ".XML"), std::string(86, 'N') + ".XML");
  EXPECT_EQ(NormaliseName("A-" + std::string(114, 'N') + ".XML"), "A0" + std::string(84, 'N') + ".XML");
}

TEST(Intake, SplitElementLines) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"<a><b>1</b><c>2</c></a>", "<a>\r\n<b>1</b>\r\n<c>2</c></a>"},
      {"<a>\n  <b>1</b>\n</a>\n", "<a>\n  <b>1</b>\n</a>\n"},  // pretty-printed: byte for byte
      {"<a/><b/>", "<a/>\r\n<b/>"},
      {"x>", "x>"},
      {"><", ">\r\n<"},  // nothing after the "<": still a tag that follows a tag
  };
  for (const auto& c : cases) EXPECT_EQ(SplitElementLines(c.in), c.out) << c.in;
}

class IntakeRun : public ::testing::Test {
 protected:
  qv::testing::TempWorkstation ws{"payimp", {"C/QV/PRG", "C/QV/TMP", "C/QV/DTA", "C/QV/XML", "C/QV/NML"}};
  void Drop(const std::string& name, const std::string& bytes) { ws.Write("C/QV/XML/" + name, bytes); }
};

TEST_F(IntakeRun, NamesPutRightTwinsAndEmptyFiles) {
  Drop("nota-1 a.xml", "<a><b>1</b></a>");
  Drop("nota.xml", "<n/>");
  Drop("NOTA010A.XML", "<a><b>1</b></a>");     // the twin of nota-1 a.xml, same bytes
  Drop("doc_2.xml", "<d>2</d>");
  Drop("DOC02.XML", "<d>other</d>");          // a twin of doc_2.xml with other bytes
  Drop("vazio.xml", "");
  Drop("leia.txt", "<x/>");
  const qvmap05::IntakeResult r = qvmap05::TakeInDocuments();
  EXPECT_TRUE(r.messages.empty());
  EXPECT_EQ(ws.Files(), (std::vector<std::string>{"C/QV/NML/DOC02.XML", "C/QV/NML/DOC021.XML",
                                                  "C/QV/NML/NOTA.XML", "C/QV/NML/NOTA010A.XML",
                                                  "C/QV/XML/leia.txt", "C/QV/XML/vazio.xml"}));
  EXPECT_EQ(ws.Read("C/QV/NML/NOTA010A.XML"), "<a>\r\n<b>1</b></a>");
  EXPECT_EQ(ws.Read("C/QV/NML/DOC02.XML") + ws.Read("C/QV/NML/DOC021.XML"), "<d>other</d><d>2</d>");
  EXPECT_EQ(qvmap05::ListCopyFolder(),
            (std::vector<std::string>{"DOC02.XML", "DOC021.XML", "NOTA.XML", "NOTA010A.XML"}));
  ws.Write("C/QV/NML/OCO.XML", "");
  EXPECT_EQ(qvmap05::ListCopyFolder().size(), 4u);  // an empty copy is not listed
  ws.Write("C/QV/NML/manual.xml", "<m/>");  // placed by hand: listed by its own name
  EXPECT_EQ(qvmap05::ListCopyFolder().at(2), "manual.xml");
}

TEST_F(IntakeRun, LongNamesAndTheirTwinsKeepTheirExtension) {
  // Two documents whose names are cut to the same 90 characters: the second
  // takes its number in place of the last character before the extension.
  Drop(std::string(116, 'n') + ".xml", "<a/>");
  Drop(std::string(117, 'n') + ".xml", "<b/>");
  EXPECT_TRUE(qvmap05::TakeInDocuments().messages.empty());
  const std::vector<std::string> listed = qvmap05::ListCopyFolder();
  EXPECT_EQ(listed, (std::vector<std::string>{std::string(85, 'N') + "1.XML", std::string(86, 'N') + ".XML"}));
}

TEST_F(IntakeRun, ADocumentDroppedAgainWithOtherBytesNeverReplacesTheWaitingCopy) {
  ws.Write("C/QV/NML/NOTA.XML", "<old/>");
  Drop("NOTA.XML", "<new/>");
  Drop("MESMA.XML", "<same/>");
  ws.Write("C/QV/NML/MESMA.XML", "<same/>");
  EXPECT_TRUE(qvmap05::TakeInDocuments().messages.empty());
  EXPECT_EQ(ws.Read("C/QV/NML/NOTA.XML"), "<old/>");
  EXPECT_EQ(ws.Read("C/QV/NML/NOTA1.XML"), "<new/>");
  EXPECT_FALSE(ws.Exists("C/QV/XML/MESMA.XML"));
  EXPECT_FALSE(ws.Exists("C/QV/NML/MESMA1.XML"));
}

TEST_F(IntakeRun, SixHundredFilesOverTwoCycles) {
  for (int i = 0; i < 600; ++i) Drop("N" + std::to_string(1000 + i) + ".XML", "<n/>");
  EXPECT_EQ(qvmap05::TakeInDocuments().copied.size(), 500u);
  EXPECT_EQ(qvmap05::ListCopyFolder().size(), 500u);
  EXPECT_TRUE(ws.Exists("C/QV/XML/N1599.XML"));
  EXPECT_FALSE(ws.Exists("C/QV/XML/N1499.XML"));
  EXPECT_EQ(qvmap05::TakeInDocuments().copied.size(), 100u);
  EXPECT_EQ(ws.Files().size(), 600u);
}

TEST_F(IntakeRun, OverTheSizeBoundOrAFailedCopyKeepsTheSource) {
  setenv("QV_XML_MAX_BYTES", "10", 1);
  Drop("GRANDE.XML", "<a>0123456789</a>");
  qvmap05::IntakeResult r = qvmap05::TakeInDocuments();
  ASSERT_EQ(r.messages.size(), 1u);
  EXPECT_EQ(r.messages[0], "Arquivo XML grande demais - GRANDE.XML");
  unsetenv("QV_XML_MAX_BYTES");

  qv::testing::FaultEnv env;
  env.FillDiskAfter(5);
  r = qvmap05::TakeInDocuments();
  ASSERT_EQ(r.messages.size(), 1u);
  EXPECT_EQ(r.messages[0], "Arquivo XML não copiado - GRANDE.XML");
  EXPECT_EQ(ws.Read("C/QV/XML/GRANDE.XML"), "<a>0123456789</a>");
  EXPECT_FALSE(ws.Exists("C/QV/NML/GRANDE.XML"));
  env.Clear();
  Drop("nome-novo.xml", "<b/>");
  env.FailRenames(EIO);
  r = qvmap05::TakeInDocuments();
  EXPECT_EQ(r.messages, (std::vector<std::string>{"Arquivo XML não copiado - nome-novo.xml"}));
  EXPECT_TRUE(ws.Exists("C/QV/XML/nome-novo.xml"));
  EXPECT_TRUE(ws.Exists("C/QV/NML/GRANDE.XML"));
}

// A link dropped into the folder is listed with its reason and left where
// it is; the file it points to is never read or copied. A FIFO is passed
// over as an empty file is.
TEST_F(IntakeRun, ALinkOrAFifoInTheDropFolderIsNeverRead) {
  ws.Write("fora/SEGREDO.XML", "<segredo/>");
  std::filesystem::create_symlink(ws.Host("fora/SEGREDO.XML"), ws.Host("C/QV/XML/LINK.XML"));
  ASSERT_EQ(::mkfifo(ws.Host("C/QV/XML/FILA.XML").c_str(), 0600), 0);
  const qvmap05::IntakeResult r = qvmap05::TakeInDocuments();
  EXPECT_EQ(r.messages, (std::vector<std::string>{"Arquivo XML não copiado - LINK.XML"}));
  EXPECT_TRUE(r.copied.empty());
  EXPECT_TRUE(std::filesystem::is_symlink(ws.Host("C/QV/XML/LINK.XML")));
  EXPECT_FALSE(ws.Exists("C/QV/NML/LINK.XML"));
  EXPECT_FALSE(ws.Exists("C/QV/NML/FILA.XML"));
  EXPECT_EQ(ws.Read("fora/SEGREDO.XML"), "<segredo/>");
}

}  // namespace
