// Key presses on the screens of the form test program FORMTEST, through the
// forms run-time and the Qt front end: what a person types, and what reaches
// the data block.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableWidget>
#include <QtTest/QTest>
#include <cstring>
#include <string>

#include "platform/forms/control_block.h"
#include "platform/forms/forms.h"
#include "platform/forms_qt/qt_front_end.h"
#include "platform/forms_qt/session_window.h"
#include "platform/loader/loader.h"
#include "platform/sys/fields.h"
#include "platform/sys/text.h"
#include "tests/forms/forms_home.h"
#include "tests/forms/programs/formtest_layout.h"
#include "tests/qt/screen_driver.h"

namespace qv::forms_qt {
namespace {

using namespace formtest;
using qv::forms::testing::FormsHome;
using testing::Find;
using testing::Press;
using testing::ScreenDriver;
using testing::Shown;
using testing::Status;
using testing::Type;

// FORMTEST's starting values, as the program sets them.
void Init(char* d) {
  // Blanks go in first and the numeric fields over them: a digits field left blank is not a number
  // and would show as empty instead of as zero.
  std::memset(d, ' ', kSize);
  qv::sys::PutBytes(d, kPassword, 10, "0000000000");
  qv::sys::PutBytes(d, kDate, 8, "00000000");
  qv::sys::PutBytes(d, kValue, 11, "00000000000");
  qv::sys::PutBytes(d, kActive, 1, "0");
  qv::sys::PutBytes(d, kListCount, 3, "000");
  qv::sys::PutBytes(d, kColour, 3, "001");
  qv::sys::PutBytes(d, kColourCount, 3, "003");
  // Each row is a three-digit code followed by its name. The colour field holds "001" from the
  // start, so the first row is the one chosen when the screen opens.
  const char* colours[] = {"001Azul", "002Verde", "003Vermelho"};
  for (int i = 0; i < 3; ++i) qv::sys::PutBytes(d, kColours + i * kColourRow, kColourRow, colours[i]);
}

// Plays the part of the calling program: it owns the control block and the data block, and passes
// both to the forms run-time for each call. A test queues its user's steps on the driver before
// the call that shows the screen, since the call returns only once the screen is left.
class QtFormtestScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    Init(data_);
    // Binary parts start as zero, but the two name fields are text and are blank-filled after the
    // clearing.
    std::memset(control_, 0, sizeof control_);
    std::memset(control_ + qv::forms::kProcedureAt, ' ', qv::forms::kProcedureLength);
    std::memset(control_ + qv::forms::kDefinitionAt, ' ', qv::forms::kDefinitionLength);
    qv::forms::PutBinary(control_, qv::forms::kDataVersionAt, 4, kVersion);
    control_[qv::forms::kControlVersionAt] = 2;
    control_[qv::forms::kControlValueAt] = 'S';
    // Copies the 18 characters without the terminating zero, so the rest of the field stays blank.
    std::memcpy(control_ + qv::forms::kDefinitionAt, "C:\\QV\\PRG\\FORMTEST", 18);
    std::string why;
    std::unique_ptr<QtFrontEnd> fe = QtFrontEnd::Start(&why);
    ASSERT_NE(fe, nullptr) << why;
    // The plain pointer is taken before ownership passes to the run-time; the tests need it
    // afterwards to look up windows.
    fe_ = fe.get();
    qv::forms::SetFrontEnd(std::shared_ptr<qv::forms::FrontEnd>(std::move(fe)));
  }

  // The first call: the sign-on screen, left at once unless a step is given.
  int Open() {
    // Without a queued step nobody would leave the sign-on screen. A test that wants to work that
    // screen itself queues its step before calling Open.
    if (driver_.pending() == 0) driver_.Then([](QWidget* s) { Press(s, Qt::Key_Escape); });
    return qv::forms::FormsRun(control_, data_, kSize);
  }
  // Calls a procedure in the session that Open started: the control value changes from 'S' to 'C',
  // and the rest of the control block is kept from call to call.
  int Call(const char* procedure) {
    control_[qv::forms::kControlValueAt] = 'C';
    // Clears the previous name first: "LE-SENHA" written over "SHOW-GERAL" would otherwise read
    // "LE-SENHAAL".
    std::memset(control_ + qv::forms::kProcedureAt, ' ', qv::forms::kProcedureLength);
    std::memcpy(control_ + qv::forms::kProcedureAt, procedure, std::strlen(procedure));
    return qv::forms::FormsRun(control_, data_, kSize);
  }
  // Returns the field at its full width, trailing blanks included, so expected values must be
  // padded too.
  std::string Bytes(int at, int length) const { return std::string(data_ + at, length); }
  // Overwrites just the bytes given and pads nothing. A value shorter than its field leaves the
  // old tail standing, so callers pass the full width.
  void Put(int at, const std::string& bytes) { std::memcpy(data_ + at, bytes.data(), bytes.size()); }
  // Finds the window by the session number that the run-time keeps in the control block. The
  // result is null once the session has been dropped.
  SessionWindow* Window() const {
    return fe_->WindowOf(qv::forms::GetBinary(control_, qv::forms::kSessionAt, 4));
  }

