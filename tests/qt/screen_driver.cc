#include "tests/qt/screen_driver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QtTest/QTest>

#include "platform/forms_qt/session_window.h"
#include "platform/forms_qt/wait_hook.h"

namespace qv::forms_qt::testing {

ScreenDriver::ScreenDriver() {
  SetWaitHook([this](QWidget* screen) { Serve(screen); });
}

ScreenDriver::~ScreenDriver() {
  SetWaitHook({});
  EXPECT_EQ(steps_.size(), 0u) << "screens never shown for " << steps_.size() << " steps";
}

void ScreenDriver::Serve(QWidget* screen) {
  ++screens_;
  // Shortcuts act in the active window only, as for a person at the screen.
  if (!qobject_cast<QMessageBox*>(screen) && !QTest::qWaitForWindowActive(screen, 1000)) {
    QApplication::setActiveWindow(screen);
  }
  if (steps_.empty()) {
    ADD_FAILURE() << "a screen waits with no step left: " << screen->windowTitle().toStdString();
    Press(screen, Qt::Key_Escape);
    return;
  }
  Step step = std::move(steps_.front());
  steps_.pop_front();
  step(screen);
  // A step must end its call; one that leaves the screen waiting fails here
  // rather than holding the test run for ever.
  QPointer<QWidget> guard(screen);
  auto* window = qobject_cast<SessionWindow*>(screen);
  const int served = window != nullptr ? window->served() : 0;
  QTimer::singleShot(0, screen, [guard, window, served] {
    if (guard == nullptr) return;
    if (window != nullptr && window->waiting() && window->served() == served) {
      ADD_FAILURE() << "the step left " << window->windowTitle().toStdString() << " waiting";
      window->Abandon();
    } else if (auto* box = qobject_cast<QMessageBox*>(guard.data()); box && box->isVisible()) {
      ADD_FAILURE() << "the step left the message box open";
      box->reject();
    }
  });
}

void Type(QWidget* screen, const std::string& path, const std::string& utf8) {
  auto* line = Find<QLineEdit>(screen, path);
  if (line == nullptr) return;
  line->setFocus();
  line->selectAll();
  QTest::keyClick(line, Qt::Key_Backspace);
  // Key by key, as typed: a character outside ASCII comes as a key with
  // text only, the way an input method or a dead key delivers it.
  for (const char32_t cp : QString::fromStdString(utf8).toUcs4()) {
    if (cp < 0x80) {
      QTest::keyClick(line, static_cast<char>(cp));
    } else {
      const QString text = QString::fromUcs4(&cp, 1);
      QTest::sendKeyEvent(QTest::Click, line, Qt::Key_unknown, text, Qt::NoModifier);
    }
  }
}

void Press(QWidget* screen, int key, Qt::KeyboardModifiers mods) {
  QWidget* target = QApplication::focusWidget();
  if (target == nullptr || target->window() != screen->window()) target = screen;
  QTest::keyClick(target, static_cast<Qt::Key>(key), mods);
}

QString Shown(QWidget* screen, const std::string& path) {
  auto* line = Find<QLineEdit>(screen, path);
  return line == nullptr ? QString() : line->text();
}

QString Status(QWidget* screen) {
  auto* status = screen->findChild<QLabel*>(QStringLiteral("status"));
  return status != nullptr && status->isVisible() ? status->text() : QString();
}

}  // namespace qv::forms_qt::testing
