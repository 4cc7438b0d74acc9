// The file pick of a screen (`edit FIELD browse MASK`): the folder rules it
// walks by, and the document archive's "LE-DIR" driven as a person would,
// over a folder of a throw-away workstation.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/forms_qt/browse_paths.h"
#include "tests/forms/forms_home.h"
#include "tests/qt/program_screens.h"
#include "tests/qt/screen_driver.h"

namespace qv::forms_qt {
namespace {

namespace fs = std::filesystem;
using qv::forms::testing::FormsHome;
using ::testing::ElementsAre;
using testing::Find;
using testing::Press;
using testing::ProgramScreens;
using testing::ScreenDriver;
using testing::Shown;

TEST(QtFilePick, MasksSplitIntoFolderAndPattern) {
  const struct {
    std::string mask;
    const char* folder;
    const char* pattern;
  } cases[] = {
      {std::string("C:\\*.*\0", 7) + std::string(20, ' '), "C:\\", "*.*"},
      {"C:\\QV\\DOC\\*.PDF     ", "C:\\QV\\DOC", "*.PDF"},
      {"C:\\QV\\DOC\\", "C:\\QV\\DOC", "*.*"},
      {"C:*.*", "C:\\", "*.*"},
      {"c:\\qv\\\\doc\\.\\*.*", "c:\\qv\\doc", "*.*"},
      {"C:\\QV\\..\\..\\X\\*.TXT", "C:\\X", "*.TXT"},
      {"\\\\srv\\dados\\QV\\*.XML", "\\\\srv\\dados\\QV", "*.XML"},
      {"\\QV\\DOC\\*.*", "\\QV\\DOC", "*.*"},
      {"/tmp/docs/*.pdf", "/tmp/docs", "*.pdf"},
      {"*.*", "", "*.*"},
      {std::string(256, ' '), "", "*.*"},
  };
  for (const auto& c : cases) {
    const BrowseMask mask = SplitMask(c.mask);
    EXPECT_EQ(mask.folder, c.folder) << c.mask;
    EXPECT_EQ(mask.pattern, c.pattern) << c.mask;
  }
}

TEST(QtFilePick, FoldersGoUpNoFurtherThanTheirRoot) {
  const struct {
    const char* folder;
    const char* parent;
    bool root;
    const char* child;  // of "X"
  } cases[] = {
      {"C:\\QV\\DOC", "C:\\QV", false, "C:\\QV\\DOC\\X"},
      {"C:\\QV", "C:\\", false, "C:\\QV\\X"},
      {"C:\\", "C:\\", true, "C:\\X"},
      {"\\\\srv\\dados\\QV", "\\\\srv\\dados", false, "\\\\srv\\dados\\QV\\X"},
      {"\\\\srv\\dados", "\\\\srv\\dados", true, "\\\\srv\\dados\\X"},
      {"\\", "\\", true, "\\X"},
      {"/tmp/docs", "/tmp", false, "/tmp/docs/X"},
      {"/", "/", true, "/X"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParentFolder(c.folder), c.parent) << c.folder;
    EXPECT_EQ(IsRootFolder(c.folder), c.root) << c.folder;
    EXPECT_EQ(ChildPath(c.folder, "X"), c.child) << c.folder;
    EXPECT_TRUE(HasRoot(c.folder)) << c.folder;
  }
  EXPECT_EQ(FolderName("C:\\QV\\DOC"), "DOC");
  EXPECT_EQ(FolderName("C:\\"), "");
  EXPECT_FALSE(HasRoot("QV\\DOC"));
}

// Puts the mask as the document archive does (the folder, "*.*" or a
// pattern, a zero byte, blanks) and runs "LE-DIR".
int Browse(ProgramScreens& archive, const std::string& mask) {
  archive.Put("MASCARA", mask + std::string(1, '\0'));
  return archive.Call("LE-DIR");
}

std::vector<std::string> Rows(QTreeWidget* list) {
  std::vector<std::string> rows;
  for (int i = 0; list != nullptr && i < list->topLevelItemCount(); ++i) {
    rows.push_back(list->topLevelItem(i)->text(0).toStdString());
  }
  return rows;
}

std::string Current(QTreeWidget* list) {
  return list != nullptr && list->currentItem() != nullptr
             ? list->currentItem()->text(0).toStdString()
             : std::string();
}

std::string Label(QWidget* screen, const char* name) {
  auto* label = Find<QLabel>(screen, name);
  return label != nullptr ? label->text().toStdString() : std::string();
}

std::string Padded(const std::string& text, std::size_t width) {
  return text + std::string(width - text.size(), ' ');
}

class QtFilePickScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testing::UseQtFrontEnd());
    for (const char* name : {"Nota.pdf", "RECIBO.PDF", "foto.Pdf", "leia.txt", "SEMEXT",
                             "Sub/inner.pdf", "Sub/outro.TXT"}) {
      home_.Write(std::string("C/QV/DOC/") + name, "conteúdo");
    }
    fs::create_directories(home_.Host("C/QV/DOC/velhos.txt"));
    ASSERT_EQ(archive_.First(), 0);
  }

  FormsHome home_;
  ProgramScreens archive_{home_, "QVMAN31", 'S'};
  ScreenDriver driver_;
};

