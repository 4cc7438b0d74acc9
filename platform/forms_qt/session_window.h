// The window of one session: one top-level window per open screen definition,
// so a module's screens stand over its caller's and go when its session is
// dropped. It keeps one page per procedure, built at the procedure's first
// call and refreshed from the data block at every later one.
//
// A session whose definition names a host field has a host area above its
// pages: an empty part of the window in which the program's own libraries
// draw (the chart library), registered by number (platform/forms/
// host_areas.h). At every return the number is written into the host field
// as 8 digits; the area keeps what was drawn in it from one call to the next,
// and goes with the window.
//
// A waiting call runs a nested event loop until the user picks an action:
// only then are the entries checked and written and the action code set. A
// call that returns at once shows its page and returns. Between calls the
// window stays on the screen but takes no input, so nothing typed while the
// program works reaches a later screen by surprise.
//
// The window is never larger than the screen it is on: a larger screen
// scrolls inside it. Its title is the procedure's title, and it is at least
// wide enough to show it whole.
#pragma once

#include <QEventLoop>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QStackedWidget>
#include <QWidget>
#include <map>
#include <memory>
#include <string>

#include "platform/forms/front_end.h"
#include "platform/forms_qt/procedure_page.h"

namespace qv::forms_qt {

class SessionWindow : public QWidget {
  Q_OBJECT

 public:
  // `caller`: the window of the session below, which a module's window opens
  // centred over (nullptr: the first window, centred on the screen).
  SessionWindow(const qv::forms::Session& session, QWidget* caller);
  ~SessionWindow() override;

  // The host area and its number; null and 0 for a definition without one.
  QWidget* host_area() const { return host_; }
  std::uint32_t host_handle() const { return host_handle_; }

  // Serves a call of a procedure; `wait` as the procedure says. Returns 0.
  int Serve(qv::forms::FormCall& call, bool wait);
  // The run-time's message call, or a procedure that only shows the message:
  // a message box over this window.
  int ShowMessageBox(const qv::forms::FormCall& call, const QString& title);
  // That message box, laid out and not shown; the caller owns it.
  QMessageBox* MessageBox(const qv::forms::FormCall& call, const QString& title);
  // Lays out and fills the call's page and shows it ready for input, without
  // waiting: what a user would see. Returns the page.
  ProcedurePage* Present(qv::forms::FormCall& call);

  // True while a call waits for the user; `served` counts the waiting calls.
  bool waiting() const { return waiting_ != nullptr; }
  int served() const { return served_; }
  int depth() const { return session_.depth; }
  // Ends the waiting call without an action: the call fails as the front end
  // failing (kFrontEndFailure), and the program leaves as on any forms failure.
  void Abandon();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  ProcedurePage* PageFor(const qv::forms::Procedure& proc);
  void Handle(const ProcedurePage::Request& r);
  void Fit();
  void WriteHostHandle(qv::forms::FormCall& call) const;
  void PlaceOverCaller();

  qv::forms::Session session_;
  QPointer<QWidget> caller_;
  QStackedWidget* stack_;
  QLabel* status_;
  QWidget* host_ = nullptr;
  std::uint32_t host_handle_ = 0;
  std::map<std::string, ProcedurePage*> pages_;
  ProcedurePage* current_ = nullptr;
  qv::forms::FormCall* waiting_ = nullptr;  // the call being served, while waiting
  QEventLoop* loop_ = nullptr;
  int served_ = 0;
};

// True for a procedure that only shows the message field and offers no
// action: it is shown as a message box.
bool IsMessageProcedure(const qv::forms::Definition& def, const qv::forms::Procedure& proc);

}  // namespace qv::forms_qt
