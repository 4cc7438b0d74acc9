// Drives the Qt screens as a person would: each forms call that waits for the
// user is answered by the next step given, from inside that call's event
// loop, with simulated key presses and clicks. A call with no step left is a
// test failure, and is left by Escape so that the test goes on.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QWidget>
#include <deque>
#include <functional>
#include <string>

class QLineEdit;

namespace qv::forms_qt::testing {

class ScreenDriver {
 public:
  using Step = std::function<void(QWidget* screen)>;

  ScreenDriver();
  ~ScreenDriver();

  void Then(Step step) { steps_.push_back(std::move(step)); }
  std::size_t pending() const { return steps_.size(); }
  int screens() const { return screens_; }

 private:
  void Serve(QWidget* screen);

  std::deque<Step> steps_;
  int screens_ = 0;
};

// The widget of a field path (its object name) on the screen in front (a
// window keeps the pages of earlier procedures, hidden), failing the test
// when there is none.
template <class W>
W* Find(QWidget* screen, const std::string& name) {
  for (W* w : screen->findChildren<W*>(QString::fromStdString(name))) {
    if (w->isVisible()) return w;
  }
  ADD_FAILURE() << "no widget " << name << " on " << screen->windowTitle().toStdString();
  return nullptr;
}

// Types UTF-8 text into a field, as key presses, after clearing it.
void Type(QWidget* screen, const std::string& path, const std::string& utf8);
// Presses a key on the screen's focused widget (the window when none).
void Press(QWidget* screen, int key, Qt::KeyboardModifiers mods = Qt::NoModifier);
// The text a field shows.
QString Shown(QWidget* screen, const std::string& path);
// The folder QV_SCREENSHOT_DIR named when the tests started ("" unset).
const std::string& ScreenshotDir();

// The status line of a window (why an action was refused), "" when hidden.
QString Status(QWidget* screen);

}  // namespace qv::forms_qt::testing
