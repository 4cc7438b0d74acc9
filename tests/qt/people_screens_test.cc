// The people registers at a workstation: run whole through the loader on
// the Qt front end, driven as a person would. In the employee register
// QVMAP19 the call that tells the screen of the photo returns at once, so
// what the user types on the employee shown next reaches the program, and
// "K" shows the photo in the screen's picture box; the box's pictures on
// their own: the three kinds scaled into the box, the empty box with its
// text. The person register QVMAP20 offers "Incluir" only for a person not
// on file, "Alterar" and "Excluir" only for one on file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/forms_qt/image_box.h"
#include "tests/forms/forms_home.h"
#include "tests/persons/people_home.h"
#include "tests/qt/program_screens.h"
#include "tests/qt/screen_driver.h"

namespace qv::forms_qt {
namespace {

namespace fs = std::filesystem;
using qv::people::testing::Employee;
using qv::people::testing::kEmployeeFile;
using qv::people::testing::PeopleHome;
using testing::Find;
using testing::Press;
using testing::ScreenDriver;
using testing::Shown;
using testing::Type;

// A picture a person can tell apart: a blue frame round a yellow face.
QImage Portrait(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(QColor(30, 60, 160));
  QPainter painter(&image);
  painter.setBrush(QColor(240, 200, 40));
  painter.drawEllipse(QRect(width / 5, height / 5, width * 3 / 5, height * 3 / 5));
  return image;
}

std::string Encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, format)) << format;
  return bytes.toStdString();
}

// The box the definition gives the employee's photo.
QLabel* PhotoBox(QWidget* screen) { return Find<QLabel>(screen, "image:CAMINHO_FOTO"); }

bool ShowsAPicture(QLabel* box) {
  return box != nullptr && !box->pixmap().isNull() && box->text().isEmpty();
}

TEST(QtEmployeeRegister, ThePhotoStateReturnsAtOnceAndKShowsThePhoto) {
  PeopleHome home;
  home.Put(kEmployeeFile, {Employee("00123", "MARIA"), Employee("00124", "JOSE")});
  home.Write("C/QV/IMG/F0000123.BMP", Encoded(Portrait(300, 400), "BMP"));
  fs::copy_file(qv::testing::BuildProgramFolder() / "F0000000.BMP",
                home.Host("C/QV/IMG/F0000000.BMP"));
  ASSERT_TRUE(testing::UseQtFrontEnd());
  ScreenDriver driver;
  driver.Then([](QWidget* s) {
    // The first screen: the default picture.
    EXPECT_TRUE(ShowsAPicture(PhotoBox(s)));
    Type(s, "FUNCIONARIO.CODIGO", "123");
    Press(s, Qt::Key_Return);  // "Ler"
  });
  // The state-"7" call goes by without the user: the next screen that waits
  // shows the employee read, and what is typed there is stored.
  driver.Then([](QWidget* s) {
    EXPECT_EQ(Shown(s, "FUNCIONARIO.NOME"), QStringLiteral("MARIA"));
    auto* box = PhotoBox(s);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->pixmap().isNull()) << "no picture outside its state";
    Type(s, "FUNCIONARIO.NOME", "MARIA SOUZA");
    Press(s, Qt::Key_F5);  // "Alterar"
  });
  driver.Then([](QWidget* s) {
    Type(s, "FUNCIONARIO.CODIGO", "123");
    Press(s, Qt::Key_F9);  // "Foto"
  });
  driver.Then([](QWidget* s) {
    QLabel* box = PhotoBox(s);
    ASSERT_TRUE(ShowsAPicture(box));
    // Scaled into the 160 x 200 box, its proportions kept.
    EXPECT_EQ(box->pixmap().size(), QSize(150, 200));
    EXPECT_EQ(box->pixmap().toImage().pixelColor(75, 100), QColor(240, 200, 40));
    // For a person to look at: the screen scrolls on a small display, so
    // the photo is brought into view first.
    for (QScrollArea* area : s->findChildren<QScrollArea*>()) {
      if (area->isVisible() && area->isAncestorOf(box)) area->ensureWidgetVisible(box);
    }
    std::string shots = testing::ScreenshotDir();
    if (shots.empty()) shots = QV_TEST_OUTPUT_DIR "/screens";
    fs::create_directories(shots);
    EXPECT_TRUE(s->grab().save(QString::fromStdString(shots + "/QVMAP19-photo.png")));
    Press(s, Qt::Key_Escape);  // "Sair"
  });
  EXPECT_EQ(home.Call("QVMAP19"), 0);
  EXPECT_EQ(driver.screens(), 4);
  EXPECT_EQ(home.Records(kEmployeeFile),
            (std::vector<std::string>{Employee("00123", "MARIA SOUZA"), Employee("00124", "JOSE")}));
}

