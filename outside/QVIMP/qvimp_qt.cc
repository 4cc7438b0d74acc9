// The Qt part of the print program (QVIMPQT.so), loaded only for an
// interactive hand-off.
#include <QApplication>
#include <cstring>
#include <string>

#include "outside/QVIMP/listing.h"
#include "outside/QVIMP/print_window.h"
#include "platform/forms_qt/qt_front_end.h"

// Opens the preview of the spool's bytes and returns while it stays open; 0,
// or non-zero with the reason in `why` (at most `why_size` bytes with its
// terminating zero).
extern "C" __attribute__((visibility("default"))) int qvimp_show(const char* bytes, int length,
                                                                 const char* title, char* why,
                                                                 int why_size) {
  std::string reason;
  if (!qv::forms_qt::EnsureApplication(&reason)) {
    if (why_size > 0) {
      std::strncpy(why, reason.c_str(), static_cast<std::size_t>(why_size) - 1);
      why[why_size - 1] = '\0';
    }
    return 1;
  }
  qvimp::Listing listing = qvimp::ReadListing(std::string_view(bytes, static_cast<std::size_t>(length)));
  auto* window = new qvimp::PrintWindow(std::move(listing), QString::fromUtf8(title));
  window->show();
  window->raise();
  window->activateWindow();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  return 0;
}