  FormsHome home_;
  ScreenDriver driver_;
  QtFrontEnd* fe_ = nullptr;
  // Neither block has a value until SetUp fills it.
  char control_[qv::forms::kControlBlockLength];
  char data_[kSize];
};

TEST_F(QtFormtestScreens, SignOnTakesTheUserAndDigitsOfThePassword) {
  // Queued before Open, so Open adds no Escape of its own.
  driver_.Then([](QWidget* s) {
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Entrada")) << "the procedure's title, whole";
    Type(s, "USUARIO", "ADMIN");
    Type(s, "SENHA", "12a3b4");  // letters never reach a digits field
    EXPECT_EQ(Find<QLineEdit>(s, "SENHA")->echoMode(), QLineEdit::Password);
    Press(s, Qt::Key_Return);    // Enter is the sign-on's "0"
  });
  ASSERT_EQ(Open(), 0);
  EXPECT_EQ(Bytes(kUser, 10), "ADMIN     ");
  // Of "12a3b4" the digits 1234 remain, set to the right and filled with zeros to the field's ten
  // digits.
  EXPECT_EQ(Bytes(kPassword, 10), "0000001234");
  EXPECT_EQ(data_[kAction], '0');
}

// One entry typed on the general screen, then F3 ("Pesquisar", code A). An
// entry the field cannot hold holds the action back with a reason; Escape
// (code Z) then leaves with the field as it was.
TEST_F(QtFormtestScreens, EntriesReachTheBlockInTheFieldsForm) {
  // VALOR has eleven digits, the last two of them decimals. "12,5" is therefore stored as 1250
  // hundredths, "00000001250", and in "1a2.3x4" the letters drop out, leaving 12.34,
  // "00000001234". Eleven typed digits stop at the nine that fit before the decimals, which gives
  // "12345678900".
  struct Case {
    const char* path;
    int offset;
    const char* before;  // the field's bytes before the call
    const char* typed;   // UTF-8, key by key
    const char* after;   // nullptr: refused
  } cases[] = {
      {"VALOR", kValue, "00000000000", "12,5", "00000001250"},
      {"VALOR", kValue, "00000000000", "1a2.3x4", "00000001234"},
      {"VALOR", kValue, "00000000000", "12345678901", "12345678900"},  // nine digits, then no more
      {"VALOR", kValue, "00000000000", "-5", "00000000500"},           // no sign in an unsigned field
      {"VALOR", kValue, "00000001250", "", "00000000000"},
      {"DATA", kDate, "00000000", "29022024", "29022024"},
      {"DATA", kDate, "00000000", "29/02/2024", "29022024"},
      {"DATA", kDate, "00000000", "2902202499", "29022024"},
      {"DATA", kDate, "00000000", "31022024", nullptr},
      {"DATA", kDate, "00000000", "1503", nullptr},
      {"DATA", kDate, "15031999", "", "00000000"},
      {"ITEM.CODIGO", kItemCode, "         ", "Ação€", "A\xe7\xe3o\x80    "},
      {"ITEM.CODIGO", kItemCode, "         ", "AB\xf0\x9f\x98\x80" "C", "ABC      "},
      {"ITEM.CODIGO", kItemCode, "         ", "e\xcc\x81", "\xe9        "},
      {"ITEM.CODIGO", kItemCode, "         ", "1234567890", "123456789"},
      {"ATIVO", kActive, "0", "SN", "S"},
  };
  ASSERT_EQ(Open(), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " typed " + c.typed);
    // The cases share one session and one data block, so each sets its field again instead of
    // relying on what the last one stored.
    Put(c.offset, c.before);
    // Holding `c` by reference is sound because the step runs inside the Call below, within the
    // same turn of the loop.
    driver_.Then([&c](QWidget* s) {
      Type(s, c.path, c.typed);
      Press(s, Qt::Key_F3);
      // A refused entry keeps the screen open, so the step has to leave by Escape or the call
      // would not return.
      if (c.after == nullptr) {
        EXPECT_FALSE(Status(s).isEmpty()) << "the action went through";
        Press(s, Qt::Key_Escape);
      }
    });
    ASSERT_EQ(Call("SHOW-GERAL"), 0);
    const std::string before(c.before);
    // The width is taken from `before`, which is always given in full; `after` is null for a
    // refused entry.
    EXPECT_EQ(Bytes(c.offset, static_cast<int>(before.size())), c.after ? c.after : c.before);
    EXPECT_EQ(data_[kAction], c.after ? 'A' : 'Z');
  }
}

