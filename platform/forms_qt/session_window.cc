/*
 * Shows one session's procedures in one window and carries the user's answer back to the program.
 * Present picks or builds the procedure's page, fills it from the call, sizes and places the
 * window and enables input. Serve adds the wait: it parks the call in waiting_ and a nested event
 * loop in loop_, and Handle, fed by the page's requests, commits the entries and ends that loop.
 * Abandon ends it with a failure code instead. Procedures that only show a message bypass the
 * pages and go through ShowMessageBox.
 */
#include "platform/forms_qt/session_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

#include "platform/forms/error_codes.h"
#include "platform/forms/host_areas.h"
#include "platform/forms_qt/run_end.h"
#include "platform/forms_qt/wait_hook.h"

namespace qv::forms_qt {

// A procedure without items passes too, since the loop then finds nothing against it. One editable
// item, or one other than the message field, makes it an ordinary page.
bool IsMessageProcedure(const qv::forms::Definition& def, const qv::forms::Procedure& proc) {
  if (proc.OffersAny() || def.message_field.empty()) return false;
  for (const qv::forms::ShowItem& item : proc.items) {
    if (item.kind != qv::forms::ShowItem::Kind::kField || item.editable ||
        item.name != def.message_field) {
      return false;
    }
  }
  return true;
}

SessionWindow::SessionWindow(const qv::forms::Session& session, QWidget* caller)
    : session_(session), caller_(caller) {
  setObjectName(QStringLiteral("session:%1").arg(session.id));
  // QtFrontEnd holds the window in a unique_ptr, so Qt must not delete it as well.
  setAttribute(Qt::WA_DeleteOnClose, false);
  auto* layout = new QVBoxLayout(this);
  if (!session.definition->host_field.empty()) {
    host_ = new QWidget(this);
    host_->setObjectName(QStringLiteral("host"));
    host_->setMinimumSize(800, 600);
    layout->addWidget(host_, 1);
    host_handle_ = qv::forms::RegisterHostArea(host_);
  }
  stack_ = new QStackedWidget(this);
  // Spare height goes to the host area when there is one, otherwise to the pages.
  layout->addWidget(stack_, host_ == nullptr ? 1 : 0);
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("status"));
  status_->setStyleSheet(QStringLiteral("color: #b00020;"));
  status_->setWordWrap(true);
  status_->hide();
  layout->addWidget(status_);
  // Input stays off until Present has filled a page.
  setEnabled(false);
}

SessionWindow::~SessionWindow() {
  // Runs before QWidget's destructor deletes the children, so the number is withdrawn while the
  // area still exists. 0 means none was registered.
  if (host_handle_ != 0) qv::forms::UnregisterHostArea(host_handle_);
}

void SessionWindow::WriteHostHandle(qv::forms::FormCall& call) const {
  const std::string& field = session_.definition->host_field;
  if (field.empty()) return;
  char digits[16];
  // Padded with zeros to 8 digits: handle 42 is written as "00000042".
  std::snprintf(digits, sizeof digits, "%08u", host_handle_);
  std::string why;
  call.Write(field, digits, true, &why);
}

// Pages are cached by procedure name and owned by stack_; pages_ only points at them. A page's
// definition problems are therefore printed once, when it is built, and not at every call.
ProcedurePage* SessionWindow::PageFor(const qv::forms::Procedure& proc) {
  auto it = pages_.find(proc.name);
  if (it != pages_.end()) return it->second;
  auto* page = new ProcedurePage(*session_.definition, proc, stack_);
  page->SetKeysActive(false);
  page->OnRequest([this](const ProcedurePage::Request& r) { Handle(r); });
  for (const std::string& p : page->problems()) {
    std::fprintf(stderr, "forms: %s: %s\n", session_.definition->source.c_str(), p.c_str());
  }
  stack_->addWidget(page);
  pages_[proc.name] = page;
  return page;
}

