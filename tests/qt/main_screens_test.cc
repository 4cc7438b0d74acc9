// The screens a person meets first, as their definitions lay them out: the
// sign-on and the main menu of the main program QVMAN00, and the pick list of
// the vehicle register QVMAN01, driven by key presses through the forms
// run-time. Offsets come from the definitions, which each program's own test
// holds against its data block.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest/QTest>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/control_block.h"
#include "platform/forms/definition_parser.h"
#include "platform/forms/forms.h"
#include "platform/forms_qt/qt_front_end.h"
#include "platform/sys/fields.h"
#include "platform/sys/text.h"
#include "tests/forms/forms_home.h"
#include "tests/qt/program_screens.h"
#include "tests/qt/screen_driver.h"

namespace qv::forms_qt {
namespace {

using qv::forms::testing::FormsHome;
using testing::Find;
using testing::ProgramScreens;
using testing::Press;
using testing::ScreenDriver;
using testing::Type;

class QtMainScreens : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(testing::UseQtFrontEnd()); }
  static bool Installed(const char* program) {
    return std::filesystem::exists(std::filesystem::path(QV_TEST_PRG_DIR) / (std::string(program) + ".qvf"));
  }

  FormsHome home_;
  ScreenDriver driver_;
};

TEST_F(QtMainScreens, SignOnAndMainMenuOfTheMainProgram) {
  if (!Installed("QVMAN00")) GTEST_SKIP() << "QVMAN00.qvf is not built";
  ProgramScreens main(home_, "QVMAN00", 'N');
  main.Put("SENHA", "0000000000");
  driver_.Then([](QWidget* s) {
    Type(s, "USUARIO", "SUPERVISOR");
    Type(s, "SENHA", "12x3456");
    Press(s, Qt::Key_Return);
  });
  ASSERT_EQ(main.First(), 0);
  EXPECT_EQ(main.Get("USUARIO"), "SUPERVISOR");
  EXPECT_EQ(main.Get("SENHA"), "0000123456");
  EXPECT_EQ(main.action(), '0');

  // After a wrong password nobody is signed on: the menu shows its module
  // letters disabled, and their keys do nothing; the session's buttons stay.
  main.Put("SENHA", "0000000000");
  main.Put("TIPO", "X");
  main.Put("DIREITOS", std::string(17, '0'));
  main.Put("ADMINISTRADOR", "0");
  char message[100];
  qv::sys::PutText(message, sizeof message, "Senha incorreta");
  main.Put("MENSAGEM", std::string(message, sizeof message));
  driver_.Then([](QWidget* s) {
    for (const char letter : std::string("ABCDEFGHIJKLMNOPQR")) {
      auto* button = Find<QPushButton>(s, std::string("button:") + letter);
      ASSERT_NE(button, nullptr);
      EXPECT_FALSE(button->isEnabled()) << letter;
    }
    for (const char code : std::string("089Z")) {
      auto* button = Find<QPushButton>(s, std::string("button:") + code);
      ASSERT_NE(button, nullptr);
      EXPECT_TRUE(button->isEnabled()) << code;
    }
    Press(s, Qt::Key_F2);  // "Veículos": disabled, nothing happens
    Press(s, Qt::Key_Escape);
  });
  ASSERT_EQ(main.Call("SHOW-GERAL"), 0);
  EXPECT_EQ(main.action(), 'Z');

  // The main screen with an error message, then four choices from the menu
  // of a user with every right.
  main.Put("DIREITOS", std::string(17, '1'));
  qv::sys::PutText(message, sizeof message, "Senha inválida");
  main.Put("MENSAGEM", std::string(message, sizeof message));
  driver_.Then([](QWidget* s) {
    auto* text = Find<QLabel>(s, "MENSAGEM");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("Senha inválida"));
    EXPECT_TRUE(text->styleSheet().contains("bold")) << "an error message stands out";
    Press(s, Qt::Key_F2);
  });
  driver_.Then([](QWidget* s) {
    auto* history = Find<QPushButton>(s, "button:L");
    ASSERT_NE(history, nullptr);
    auto* box = qobject_cast<QGroupBox*>(history->parentWidget());
    ASSERT_NE(box, nullptr) << "menu entries stand in their groups";
    EXPECT_EQ(box->title(), QStringLiteral("Consultas e relatórios"));
    QTest::mouseClick(history, Qt::LeftButton);
  });
  driver_.Then([](QWidget* s) { Press(s, Qt::Key_F12); });
  driver_.Then([](QWidget* s) { Press(s, Qt::Key_Escape); });
  for (const char expected : {'A', 'L', '9', 'Z'}) {
    ASSERT_EQ(main.Call("SHOW-GERAL"), 0);
    EXPECT_EQ(main.action(), expected);
  }

  // The new password: a screen without actions, closed by Enter.
  driver_.Then([](QWidget* s) {
    Type(s, "SENHA", "4321");
    Press(s, Qt::Key_Return);
  });
  ASSERT_EQ(main.Call("SENHA1"), 0);
  EXPECT_EQ(main.Get("SENHA"), "0000004321");
  EXPECT_EQ(main.action(), 'Z') << "the action code stays";
}