TEST_F(QtFilePickScreen, ListsTheMaskFolderWalksItsFoldersAndPicksByEnter) {
  driver_.Then([](QWidget* s) {
    auto* list = Find<QTreeWidget>(s, "browse-list:ESCOLHIDO");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Label(s, "browse-folder"), "Pasta: C:\\QV\\DOC   (*.pdf)");
    // Every folder, then the files the pattern names whatever their case.
    EXPECT_THAT(Rows(list), ElementsAre("..", "Sub\\", "velhos.txt\\", "foto.Pdf", "Nota.pdf",
                                        "RECIBO.PDF"));
    EXPECT_EQ(QApplication::focusWidget(), list) << "the list takes the keys";
    Press(s, Qt::Key_Down);
    Press(s, Qt::Key_Return);  // opens "Sub"
    EXPECT_EQ(Label(s, "browse-folder"), "Pasta: C:\\QV\\DOC\\Sub   (*.pdf)");
    EXPECT_THAT(Rows(list), ElementsAre("..", "inner.pdf"));
    Press(s, Qt::Key_Backspace);  // up again, the cursor on the folder left
    EXPECT_EQ(Current(list), "Sub\\");
    Press(s, Qt::Key_Up);
    Press(s, Qt::Key_Return);  // ".." goes up to C:\QV
    EXPECT_EQ(Label(s, "browse-folder"), "Pasta: C:\\QV   (*.pdf)");
    EXPECT_EQ(Current(list), "DOC\\");
    Press(s, Qt::Key_Return);
    Press(s, Qt::Key_End);
    Press(s, Qt::Key_Up);
    EXPECT_EQ(Current(list), "Nota.pdf");
    Press(s, Qt::Key_Return);  // takes the file and the screen's Enter action
  });
  ASSERT_EQ(Browse(archive_, "C:\\QV\\DOC\\*.pdf"), 0);
  EXPECT_EQ(archive_.action(), '0');
  EXPECT_EQ(archive_.Get("ESCOLHIDO"), Padded("C:\\QV\\DOC\\Nota.pdf", 256));
  EXPECT_EQ(archive_.Get("MASCARA").substr(0, 17), std::string("C:\\QV\\DOC\\*.pdf\0 ", 17));
}

TEST_F(QtFilePickScreen, AClickPicksADoubleClickPicksAndReturns) {
  driver_.Then([](QWidget* s) {
    auto* list = Find<QTreeWidget>(s, "browse-list:ESCOLHIDO");
    ASSERT_NE(list, nullptr);
    auto at = [list](const char* name) {
      const QList<QTreeWidgetItem*> found = list->findItems(QString::fromUtf8(name), Qt::MatchExactly);
      return found.isEmpty() ? QPoint() : list->visualItemRect(found.front()).center();
    };
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at("RECIBO.PDF"));
    EXPECT_EQ(Shown(s, "ESCOLHIDO"), QStringLiteral("C:\\QV\\DOC\\RECIBO.PDF"));
    // A click on a folder picks nothing: the field keeps the file.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at("Sub\\"));
    EXPECT_EQ(Shown(s, "ESCOLHIDO"), QStringLiteral("C:\\QV\\DOC\\RECIBO.PDF"));
    // A double-click is a click, then the second press.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at("SEMEXT"));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at("SEMEXT"));
  });
  ASSERT_EQ(Browse(archive_, "C:\\QV\\DOC\\*.*"), 0);
  EXPECT_EQ(archive_.action(), '0');
  EXPECT_EQ(archive_.Get("ESCOLHIDO"), Padded("C:\\QV\\DOC\\SEMEXT", 256));
}

