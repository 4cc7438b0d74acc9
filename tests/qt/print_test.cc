// The print program QVIMP: how it reads a spool, what it keeps unattended,
// and its preview, which saves a PDF with the spool's pages.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QMetaObject>
#include <QRegularExpression>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "outside/QVIMP/listing.h"
#include "platform/loader/loader.h"
#include "tests/forms/forms_home.h"

namespace qvimp {
namespace {

using qv::forms::testing::FormsHome;
using ::testing::ElementsAre;

TEST(QtPrintListing, PagesAndLinesAsPrinted) {
  struct Case {
    std::string spool;
    std::vector<std::vector<std::string>> pages;
    int columns;
  } cases[] = {
      {"A\r\nB\r\n", {{"A", "B"}}, 80},
      {"A\r\n\nB\r\n", {{"A", "", "B"}}, 80},          // advancing 2 leaves an empty line
      {"A\r\fB\r\n", {{"A"}, {"B"}}, 80},              // the page advance ends a page
      {"A\r\n\r\f", {{"A"}}, 80},                      // a final page break starts no page
      {"", {{}}, 80},
      {"ABC\r_ _\r\n", {{"_B_"}}, 80},                 // printed over, as on paper
      {"\xc7" "\xc3O\r\n", {{"ÇÃO"}}, 80},             // Windows-1252
      {std::string(81, 'x') + "\r\n", {{std::string(81, 'x')}}, 132},
      {"ABCDE\r_ \r  x\r\nF", {{"_BxDE", "F"}}, 80},  // printed over twice; a last line unended
      {"\fA\r", {{}, {"A"}}, 80},                      // a feed first: an empty page
      {"A\r\n\r\n\r\f\r\fB\r\n", {{"A"}, {}, {"B"}}, 80},
  };
  for (const Case& c : cases) {
    const Listing l = ReadListing(c.spool);
    EXPECT_EQ(l.pages, c.pages) << c.spool;
    EXPECT_EQ(l.columns, c.columns) << c.spool;
  }
  std::string long_page;
  for (int i = 0; i < kMaxLinesPerPage + 1; ++i) long_page += "x\r\n";
  EXPECT_EQ(ReadListing(long_page).pages.size(), 2u) << "a page without feeds goes on";
}

// A workstation tree with the print program installed and a spool of two
// pages at C:\QV\TMP\QVIMP.LSP, as a 132-column listing leaves it.
class QtPrintProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"QVIMP.so", "QVIMPQT.so"}) {
      std::filesystem::copy_file(std::filesystem::path(QV_TEST_PRG_DIR) / name, home_.Prg(name));
    }
    spool_ = std::string(132, '=') + "\r\n\nPágina 1\r\n\r\fPágina 2\r\n";
    home_.Write("C/QV/TMP/QVIMP.LSP", spool_);
  }
  int Print() {
    char item[23] = "C:\\QV\\TMP\\QVIMP.LSP   ";
    return qv::loader::CallProgram("C:\\QV\\PRG\\QVIMP", {{item, 22}});
  }

  FormsHome home_;
  std::string spool_;
};

TEST_F(QtPrintProgram, UnattendedItKeepsANumberedCopyOfEachSpool) {
  ::setenv("QV_FRONTEND", "script", 1);
  ASSERT_EQ(Print(), 0);
  home_.Write("C/QV/TMP/QVIMP.LSP", "outra\r\n");
  ASSERT_EQ(Print(), 0);
  EXPECT_EQ(home_.Read("C/QV/TMP/IMPRESSOS/QVIMP-000001.LSP"), spool_);
  EXPECT_EQ(home_.Read("C/QV/TMP/IMPRESSOS/QVIMP-000002.LSP"), "outra\r\n");
  EXPECT_EQ(home_.Read("C/QV/TMP/QVIMP.LSP"), "outra\r\n") << "the spool stays";

  // Another folder by the setting, numbered on from what is there.
  home_.Write("copias/QVIMP-000041.LSP", "x");
  ::setenv("QV_PRINT_DIR", home_.Host("copias").c_str(), 1);
  ASSERT_EQ(Print(), 0);
  EXPECT_EQ(home_.Read("copias/QVIMP-000042.LSP"), "outra\r\n");

  std::filesystem::remove(home_.Host("C/QV/TMP/QVIMP.LSP"));
  EXPECT_EQ(Print(), 1) << "no spool: nothing kept";
  EXPECT_FALSE(std::filesystem::exists(home_.Host("copias/QVIMP-000043.LSP")));
}