TEST_F(QtMainScreens, PickAVehicleFromTheRegistersList) {
  if (!Installed("QVMAN00") || !Installed("QVMAN01")) GTEST_SKIP() << "QVMAN00/QVMAN01 not built";
  ProgramScreens main(home_, "QVMAN00", 'N');
  driver_.Then([](QWidget* s) { Press(s, Qt::Key_Escape); });
  ASSERT_EQ(main.First(), 0);

  ProgramScreens vehicles(home_, "QVMAN01", 'S');
  ASSERT_EQ(vehicles.First(), 0);  // no start procedure: nothing shown
  const char* found[][2] = {{"ABC1234 0001 ÔNIBUS URBANO", "ABC1234"},
                            {"DEF5678 0002 CAMINHÃO BAÚ", "DEF5678"},
                            {"GHI9012 0003 PÁ CARREGADEIRA", "GHI9012"}};
  for (int i = 0; i < 3; ++i) {
    char text[40];
    qv::sys::PutText(text, sizeof text, found[i][0]);
    const std::string row = "LISTA[" + std::to_string(i + 1) + "]";
    vehicles.Put(row + ".TEXTO", std::string(text, sizeof text));
    vehicles.Put(row + ".PLACA", found[i][1]);
  }
  vehicles.Put("QTDE", "003");
  driver_.Then([](QWidget* s) {
    // The register's window opens centred over the menu's, titled with the
    // procedure's title.
    EXPECT_EQ(s->windowTitle().toStdString(), "Cadastro de veículos");
    int callers = 0;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top == s || !top->isVisible() || !top->objectName().startsWith("session:")) continue;
      ++callers;
      const QPoint offset = s->frameGeometry().center() - top->frameGeometry().center();
      EXPECT_LE(offset.manhattanLength(), 40) << "not centred over " << top->windowTitle().toStdString();
    }
    EXPECT_EQ(callers, 1);
    auto* list = Find<QTableWidget>(s, "table:LISTA");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->rowCount(), 3);
    EXPECT_EQ(list->item(1, 0)->text(), QStringLiteral("DEF5678 0002 CAMINHÃO BAÚ"));
    list->setFocus();
    Press(s, Qt::Key_Down);
    Press(s, Qt::Key_Return);
  });
  ASSERT_EQ(vehicles.Call("SHOW-GERAL"), 0);
  EXPECT_EQ(vehicles.Get("VEICULO.PLACA"), "DEF5678  ");
  EXPECT_EQ(vehicles.action(), '1');
  EXPECT_EQ(qv::forms::OpenSessions(), 2) << "the register's window over the menu";
}

}  // namespace
}  // namespace qv::forms_qt