// The field gets the real name's bytes (Windows-1252 as the data block holds
// them), and a path longer than the field is cut to its width.
TEST_F(QtFilePickScreen, ThePathIsTheRealNameCutToTheFieldsWidth) {
  const std::string folder(200, 'P');
  const std::string name = "Relat\xF3rio " + std::string(70, 'x') + ".pdf";
  home_.Write("C/QV/DOC/" + folder + "/" + name, "x");
  home_.Write("C/QV/DOC/" + folder + "/Relat\xF3rio.pdf", "x");
  driver_.Then([](QWidget* s) {
    auto* list = Find<QTreeWidget>(s, "browse-list:ESCOLHIDO");
    ASSERT_NE(list, nullptr);
    Press(s, Qt::Key_End);
    EXPECT_EQ(Current(list), "Relatório.pdf");
    Press(s, Qt::Key_Return);
  });
  driver_.Then([](QWidget* s) {
    Press(s, Qt::Key_Down);  // the next call lists afresh, from ".."
    Press(s, Qt::Key_Return);
  });
  const std::string in = "C:\\QV\\DOC\\" + folder;
  ASSERT_EQ(Browse(archive_, in + "\\*.PDF"), 0);
  EXPECT_EQ(archive_.Get("ESCOLHIDO"), Padded(in + "\\Relat\xF3rio.pdf", 256));
  ASSERT_EQ(Browse(archive_, in + "\\*.PDF"), 0);
  EXPECT_EQ(archive_.Get("ESCOLHIDO"), (in + "\\" + name).substr(0, 256));
}

TEST_F(QtFilePickScreen, AMissingFolderListsNothingAndTheScreenStillReturns) {
  driver_.Then([](QWidget* s) {
    auto* list = Find<QTreeWidget>(s, "browse-list:ESCOLHIDO");
    // Only the way up, and a line that says why the list is empty.
    EXPECT_THAT(Rows(list), ElementsAre(".."));
    EXPECT_EQ(Label(s, "browse-status"), "Não foi possível ler a pasta C:\\QV\\NADA");
    Find<QPushButton>(s, "button:0")->click();
  });
  // Every call lists the mask's folder afresh: the drive's root has no way up.
  driver_.Then([](QWidget* s) {
    auto* list = Find<QTreeWidget>(s, "browse-list:ESCOLHIDO");
    auto* status = s->findChild<QLabel*>(QStringLiteral("browse-status"));
    ASSERT_NE(status, nullptr);
    EXPECT_FALSE(status->isVisible());
    EXPECT_THAT(Rows(list), ::testing::Contains("QV\\"));
    EXPECT_THAT(Rows(list), ::testing::Not(::testing::Contains("..")));
    list->setCurrentItem(list->findItems(QStringLiteral("QV\\"), Qt::MatchExactly).front());
    Press(s, Qt::Key_Return);
    EXPECT_EQ(Label(s, "browse-folder"), "Pasta: C:\\QV   (*.*)");
    Press(s, Qt::Key_Home);
    Press(s, Qt::Key_Return);  // ".."
    EXPECT_EQ(Label(s, "browse-folder"), "Pasta: C:\\   (*.*)");
    Press(s, Qt::Key_Backspace);  // nothing above the root
    EXPECT_EQ(Label(s, "browse-folder"), "Pasta: C:\\   (*.*)");
    Find<QPushButton>(s, "button:0")->click();
  });
  ASSERT_EQ(Browse(archive_, "C:\\QV\\NADA\\*.*"), 0);
  EXPECT_EQ(archive_.action(), '0');
  EXPECT_EQ(archive_.Get("ESCOLHIDO"), std::string(256, ' '));
  ASSERT_EQ(Browse(archive_, "C:\\*.*"), 0);
  EXPECT_EQ(archive_.Get("ESCOLHIDO"), std::string(256, ' '));
}

}  // namespace
}  // namespace qv::forms_qt
