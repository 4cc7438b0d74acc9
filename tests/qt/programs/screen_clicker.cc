// A stand-in for the person at the screen, for tests that run a whole
// program as its own process under the Qt front end: preloaded
// (LD_PRELOAD), it starts with the program's Qt application and works
// through the steps QV_TEST_CLICKS lists, separated by ";":
//
//   set NAME=TEXT   types TEXT into the field NAME (its object name)
//   click CODE      clicks the button of action code CODE
//   signal NAME     sends the process the signal (INT, TERM, HUP)
//
// Each step waits until a window that takes input shows its widget (a signal
// step: any window that takes input). It knows the windows only by the
// object names the front end gives them, and links nothing but Qt. A step
// that cannot be done within 30 seconds, or a screen that waits that long
// after the last step, ends the process with exit code 99
// and a line naming it and the windows there, so that no test waits for ever.
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace {

QStringList steps;

// The widget of that name in a session window that takes input, if any.
template <class W>
W* Ready(const QString& name) {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->objectName().startsWith(QStringLiteral("session:")) || !top->isVisible() ||
        !top->isEnabled()) {
      continue;
    }
    if (name.isEmpty()) return qobject_cast<W*>(top);
    for (W* w : top->findChildren<W*>(name)) {
      if (w->isVisible() && w->isEnabled()) return w;
    }
  }
  return nullptr;
}

// True when the first step was done.
bool Step() {
  const QString step = steps.front();
  const QString verb = step.section(u' ', 0, 0);
  const QString rest = step.section(u' ', 1);
  if (verb == QStringLiteral("set")) {
    auto* line = Ready<QLineEdit>(rest.section(u'=', 0, 0));
    if (line == nullptr) return false;
    line->setText(rest.section(u'=', 1));
  } else if (verb == QStringLiteral("click")) {
    auto* button = Ready<QPushButton>(QStringLiteral("button:") + rest);
    if (button == nullptr) return false;
    button->click();
  } else if (verb == QStringLiteral("signal")) {
    if (Ready<QWidget>(QString()) == nullptr) return false;
    ::kill(::getpid(), rest == QStringLiteral("TERM") ? SIGTERM
                       : rest == QStringLiteral("HUP") ? SIGHUP
                                                        : SIGINT);
  }
  return true;
}

void Start() {
  const char* list = ::getenv("QV_TEST_CLICKS");
  if (list == nullptr || qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
    return;
  }
  steps = QString::fromUtf8(list).split(u';', Qt::SkipEmptyParts);
  auto* timer = new QTimer(QCoreApplication::instance());
  static int ticks = 0;
  QObject::connect(timer, &QTimer::timeout, [] {
    // One step a tick: the program answers a click before the next is
    // looked for.
    if (!steps.isEmpty() && Step()) {
      steps.removeFirst();
      ticks = 0;
    }
    // A screen still waiting when every step is done waits for ever too.
    if (steps.isEmpty() && Ready<QWidget>(QString()) == nullptr) ticks = 0;
    if (++ticks < 600) return;
    const QString step = steps.isEmpty() ? QStringLiteral("(no step left)") : steps.front();
    std::fprintf(stderr, "clicker: cannot do \"%s\"; windows:", step.toUtf8().constData());
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->isVisible()) {
        std::fprintf(stderr, " [%s \"%s\"%s]", top->objectName().toUtf8().constData(),
                     top->windowTitle().toUtf8().constData(), top->isEnabled() ? "" : " disabled");
      }
    }
    std::fprintf(stderr, "\n");
    std::fflush(stderr);
    ::_exit(99);
  });
  timer->start(50);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Start)