// An emptied digits field is stored as zeros, and a password box opens empty even when the block
// holds a password. The screen must therefore tell an untouched box from an edited one, or Enter
// alone would wipe the password.
TEST_F(QtFormtestScreens, ShownFieldsAndPasswordsStayAsTheyAre) {
  ASSERT_EQ(Open(), 0);
  Put(kItemText, "Porca sextavada     ");
  Put(kPassword, "0000001234");
  driver_.Then([](QWidget* s) {
    EXPECT_EQ(Shown(s, "ITEM.DESCRICAO"), QStringLiteral("Porca sextavada"));
    QTest::keyClicks(Find<QLineEdit>(s, "ITEM.DESCRICAO"), "X");  // read-only
    Press(s, Qt::Key_F3);
  });
  ASSERT_EQ(Call("SHOW-GERAL"), 0);
  EXPECT_EQ(Bytes(kItemText, 20), "Porca sextavada     ");
  driver_.Then([](QWidget* s) {
    EXPECT_EQ(Shown(s, "SENHA"), QString()) << "a password is never shown";
    Press(s, Qt::Key_Return);  // untouched: the bytes stay
  });
  ASSERT_EQ(Call("LE-SENHA"), 0);
  EXPECT_EQ(Bytes(kPassword, 10), "0000001234");
  EXPECT_EQ(data_[kAction], 'G');
  driver_.Then([](QWidget* s) {
    // The entry replaces the old password whole: the result is 99 with leading zeros, not 99 added
    // after 1234.
    Type(s, "SENHA", "99");
    Press(s, Qt::Key_Return);
  });
  ASSERT_EQ(Call("LE-SENHA"), 0);
  EXPECT_EQ(Bytes(kPassword, 10), "0000000099");
}

// On the sign-on screen Enter is an action; the general screen has none for it in this field, so
// the key moves the focus instead.
TEST_F(QtFormtestScreens, EnterMovesOnWhereNoActionTakesIt) {
  ASSERT_EQ(Open(), 0);
  driver_.Then([](QWidget* s) {
    Find<QLineEdit>(s, "ITEM.CODIGO")->setFocus();
    Press(s, Qt::Key_Return);
    // The read-only description is passed over.
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("VALOR"));
    Press(s, Qt::Key_Escape);
  });
  ASSERT_EQ(Call("SHOW-GERAL"), 0);
  // 'Z' comes from the Escape, which shows that the Enter before it did not end the screen.
  EXPECT_EQ(data_[kAction], 'Z');
}

