#include "platform/forms_qt/qt_front_end.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <cstdlib>
#include <cstring>

#include "platform/forms/error_codes.h"
#include "platform/forms/front_end_registry.h"
#include "platform/forms_qt/run_end.h"
#include "platform/forms_qt/session_window.h"

namespace qv::forms_qt {
namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? v : "";
}

bool ConnectUnix(const std::string& path, bool abstract) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::size_t at = abstract ? 1 : 0;
  if (path.size() + at >= sizeof addr.sun_path) {
    ::close(fd);
    return false;
  }
  std::memcpy(addr.sun_path + at, path.data(), path.size());
  const socklen_t len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + at + path.size());
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

bool DisplayReachable(std::string* why) {
  if (!Env("QT_QPA_PLATFORM").empty() || !Env("WAYLAND_DISPLAY").empty()) return true;
  const std::string display = Env("DISPLAY");
  if (display.empty()) {
    *why = "the Qt front end has no display: DISPLAY and WAYLAND_DISPLAY are not set "
           "(scripts/vnc.sh starts one)";
    return false;
  }
  // Only a local display (":N", ":N.S", "unix:N") is checked; one reached
  // over the network or a forwarded one is taken on trust.
  std::string number = display;
  if (number.rfind("unix:", 0) == 0) number.erase(0, 4);
  if (number.empty() || number[0] != ':') return true;
  number.erase(0, 1);
  number = number.substr(0, number.find('.'));
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return true;
  const std::string socket = "/tmp/.X11-unix/X" + number;
  if (ConnectUnix(socket, false) || ConnectUnix(socket, true)) return true;
  *why = "the Qt front end cannot reach the display " + display;
  return false;
}

bool EnsureApplication(std::string* why) {
  if (QApplication::instance() == nullptr) {
    if (!DisplayReachable(why)) return false;
    // The application lives as long as the process: Qt cannot be started
    // twice, and windows of later sessions need it.
    static int argc = 1;
    static char name[] = "qvfleet";
    static char* argv[] = {name, nullptr};
    auto* app = new QApplication(argc, argv);
    app->setQuitOnLastWindowClosed(false);
    // Deleted by EndApplication, at the end of the run, after its windows.
    OwnApplication();
    return true;
  }
  if (qobject_cast<QApplication*>(QApplication::instance()) == nullptr) {
    *why = "the process runs a Qt application without widgets";
    return false;
  }
  return true;
}

std::unique_ptr<QtFrontEnd> QtFrontEnd::Start(std::string* why) {
  if (!EnsureApplication(why)) return nullptr;
  WatchEndSignals();
  return std::unique_ptr<QtFrontEnd>(new QtFrontEnd());
}

QtFrontEnd::~QtFrontEnd() = default;

SessionWindow& QtFrontEnd::Window(const qv::forms::Session& session) {
  std::unique_ptr<SessionWindow>& w = windows_[session.id];
  if (w == nullptr) {
    // The caller's window: the visible one of the session just below.
    SessionWindow* caller = nullptr;
    int below = 0;
    for (const auto& [id, other] : windows_) {
      if (other != nullptr && other->depth() < session.depth && other->depth() > below &&
          other->isVisible()) {
        caller = other.get();
        below = other->depth();
      }
    }
    w = std::make_unique<SessionWindow>(session, caller);
  }
  return *w;
}

SessionWindow* QtFrontEnd::WindowOf(std::uint32_t session) const {
  auto it = windows_.find(session);
  return it == windows_.end() ? nullptr : it->second.get();
}

int QtFrontEnd::Run(qv::forms::FormCall& call) {
  // Once a signal ended the run, nothing waits for a user who has gone.
  if (RunEnding()) return qv::forms::kFrontEndFailure;
  const qv::forms::Procedure* proc = call.procedure();
  if (call.kind() == qv::forms::CallKind::kMessageBox) {
    return Window(call.session()).ShowMessageBox(call, QStringLiteral("Aviso"));
  }
  if (proc == nullptr) return qv::forms::kOk;  // a first call without a start procedure
  if (call.immediate()) {
    // Shown and gone on from at once, without waiting for the user (a
    // procedure that returns at once in the state the program gave it
    // included). A procedure with nothing to show does not open a window.
    if (proc->items.empty() && WindowOf(call.session().id) == nullptr) return qv::forms::kOk;
    return Window(call.session()).Serve(call, false);
  }
  if (IsMessageProcedure(call.definition(), *proc)) {
    return Window(call.session()).ShowMessageBox(call, QString::fromStdString(proc->title));
  }
  return Window(call.session()).Serve(call, true);
}

QWidget* QtFrontEnd::Present(qv::forms::FormCall& call) {
  const qv::forms::Procedure* proc = call.procedure();
  if (proc == nullptr) return nullptr;
  SessionWindow& w = Window(call.session());
  if (!call.immediate() && IsMessageProcedure(call.definition(), *proc)) {
    // As Run shows it: a message box, over the session's window if shown.
    QMessageBox* box = w.MessageBox(call, QString::fromStdString(proc->title));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
    return box;
  }
  w.Present(call);
  return &w;
}

void QtFrontEnd::SessionDropped(const qv::forms::Session& session) {
  auto it = windows_.find(session.id);
  if (it == windows_.end()) return;
  it->second->hide();
  windows_.erase(it);
}

}  // namespace qv::forms_qt

extern "C" int qv_forms_register_front_end(void) {
  qv::forms::RegisterFrontEnd("qt", [](std::string* why) -> std::unique_ptr<qv::forms::FrontEnd> {
    return qv::forms_qt::QtFrontEnd::Start(why);
  });
  return 0;
}

extern "C" void qv_forms_end_front_end(void) { qv::forms_qt::EndApplication(); }
