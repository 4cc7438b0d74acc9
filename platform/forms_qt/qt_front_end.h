// The interactive front end: every screen definition rendered as Qt widgets,
// one window per session (session_window.h). It lives in its own library,
// QVFORMSQT.so, which the forms run-time loads when QV_FRONTEND says "qt" or
// a display is there (platform/forms/front_end_library.h); nothing else of
// the system links Qt.
//
// A waiting call runs a nested event loop until the user picks an action; a
// procedure that only shows the message, and the run-time's own message
// call, are message boxes; procedures that return at once show their page
// and return; a first call without a start procedure shows nothing. A
// session's window closes when the session is dropped.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/forms/front_end.h"

class QWidget;

namespace qv::forms_qt {

class SessionWindow;

class QtFrontEnd : public qv::forms::FrontEnd {
 public:
  // Starts the Qt application when the process has none yet. Fails, with
  // `why`, when there is no display to start it on: Qt would end the process.
  static std::unique_ptr<QtFrontEnd> Start(std::string* why);
  ~QtFrontEnd() override;

  int Run(qv::forms::FormCall& call) override;
  void SessionDropped(const qv::forms::Session& session) override;

  // The window of a session, nullptr when it has none (yet).
  SessionWindow* WindowOf(std::uint32_t session) const;
  // Lays out the call's procedure in its session's window and shows it ready
  // for input, without waiting (screenshots, tests). Returns the window; for
  // a procedure shown as a message box, the box, which deletes itself when
  // closed.
  QWidget* Present(qv::forms::FormCall& call);

 private:
  QtFrontEnd() = default;
  SessionWindow& Window(const qv::forms::Session& session);

  std::map<std::uint32_t, std::unique_ptr<SessionWindow>> windows_;
};

// True when a display can be reached: a Wayland display or an explicit Qt
// platform is taken on trust; a local X display (":0") must accept a
// connection on its socket.
bool DisplayReachable(std::string* why);

// Starts the process's Qt application when it has none, for every Qt part of
// the system (the screens, the print preview). False with `why` when there is
// no display, since Qt would end the process, or when the process runs a Qt
// application without widgets.
bool EnsureApplication(std::string* why);

}  // namespace qv::forms_qt

// Registers the front end as "qt" (RegisterFrontEnd); 0 when done.
extern "C" int qv_forms_register_front_end(void);
// The end of the run (run_end.h): the windows left, then the application.
extern "C" void qv_forms_end_front_end(void);