// Three calls on the same screen: a list row chosen by keyboard, another by double-click, then a
// code picked from the combo box. Choosing a list row puts its code in ITEM.CODIGO and ends the
// screen with action '1'.
TEST_F(QtFormtestScreens, PickListAndCodeTableChooseRows) {
  ASSERT_EQ(Open(), 0);
  const char* rows[][2] = {{"Parafuso M8", "P001"}, {"Porca sextavada", "P002"},
                           {"Arruela lisa", "P003"}};
  // A list row is 20 bytes of description followed by 9 of code; row i starts at kList + i *
  // kListRow.
  for (int i = 0; i < 3; ++i) {
    qv::sys::PutBytes(data_, kList + i * kListRow, 20, rows[i][0]);
    qv::sys::PutBytes(data_, kList + i * kListRow + 20, 9, rows[i][1]);
  }
  // The list shows as many rows as this count says, so it has to agree with the rows filled in
  // above.
  Put(kListCount, "003");
  driver_.Then([](QWidget* s) {
    auto* list = Find<QTableWidget>(s, "table:LISTA");
    EXPECT_EQ(list->rowCount(), 3);
    EXPECT_EQ(list->item(1, 0)->text(), QStringLiteral("Porca sextavada"));
    list->setFocus();
    // The cursor starts on row 0, so one Down reaches row 1, whose code is P002.
    Press(s, Qt::Key_Down);
    Press(s, Qt::Key_Return);  // chooses the row under the cursor
  });
  ASSERT_EQ(Call("SHOW-GERAL"), 0);
  EXPECT_EQ(Bytes(kItemCode, 9), "P002     ");
  EXPECT_EQ(data_[kAction], '1');

  driver_.Then([](QWidget* s) {
    auto* list = Find<QTableWidget>(s, "table:LISTA");
    // The rectangle is in the viewport's coordinates, so the clicks below go to the viewport and
    // not to the table itself.
    const QRect cell = list->visualItemRect(list->item(2, 0));
    // A double-click is a click, then the second press.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  });
  ASSERT_EQ(Call("SHOW-GERAL"), 0);
  EXPECT_EQ(Bytes(kItemCode, 9), "P003     ");

  driver_.Then([](QWidget* s) {
    auto* colour = Find<QComboBox>(s, "COR");
    EXPECT_EQ(colour->count(), 3);
    EXPECT_EQ(colour->currentText(), QStringLiteral("1 - Azul"));
    colour->setFocus();
    // Two steps down from 001 reach 003. The choice alone does not end the screen; F3 does, and
    // the code is stored with it.
    Press(s, Qt::Key_Down);
    Press(s, Qt::Key_Down);
    Press(s, Qt::Key_F3);
  });
  ASSERT_EQ(Call("SHOW-GERAL"), 0);
  EXPECT_EQ(Bytes(kColour, 3), "003");
  EXPECT_EQ(data_[kAction], 'A');
}

TEST_F(QtFormtestScreens, MessagesAreBoxesAndProgressDoesNotWait) {
  ASSERT_EQ(Open(), 0);
  // Set beforehand to a code that neither box would produce, so that the check after the call can
  // tell whether the message changed it.
  data_[kAction] = 'F';
  qv::sys::PutText(data_ + kMessage, kMessageWidth, "Processamento concluído");
  driver_.Then([](QWidget* s) {
    auto* box = qobject_cast<QMessageBox*>(s);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("Processamento concluído"));
    QTest::keyClick(box, Qt::Key_Return);
  });
  ASSERT_EQ(Call("MENSAGEM"), 0);
  EXPECT_EQ(data_[kAction], 'F') << "a message leaves the action code";

  driver_.Then([](QWidget* s) {
    auto* box = qobject_cast<QMessageBox*>(s);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("Registro bloqueado"));
    QTest::keyClick(box, Qt::Key_Escape);
  });
  // This text comes straight from the caller with its length, not from a procedure or a message
  // field, yet it is shown in the same kind of box.
  const std::string text = "Registro bloqueado";
  ASSERT_EQ(qv::forms::FormsMessage(control_, text.data(), static_cast<int>(text.size())), 0);

  // No step: an immediate procedure never waits for the user.
  Put(kProgress, "Processando 1 de 3  ");
  ASSERT_EQ(Call("MOSTRA-PROC"), 0);
  EXPECT_EQ(driver_.screens(), 3);  // the sign-on and the two boxes
  // The call has already returned, and the text still stands in the session's own window.
  EXPECT_EQ(Shown(Window(), "PROGRESSO"), QStringLiteral("Processando 1 de 3"));
  EXPECT_FALSE(Window()->isEnabled()) << "no input while the program works";
}

TEST_F(QtFormtestScreens, ModuleWindowClosesWithItsSession) {
  ASSERT_EQ(Open(), 0);
  ASSERT_NE(Window(), nullptr);
  EXPECT_TRUE(Window()->isVisible());
  // Unloading the module drops its session, and its window goes.
  qv::loader::Library module;
  // The path is the one that the control block names as its definition.
  ASSERT_EQ(module.Load("C:\\QV\\PRG\\FORMTEST"), 0);
  module.Unload();
  EXPECT_EQ(qv::forms::OpenSessions(), 0);
  EXPECT_EQ(Window(), nullptr);
  // Window() asks the front end, which could have forgotten a window that is still on the screen.
  // This goes through the application's own list of windows instead.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    EXPECT_FALSE(w->isVisible() && w->objectName().startsWith("session:"))
        << w->objectName().toStdString();
  }
}

}  // namespace
}  // namespace qv::forms_qt