int PdfPages(const std::string& pdf) {
  static const std::regex page("/Type\\s*/Page[^s]");
  return static_cast<int>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page),
                                        std::sregex_iterator()));
}

TEST_F(QtPrintProgram, InteractivelyItPreviewsAndSavesThePages) {
  ::setenv("QV_FRONTEND", "qt", 1);
  ASSERT_EQ(Print(), 0);
  QWidget* preview = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->objectName() == QStringLiteral("QVIMP") && w->isVisible()) preview = w;
  }
  ASSERT_NE(preview, nullptr) << "the preview stays open after the call";
  QApplication::processEvents();
  int pages = 0;
  ASSERT_TRUE(QMetaObject::invokeMethod(preview, "pageCount", Q_RETURN_ARG(int, pages)));
  EXPECT_EQ(pages, 2);

  const std::string pdf = home_.Host("listagem.pdf").string();
  bool saved = false;
  ASSERT_TRUE(QMetaObject::invokeMethod(preview, "savePdf", Q_RETURN_ARG(bool, saved),
                                        Q_ARG(QString, QString::fromStdString(pdf))));
  ASSERT_TRUE(saved);
  std::ifstream in(pdf, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(PdfPages(bytes.str()), 2);
  // 132 columns print across a landscape page.
  std::smatch box;
  const std::string text = bytes.str();
  ASSERT_TRUE(std::regex_search(text, box, std::regex("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]")));
  EXPECT_GT(std::stod(box[1]), std::stod(box[2]));

  EXPECT_FALSE(std::filesystem::exists(home_.Host("C/QV/TMP/IMPRESSOS")))
      << "an interactive hand-off keeps no copy";
  preview->close();
  QApplication::processEvents();
}

// Dark pixels of the preview's page area, as it shows now.
double DarkShare(QAbstractScrollArea* view) {
  QApplication::processEvents();
  const QImage image = view->viewport()->grab().toImage();
  long dark = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qGray(image.pixel(x, y)) < 128) ++dark;
    }
  }
  return static_cast<double>(dark) / (static_cast<double>(image.width()) * image.height());
}

// The preview draws the pages that come into sight: the first, full of
// lines, at the top; the last, an empty sheet, once scrolled to the end.
TEST_F(QtPrintProgram, ThePreviewDrawsThePagesInSight) {
  ::setenv("QV_FRONTEND", "qt", 1);
  std::string spool;
  for (int page = 0; page < 40; ++page) {
    for (int l = 0; l < 60; ++l) spool += std::string(120, 'M') + "\r\n";
    spool += "\r\f";
  }
  spool += "\r\f";  // the last page holds no line
  home_.Write("C/QV/TMP/QVIMP.LSP", spool);
  ASSERT_EQ(Print(), 0);
  QWidget* preview = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->objectName() == QStringLiteral("QVIMP") && w->isVisible()) preview = w;
  }
  ASSERT_NE(preview, nullptr);
  int pages = 0;
  ASSERT_TRUE(QMetaObject::invokeMethod(preview, "pageCount", Q_RETURN_ARG(int, pages)));
  EXPECT_EQ(pages, 41);
  auto* view = preview->findChild<QAbstractScrollArea*>();
  ASSERT_NE(view, nullptr);
  for (QAction* a : preview->findChildren<QAction*>()) {
    if (a->text() == QStringLiteral("Página inteira")) a->trigger();
  }
  EXPECT_GT(DarkShare(view), 0.05) << "the first page's lines";
  // The keys page through the listing.
  QTest::keyClick(view->viewport(), Qt::Key_PageDown);
  EXPECT_GT(view->verticalScrollBar()->value(), 0);
  view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
  EXPECT_LT(DarkShare(view), 0.01) << "the empty last page";
  preview->close();
  QApplication::processEvents();
}

}  // namespace
}  // namespace qvimp
