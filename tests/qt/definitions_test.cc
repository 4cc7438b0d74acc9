// Every installed screen definition (the build's program folder holds the
// real programs' definitions) opens in the Qt front end, procedure by
// procedure, as laid out for a person, on the tests' 1366x768 screen: no
// window is wider or taller than the screen, frame included. Each screen is
// saved as PROGRAM-PROCEDURE.png in screens/ of the test's build folder (or
// in QV_SCREENSHOT_DIR) for a person to look at; a procedure that only shows
// a message is the message box a user sees.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/forms/definition_check.h"
#include "platform/forms/definition_parser.h"
#include "platform/forms/front_end.h"
#include "platform/forms_qt/qt_front_end.h"
#include "platform/forms_qt/session_window.h"
#include "tests/qt/screen_driver.h"
#include "tests/support/server_slot.h"

namespace qv::forms_qt {
namespace {

using qv::forms::Definition;
using qv::forms::FieldDecl;
using qv::forms::FieldKind;

// A data block as a program would start it: blanks, with every digits and
// date field zero, so that numbers and dates show as they would.
void Zeros(const Definition& def, const std::vector<FieldDecl>& fields, int base, char* data) {
  for (const FieldDecl& f : fields) {
    if (f.kind == FieldKind::kDigits || f.kind == FieldKind::kDate) {
      std::fill(data + base + f.offset, data + base + f.offset + f.length, '0');
    } else if (f.kind == FieldKind::kRecord) {
      Zeros(def, def.layouts[f.layout].fields, base + f.offset, data);
    }
  }
}

TEST(QtDefinitions, EveryInstalledProcedureOpens) {
  const std::vector<std::string> files = qv::forms::InstalledDefinitions(QV_TEST_PRG_DIR);
  ASSERT_FALSE(files.empty());
  QString shots = QString::fromStdString(testing::ScreenshotDir());
  // The server run's copy, which may run at the same time, keeps its own.
  if (shots.isEmpty()) {
    shots = QStringLiteral(QV_TEST_OUTPUT_DIR "/screens") +
            (qv::testing::ServerRun() ? QStringLiteral("-server") : QString());
  }
  QDir(shots).removeRecursively();
  QDir().mkpath(shots);
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  ASSERT_EQ(screen.size(), QSize(1366, 768));
  std::string why;
  std::unique_ptr<QtFrontEnd> fe = QtFrontEnd::Start(&why);
  ASSERT_NE(fe, nullptr) << why;
  std::uint32_t id = 1000;
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    std::shared_ptr<const Definition> def;
    ASSERT_EQ(qv::forms::LoadDefinition(file, &def, &why), qv::forms::LoadResult::kOk) << why;
    qv::forms::Session session{++id, file, def, 1};
    std::vector<char> data(static_cast<std::size_t>(def->size), ' ');
    Zeros(*def, def->fields, 0, data.data());
    // A message, so that the screenshots show where it stands.
    qv::forms::FieldRef message;
    if (!def->message_field.empty() &&
        qv::forms::ResolveField(*def, def->message_field, &message, &why)) {
      const std::string text = "Mensagem do programa";
      std::copy(text.begin(), text.begin() + std::min<int>(message.length, text.size()),
                data.begin() + message.offset);
    }
    for (const qv::forms::Procedure& proc : def->procedures) {
      SCOPED_TRACE(proc.name);
      qv::forms::FormCall call(session, qv::forms::CallKind::kProcedure, &proc, proc.name,
                               data.data(), def->size, "");
      QWidget* window = fe->Present(call);
      ASSERT_NE(window, nullptr);
      auto* box = qobject_cast<QMessageBox*>(window);
      EXPECT_EQ(box != nullptr, !proc.immediate && IsMessageProcedure(*def, proc));
      if (box == nullptr) {
        auto* page =
            window->findChild<ProcedurePage*>(QString::fromStdString("procedure:" + proc.name));
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->problems().empty()) << page->problems().front();
      }
      EXPECT_TRUE(window->isVisible());
      QApplication::processEvents();
      const QRect frame = window->frameGeometry();
      // Titled with the procedure's title, and wide enough to show it whole.
      const QString title = QString::fromStdString(proc.title.empty() ? proc.name : proc.title);
      EXPECT_EQ(window->windowTitle(), title);
      EXPECT_GE(window->width(), window->fontMetrics().horizontalAdvance(title));
      EXPECT_LE(frame.width(), screen.width()) << "too wide for the screen";
      EXPECT_LE(frame.height(), screen.height()) << "too tall for the screen";
      const QString name = shots + "/" +
                           QString::fromStdString(def->program + "-" + proc.name) + ".png";
      EXPECT_TRUE(window->grab().save(name)) << name.toStdString();
      // A screen that scrolls in its window is saved whole as well.
      for (QScrollArea* area : window->findChildren<QScrollArea*>()) {
        if (!area->isVisible() || area->widget() == nullptr) continue;
        if (area->widget()->height() > area->viewport()->height() ||
            area->widget()->width() > area->viewport()->width()) {
          EXPECT_TRUE(area->widget()->grab().save(
              shots + "/" + QString::fromStdString(def->program + "-" + proc.name) + "-whole.png"));
        }
      }
      if (box != nullptr) box->close();
    }
    fe->SessionDropped(session);
  }
}

}  // namespace
}  // namespace qv::forms_qt