TEST(QtPersonRegister, IncludeAlterAndDeleteStandEachInItsState) {
  PeopleHome home;
  home.Put(qv::people::testing::kPersonFile, {qv::people::testing::Person("000001", "UM")});
  ASSERT_TRUE(testing::UseQtFrontEnd());
  ScreenDriver driver;
  // The enabled of "Incluir", "Alterar", "Excluir" on the person's screen.
  auto offered = [](QWidget* s) {
    std::string enabled;
    for (const char code : std::string("FGH")) {
      auto* button = Find<QPushButton>(s, std::string("button:") + code);
      enabled += button != nullptr && button->isEnabled() ? code : '-';
    }
    return enabled;
  };
  for (const char* code : {"2", "1"}) {
    driver.Then([code](QWidget* s) {
      Type(s, "PESSOA.CODIGO", code);
      Press(s, Qt::Key_Return);  // "Ler"
    });
    driver.Then([&offered, code](QWidget* s) {
      EXPECT_EQ(offered(s), std::string(code) == "1" ? "-GH" : "F--") << code;
      // The key of a button that does not stand does nothing either.
      Press(s, std::string(code) == "1" ? Qt::Key_F2 : Qt::Key_F4);
      Press(s, Qt::Key_Escape);  // "Voltar"
    });
  }
  driver.Then([](QWidget* s) { Press(s, Qt::Key_Escape); });  // "Sair"
  EXPECT_EQ(home.Call("QVMAP20"), 0);
  EXPECT_EQ(home.Records(qv::people::testing::kPersonFile),
            std::vector<std::string>{qv::people::testing::Person("000001", "UM")});
}

// The photo box in state "5" over what the path names: a picture, a file
// that is not one, no file (a path cut at 30 characters names none).
TEST(QtEmployeeRegister, ThePictureBoxSaysWhyItIsEmpty) {
  qv::forms::testing::FormsHome home;
  home.Write("C/QV/IMG/F0000001.PNG", Encoded(Portrait(40, 20), "PNG"));
  home.Write("C/QV/IMG/F0000002.BMP", "BM");
  ASSERT_TRUE(testing::UseQtFrontEnd());
  testing::ProgramScreens screens(home, "QVMAP19", 'S');
  screens.Put("ESTADO", "5");
  ASSERT_EQ(screens.First(), 0);
  const struct {
    const char* path;
    const char* text;  // "" a picture
  } cases[] = {{"C:\\QV\\IMG\\F0000001.PNG", ""},
               {"C:\\QV\\IMG\\F0000002.BMP", kImageUnreadable},
               {"C:\\EMPRESA1\\QV\\IMG\\F0000123.BM", kImageMissing},
               {"C:\\QV\\IMG", kImageMissing}};
  for (const auto& c : cases) {
    ScreenDriver driver;
    screens.Put("CAMINHO_FOTO", c.path);
    driver.Then([&c](QWidget* s) {
      QLabel* box = PhotoBox(s);
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->text(), QString::fromUtf8(c.text)) << c.path;
      EXPECT_EQ(box->pixmap().isNull(), *c.text != '\0') << c.path;
      Press(s, Qt::Key_Escape);
    });
    EXPECT_EQ(screens.Call("SHOW-GERAL"), 0) << c.path;
  }
}

// BMP, JPEG and PNG pictures fit the box with their proportions, larger or
// smaller than it; anything else is no picture.
TEST(QtImageBox, DecodesTheThreeKindsIntoTheBox) {
  const QImage wide = Portrait(400, 200);
  const struct {
    std::string bytes;
    QSize box;
    QSize shown;  // empty: no picture
  } cases[] = {
      {Encoded(wide, "BMP"), QSize(160, 200), QSize(160, 80)},
      {Encoded(wide, "PNG"), QSize(160, 200), QSize(160, 80)},
      {Encoded(wide, "JPG"), QSize(160, 200), QSize(160, 80)},
      {Encoded(Portrait(2, 2), "BMP"), QSize(160, 200), QSize(160, 160)},
      // A picture Qt reads, but not one of the three.
      {std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00,\x00\x00"
                   "\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;", 35),
       QSize(160, 200), QSize()},
      {"BM", QSize(160, 200), QSize()},
      {"not a picture at all", QSize(160, 200), QSize()},
      {"", QSize(160, 200), QSize()},
  };
  ASSERT_FALSE(QImage::fromData(QByteArray::fromStdString(cases[4].bytes)).isNull())
      << "Qt reads the GIF itself";
  for (const auto& c : cases) {
    const QImage image = DecodePicture(c.bytes, c.box);
    EXPECT_EQ(image.isNull(), c.shown.isEmpty()) << c.bytes.substr(0, 4);
    if (!image.isNull()) EXPECT_EQ(image.size(), c.shown) << c.bytes.substr(0, 4);
  }
}

}  // namespace
}  // namespace qv::forms_qt
