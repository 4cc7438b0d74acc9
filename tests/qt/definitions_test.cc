// Every installed screen definition (the build's program folder holds the
// real programs' definitions) opens in the Qt front end, procedure by
// procedure, as laid out for a person; with QV_SCREENSHOT_DIR set each
// screen is saved there as PROGRAM-PROCEDURE.png.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/forms/definition_check.h"
#include "platform/forms/definition_parser.h"
#include "platform/forms/front_end.h"
#include "platform/forms_qt/qt_front_end.h"
#include "platform/forms_qt/session_window.h"
#include "tests/qt/screen_driver.h"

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
  const QString shots = QString::fromStdString(testing::ScreenshotDir());
  if (!shots.isEmpty()) QDir().mkpath(shots);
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
    for (const qv::forms::Procedure& proc : def->procedures) {
      SCOPED_TRACE(proc.name);
      qv::forms::FormCall call(session, qv::forms::CallKind::kProcedure, &proc, proc.name,
                               data.data(), def->size, "");
      QWidget* window = fe->Present(call);
      ASSERT_NE(window, nullptr);
      auto* page = window->findChild<ProcedurePage*>(QString::fromStdString("procedure:" + proc.name));
      ASSERT_NE(page, nullptr);
      EXPECT_TRUE(page->problems().empty()) << page->problems().front();
      EXPECT_TRUE(window->isVisible());
      if (!shots.isEmpty()) {
        QApplication::processEvents();
        const QString name = shots + "/" +
                             QString::fromStdString(def->program + "-" + proc.name) + ".png";
        EXPECT_TRUE(window->grab().save(name)) << name.toStdString();
      }
    }
    fe->SessionDropped(session);
  }
}

}  // namespace
}  // namespace qv::forms_qt
