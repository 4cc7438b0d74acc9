/*
 * Keeps one hook for the process and runs it from a zero-delay timer.
 */
#include "platform/forms_qt/wait_hook.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace qv::forms_qt {
namespace {

std::function<void(QWidget*)>& Hook() {
  static std::function<void(QWidget*)> hook;
  return hook;
}

}  // namespace

void SetWaitHook(std::function<void(QWidget* screen)> hook) { Hook() = std::move(hook); }

void NotifyWaiting(QWidget* screen) {
  if (!Hook()) return;
  QPointer<QWidget> guard(screen);
  QTimer::singleShot(0, screen, [guard] {
    // The screen may be gone or the hook cleared before the timer fires.
    if (guard != nullptr && Hook()) Hook()(guard);
  });
}

}  // namespace qv::forms_qt
