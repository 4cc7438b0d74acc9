// A hook for whatever drives the screens instead of a person (the key-press
// tests, an accessibility or automation tool): called from inside a waiting
// call's event loop, once per call, with the widget that waits for the user
// (the session's window, or the message box).
#pragma once

#include <functional>

class QWidget;

namespace qv::forms_qt {

void SetWaitHook(std::function<void(QWidget* screen)> hook);

// Schedules the hook for `screen` on the event loop about to run.
void NotifyWaiting(QWidget* screen);

}  // namespace qv::forms_qt
