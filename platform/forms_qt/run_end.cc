#include "platform/forms_qt/run_end.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/forms_qt/session_window.h"

namespace qv::forms_qt {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

int g_pipe[2] = {-1, -1};
bool g_ending = false;
bool g_own_app = false;
QSocketNotifier* g_notifier = nullptr;

// Only async-signal-safe work here: one byte, the signal's number, into the
// pipe; the event loop does the rest. SA_RESETHAND has put the default action
// back already.
void OnSignal(int sig) {
  const int saved = errno;
  const unsigned char b = static_cast<unsigned char>(sig);
  ssize_t ignored = ::write(g_pipe[1], &b, 1);
  (void)ignored;
  errno = saved;
}

void EndScreens() {
  unsigned char b = 0;
  while (::read(g_pipe[0], &b, 1) == 1) {
  }
  if (g_ending) return;
  g_ending = true;
  std::fprintf(stderr, "forms: ended by signal %d (%s): the screens close\n", b,
               ::strsignal(b));
  std::fflush(stderr);
  // Every window: the one that waits ends its call; a message box (or any
  // other dialog in its own loop) is closed as if by the user.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* session = qobject_cast<SessionWindow*>(w)) session->Abandon();
    if (auto* dialog = qobject_cast<QDialog*>(w); dialog != nullptr && dialog->isVisible()) {
      dialog->reject();
    }
  }
}

}  // namespace

void WatchEndSignals() {
  if (g_notifier != nullptr) return;
  if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  g_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read);
  QObject::connect(g_notifier, &QSocketNotifier::activated, [] { EndScreens(); });
  for (const int sig : kSignals) {
    struct sigaction old {};
    if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART | SA_RESETHAND;
    ::sigaction(sig, &sa, nullptr);
  }
}

bool RunEnding() { return g_ending; }

void OwnApplication() { g_own_app = true; }

void EndApplication() {
  delete g_notifier;
  g_notifier = nullptr;
  if (!g_own_app || QApplication::instance() == nullptr) return;
  // Windows without a parent take their children with them; a window another
  // one deleted is skipped.
  QList<QPointer<QWidget>> windows;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->parentWidget() == nullptr) windows.append(w);
  }
  for (const QPointer<QWidget>& w : windows) delete w.data();
  delete QApplication::instance();
  g_own_app = false;
}

}  // namespace qv::forms_qt