// Needs current_ and the window title set first. Example: a page of 500x300 with margins of 9,
// spacing of 6 and an 800x600 host area wants 818x924; if the screen less the frame leaves
// 1350x688, the window becomes 818x688.
void SessionWindow::Fit() {
  const QMargins m = layout()->contentsMargins();
  QSize want = current_->PreferredSize() + QSize(m.left() + m.right(), m.top() + m.bottom());
  if (host_ != nullptr) {
    want.setWidth(std::max(want.width(), host_->minimumWidth() + m.left() + m.right()));
    want.setHeight(want.height() + host_->minimumHeight() + layout()->spacing());
  }
  // The title whole: its text, and room for the frame's buttons beside it.
  const int title = fontMetrics().horizontalAdvance(windowTitle()) + 160;
  want.setWidth(std::max(want.width(), title));
  // Never beyond the screen, frame included; the page scrolls instead.
  const QScreen* target = isVisible() ? screen() : QGuiApplication::primaryScreen();
  // A window not yet shown will open over its caller, so the caller's screen sets the limit.
  // caller_ is a QPointer and turns null if that window is deleted.
  if (caller_ != nullptr && !isVisible()) target = caller_->screen();
  QSize limit(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  if (target != nullptr) {
    // The real frame is known only once the window is shown; until then 16x40 is assumed, as in
    // PlaceOverCaller.
    const QSize frame = isVisible() ? frameGeometry().size() - size() : QSize(16, 40);
    limit = target->availableSize() - frame;
  }
  want = want.boundedTo(limit);
  // Grow to show a larger screen of the session; never shrink under the user.
  resize(isVisible() ? want.expandedTo(size()).boundedTo(limit) : want);
}

void SessionWindow::PlaceOverCaller() {
  const QScreen* target = caller_ != nullptr ? caller_->screen() : QGuiApplication::primaryScreen();
  if (target == nullptr) return;
  const QRect area = target->availableGeometry();
  const QPoint centre = caller_ != nullptr ? caller_->frameGeometry().center() : area.center();
  QRect frame(QPoint(0, 0), size() + QSize(16, 40));
  frame.moveCenter(centre);
  // Inside the screen, the top left corner first.
  frame.moveRight(std::min(frame.right(), area.right()));
  frame.moveBottom(std::min(frame.bottom(), area.bottom()));
  // Left and top are corrected last so that they win when the frame does not fit. With an area
  // from 0 to 1365 and a frame 1400 wide, the right edge step leaves the left edge at -34, and
  // this one brings it to 0.
  frame.moveLeft(std::max(frame.left(), area.left()));
  frame.moveTop(std::max(frame.top(), area.top()));
  move(frame.topLeft());
}

// The call must have a procedure. The page is loaded and the title set before Fit, which measures
// both, and the window is enabled before FocusStart, because a disabled Qt widget does not accept
// focus.
ProcedurePage* SessionWindow::Present(qv::forms::FormCall& call) {
  const qv::forms::Procedure& proc = *call.procedure();
  ProcedurePage* page = PageFor(proc);
  if (current_ != page) {
    // The page left behind stays in the stack, so its keys are switched off before another one
    // takes over.
    if (current_ != nullptr) current_->SetKeysActive(false);
    stack_->setCurrentWidget(page);
    current_ = page;
  }
  page->Load(call);
  const std::string& title = proc.title.empty() ? proc.name : proc.title;
  setWindowTitle(QString::fromStdString(title));
  status_->clear();
  status_->hide();
  Fit();
  if (!isVisible()) {
    PlaceOverCaller();
    show();
  }
  setEnabled(true);
  page->SetKeysActive(true);
  // A window of another kind the user has in front (the print preview just
  // opened) is not covered by the program's next screen; the user comes back
  // to this one with a click. The offscreen platform of headless runs has no
  // stacking order to change.
  QWidget* active = QApplication::activeWindow();
  if (active == nullptr || active == this || qobject_cast<SessionWindow*>(active) != nullptr) {
    if (QGuiApplication::platformName() != QStringLiteral("offscreen")) raise();
    activateWindow();
  }
  page->FocusStart();
  return page;
}

// Returns 0 or the code the loop was ended with. Either way the page's keys and the window are
// switched off again before the program continues.
int SessionWindow::Serve(qv::forms::FormCall& call, bool wait) {
  Present(call);
  if (!wait) {
    // Paint what the call shows, and go back to the program at once.
    current_->SetKeysActive(false);
    setEnabled(false);
    // Lets the paint events through while leaving keys and clicks unprocessed.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    WriteHostHandle(call);
    return 0;
  }
  QEventLoop loop;
  // Both pointers refer to objects that live only as long as this call, so they are cleared as
  // soon as the loop returns. Handle and Abandon take null as nobody waiting.
  waiting_ = &call;
  loop_ = &loop;
  ++served_;
  NotifyWaiting(this);
  const int error = loop.exec();
  loop_ = nullptr;
  waiting_ = nullptr;
  current_->SetKeysActive(false);
  setEnabled(false);
  WriteHostHandle(call);
  return error;
}

// The code given here becomes Serve's return value. EndScreens calls this on every session window,
// and those without a waiting call ignore it.
void SessionWindow::Abandon() {
  if (loop_ != nullptr) loop_->exit(qv::forms::kFrontEndFailure);
}

void SessionWindow::Handle(const ProcedurePage::Request& r) {
  // A page can be on show without a waiting call, as after QtFrontEnd::Present; its requests are
  // then dropped.
  if (waiting_ == nullptr || current_ == nullptr) return;
  QString why;
  // A refused entry keeps the loop running: the reason stays in the status line until the next
  // Present, and no action code is set.
  if (!current_->Commit(*waiting_, r.leaving, &why)) {
    status_->setText(why);
    status_->show();
    QApplication::beep();
    return;
  }
  switch (r.kind) {
    case ProcedurePage::Request::Kind::kAction:
      waiting_->set_action(r.code);
      break;
    case ProcedurePage::Request::Kind::kChoose:
      // Copied after Commit, so the chosen row has the last word on the target field.
      r.table->CopySelection(*waiting_, r.row);
      waiting_->set_action(r.code);
      break;
    case ProcedurePage::Request::Kind::kOk:
      break;
  }
  // The loop returns to Serve only after this handler has finished.
  loop_->exit(0);
}

// The warning icon appears when the first byte of the definition's kind field is 'X'; the
// run-time's own message call skips that test. An empty title falls back to the program's name.
QMessageBox* SessionWindow::MessageBox(const qv::forms::FormCall& call, const QString& title) {
  const qv::forms::Definition& def = *session_.definition;
  bool error = false;
  if (call.kind() != qv::forms::CallKind::kMessageBox && !def.kind_field.empty()) {
    qv::forms::FieldRef kind;
    std::string why;
    error = qv::forms::ResolveField(def, def.kind_field, &kind, &why) &&
            call.data()[kind.offset] == 'X';
  }
  auto* box = new QMessageBox(error ? QMessageBox::Warning : QMessageBox::Information,
                              title.isEmpty() ? QString::fromStdString(call.program()) : title,
                              QString::fromStdString(call.message()), QMessageBox::Ok,
                              isVisible() ? this : nullptr);
  box->setObjectName(QStringLiteral("message"));
  box->setTextFormat(Qt::PlainText);
  // Wide enough for its title whole, beside the frame's buttons.
  if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
    const int width = box->fontMetrics().horizontalAdvance(box->windowTitle()) + 160;
    // An empty row across all columns forces the grid's width: a title of 300 pixels asks for 460.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
  }
  return box;
}

// Which button closed the box does not matter. EndScreens rejects an open box, so exec returns and
// RunEnding tells that case from the user's.
int SessionWindow::ShowMessageBox(const qv::forms::FormCall& call, const QString& title) {
  std::unique_ptr<QMessageBox> box(MessageBox(call, title));
  NotifyWaiting(box.get());
  box->exec();
  // A box closed because a signal ended the run fails its call.
  return RunEnding() ? qv::forms::kFrontEndFailure : 0;
}

void SessionWindow::closeEvent(QCloseEvent* event) {
  // The window goes with its session, never by itself: closing it is the
  // screen's Escape, when the screen is waiting.
  event->ignore();
  // Without a waiting call the close button has no effect.
  if (waiting_ != nullptr && current_ != nullptr) current_->Escape();
}

}  // namespace qv::forms_qt
