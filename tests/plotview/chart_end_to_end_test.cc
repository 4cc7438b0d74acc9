// The whole chart path under the Qt front end, offscreen, driven by clicks as
// a person would: the chart selection QVMAN20, its chart window QVGRA and the
// chart library drawing in the window's host area; a bar chart, a pie, a
// print, a fit, the window closed, and the selection screen shown again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QPieSeries>
#include <QPushButton>
#include <QtTest/QTest>
#include <filesystem>

#include "common/records/vehicle_monthly_totals_record.h"
#include "common/records/vehicle_record.h"
#include "platform/forms/forms.h"
#include "platform/forms_qt/qt_front_end.h"
#include "platform/loader/loader.h"
#include "tests/charts/chart_fixtures.h"
#include "tests/qt/screen_driver.h"
#include "tests/support/temp_workstation.h"
#include "tests/support/test_records.h"

namespace plotview::testing {
// Checks the path from stored records to drawn chart by planting one vehicle and its monthly
// totals, then reading the values back from the live Qt chart objects. The steps are queued on a
// ScreenDriver first and run only while the CallProgram near the end is in progress, each one
// making the click or key press that leads to the next. The steps share the list of window titles,
// which is checked after the call returns, together with the printed file and the session count.
extern std::string screenshot_dir;
namespace {

using qv::forms_qt::testing::Find;
using qv::forms_qt::testing::ScreenDriver;
using qv::forms_qt::testing::Type;

// A click as a person makes it: on a window that has painted what the
// program last drew.
void Click(QWidget* screen, const char* code) {
  QApplication::processEvents();
  // A missing button is passed over without a failure here; it shows up in the checks of later
  // steps.
  if (auto* b = Find<QPushButton>(screen, std::string("button:") + code)) {
    QTest::mouseClick(b, Qt::LeftButton);
  }
}

// Each chart drawn adds a panel to the host, so the last direct child is the newest chart. Null
// means no host, no panel yet, or a panel without a chart view.
QChart* ChartIn(QWidget* screen) {
  auto* host = screen->findChild<QWidget*>("host");
  if (host == nullptr) return nullptr;
  const auto panels = host->findChildren<QWidget*>("PlotviewPanel", Qt::FindDirectChildrenOnly);
  if (panels.isEmpty()) return nullptr;
  const auto views = panels.back()->findChildren<QChartView*>();
  return views.isEmpty() ? nullptr : views.front()->chart();
}

void Save(QWidget* screen, const char* name) {
  if (screenshot_dir.empty()) return;
  // Pending paints are handled first, so that the picture shows the chart as last drawn.
  QApplication::processEvents();
  std::filesystem::create_directories(screenshot_dir);
  screen->grab().save(QString::fromStdString(screenshot_dir + "/" + name));
}

TEST(ChartEndToEnd, SelectionToChartWindowAndBack) {
  qv::testing::TempWorkstation home("charts-qt");
  home.FixClock("20250315", "103000");
  for (const char* f : {"QVMAN20.so", "QVMAN20.qvf", "QVGRA.so", "QVGRA.qvf", "PLOTVIEW.so"}) {
    home.Install(f);
  }
  for (int n = 1; n <= 5; ++n) home.Write("C/QV/DTA/TAB0" + std::to_string(n) + ".INI", "001 A\r\n");
  qv::testing::PutRecords(qv::records::VehicleFileDescriptor(), "C:\\QV\\DTA\\QVMAN01.DTA",
                          {qvman20::testing::ChartVehicle("AAA0001", "2020", "01")});
  // The key must match the vehicle record above and the plate typed in the first step. The last
  // two amounts of each month are in hundredths and give the bar: 90000 of 100000 is 90 percent.
  qv::testing::PutRecords(
      qv::records::MonthlyTotalsDescriptor(), "C:\\QV\\DTA\\QVMAN23.DTA",
      {qvman20::testing::Totals("AAA0001", {{1, 2025, 31, 0, 0, 0, 0, 150000, 300000, 0},
                                            {2, 2025, 28, 0, 0, 0, 0, 90000, 100000, 0},
                                            {3, 2025, 15, 0, 0, 0, 0, 50000, 200000, 0}})});

  std::string why;
  std::unique_ptr<qv::forms_qt::QtFrontEnd> fe = qv::forms_qt::QtFrontEnd::Start(&why);
  ASSERT_NE(fe, nullptr) << why;
  // Ownership moves to the forms layer here, so fe is null from this line on.
  qv::forms::SetFrontEnd(std::shared_ptr<qv::forms::FrontEnd>(std::move(fe)));

  ScreenDriver driver;
  // The steps capture this by reference, which holds because they all run before the test body
  // ends.
  std::vector<std::string> seen;
  driver.Then([&](QWidget* s) {
    seen.push_back(s->windowTitle().toStdString());
    Type(s, "VEICULO", "AAA0001");
    Click(s, "2");  // ÍNDICE PREVENTIVA X CORRETIVA
  });
  driver.Then([&](QWidget* s) {
    seen.push_back(s->windowTitle().toStdString());
    EXPECT_EQ(ChartIn(s), nullptr) << "nothing drawn before the first event";
    Click(s, "1");  // Barras
  });
  driver.Then([&](QWidget* s) {
    QChart* chart = ChartIn(s);
    // A failed ASSERT leaves only this step, not the test, so the click at its end is then not
    // made.
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->title().toStdString(), "ÍNDICE PREVENTIVA X CORRETIVA");
    auto* bars = qobject_cast<QBarSeries*>(chart->series().value(0));
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->count(), 1);
    EXPECT_DOUBLE_EQ(bars->barSets()[0]->at(0), 50.0);   // January: 1,500.00 of 3,000.00
    EXPECT_DOUBLE_EQ(bars->barSets()[0]->at(1), 90.0);
    // March: 500.00 of 2,000.00.
    EXPECT_DOUBLE_EQ(bars->barSets()[0]->at(2), 25.0);
    Save(s, "QVGRA-barras.png");
    Click(s, "2");  // Pizza
  });
  driver.Then([&](QWidget* s) {
    QChart* chart = ChartIn(s);
    ASSERT_NE(chart, nullptr);
    auto* pie = qobject_cast<QPieSeries*>(chart->series().value(0));
    ASSERT_NE(pie, nullptr);
    // Twelve slices although only three months have totals: months without a record are sent too.
    EXPECT_EQ(pie->count(), 12);
    Save(s, "QVGRA-pizza.png");
    Click(s, "4");  // Imprimir
  });
  driver.Then([&](QWidget* s) { Click(s, "5"); });  // Ajustar
  // Closing the window is "Fechar": the event 000000.
  driver.Then([&](QWidget* s) { s->close(); });
  driver.Then([&](QWidget* s) {
    seen.push_back(s->windowTitle().toStdString());
    // Escape ends the selection program, which lets CallProgram return.
    QTest::keyClick(s, Qt::Key_Escape);
  });
  qv::loader::CallProgram("C:\\QV\\PRG\\QVMAN20", {});
  // A step still pending would mean that the program ended before the whole script was played.
  EXPECT_EQ(driver.pending(), 0u);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], "Gráficos");
  EXPECT_EQ(seen[1], "Gráfico");
  EXPECT_EQ(seen[2], "Gráficos");
  EXPECT_TRUE(home.Exists("C/QV/TMP/IMPRESSOS/GRAFICO-000001.PDF"));
  EXPECT_EQ(qv::forms::OpenSessions(), 0);
  qv::forms::ResetForms();
}

}  // namespace
}  // namespace plotview::testing
