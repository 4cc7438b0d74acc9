// PLOTVIEW in-process on Qt's offscreen platform, loaded through the loader
// as the chart window loads it, drawing into a registered 800 x 600 host
// area. Each chart is compared with the data it was sent: its title, the
// series shown and their names, the points and labels in order, the slices.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPieSeries>
#include <QPieSlice>
#include <filesystem>
#include <memory>

#include "platform/forms/host_areas.h"
#include "platform/loader/loader.h"
#include "platform/sys/text.h"
#include "tests/support/temp_workstation.h"

namespace plotview::testing {
extern std::string screenshot_dir;
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::string Field(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

// A command record of 74 characters and its zero byte (text UTF-8, stored
// in Windows-1252 as the chart window sends it).
std::string Record(std::uint32_t handle, const std::string& type, const std::string& command,
                   const std::string& series, const std::string& text, const std::string& x,
                   const std::string& y) {
  char h[16];
  std::snprintf(h, sizeof h, "%08u", handle);
  std::string r = std::string(h) + Field(type, 5) + Field(command, 5) + series +
                  Field(qv::sys::FromUtf8(text), 30) + x + y;
  r.resize(74, ' ');
  r.push_back('\0');
  return r;
}

class Plotview : public ::testing::Test {
 protected:
  Plotview() {
    home_.Install("PLOTVIEW.so");
    // The host area is a part of a window, as the chart window's is.
    window_ = std::make_unique<QWidget>();
    window_->resize(900, 700);
    host_ = std::make_unique<QWidget>(window_.get());
    host_->setGeometry(10, 10, 800, 600);
    window_->show();
    handle_ = qv::forms::RegisterHostArea(host_.get());
    EXPECT_EQ(lib_.Load("C:\\QV\\PRG\\PLOTVIEW.DLL"), 0);
  }
  ~Plotview() override {
    lib_.Unload();
    qv::forms::UnregisterHostArea(handle_);
    host_.reset();
  }

  void Call(const char* entry, std::string rec) {
    lib_.Call(entry, {{rec.data(), static_cast<int>(rec.size())}});
  }
  void Show(const std::string& type, const std::string& title) {
    Call("mostrargrafico", Record(handle_, type, "", "00", title, "000000000,00", "000000000,00"));
  }
  void Serie(const std::string& type, const std::string& series, const std::string& name) {
    Call("montargrafico",
         Record(handle_, type, "serie", series, name, "000000000,00", "000000000,00"));
  }
  void Value(const std::string& type, const std::string& series, const std::string& label,
             const std::string& x, const std::string& y) {
    Call("montargrafico", Record(handle_, type, "valor", series, label, x, y));
  }
  // The three points of every chart here, sent with X = 12, 1, 2.
  void Points(const std::string& type, const std::string& series) {
    Value(type, series, "DEZ/2024", "000000012,00", "000000030,00");
    Value(type, series, "JAN/2025", "000000001,00", "000000010,50");
    Value(type, series, "FEV/2025", "000000002,00", "000000020,00");
  }

  std::vector<QWidget*> Panels() const {
    std::vector<QWidget*> out;
    for (QWidget* w : host_->findChildren<QWidget*>("PlotviewPanel", Qt::FindDirectChildrenOnly)) {
      out.push_back(w);
    }
    return out;
  }
  QChartView* ViewIn(QWidget* panel) const {
    const auto views = panel->findChildren<QChartView*>();
    return views.isEmpty() ? nullptr : views.front();
  }
  QChart* Current() const {
    const std::vector<QWidget*> p = Panels();
    if (p.empty()) return nullptr;
    QChartView* v = ViewIn(p.back());
    return v == nullptr ? nullptr : v->chart();
  }
  void Screenshot(const std::string& name) const {
    if (screenshot_dir.empty()) return;
    QApplication::processEvents();
    std::filesystem::create_directories(screenshot_dir);
    Panels().back()->grab().save(QString::fromStdString(screenshot_dir + "/" + name));
  }

  qv::testing::TempWorkstation home_{"plotview"};
  std::unique_ptr<QWidget> window_;
  std::unique_ptr<QWidget> host_;
  std::uint32_t handle_ = 0;
  qv::loader::Library lib_;
};

std::vector<std::string> Names(QChart* chart) {
  std::vector<std::string> out;
  for (QAbstractSeries* s : chart->series()) {
    if (auto* line = qobject_cast<QLineSeries*>(s); line != nullptr && line->isVisible()) {
      out.push_back(line->objectName().toStdString() + " " + line->name().toStdString());
    }
  }
  return out;
}

TEST_F(Plotview, PanelIsTheHostLessTwentyPixels) {
  Show("barra", "TITULO");
  ASSERT_EQ(Panels().size(), 1u);
  EXPECT_EQ(Panels()[0]->size(), QSize(780, 580));
  EXPECT_EQ(Panels()[0]->pos(), QPoint(0, 0));
  host_->resize(1000, 700);
  Call("refreshgrafico", "");
  EXPECT_EQ(Panels()[0]->size(), QSize(980, 680));
}

TEST_F(Plotview, BarChartHasTheLabelsAsCategoriesInXOrder) {
  Show("barra", "ÍNDICE PREVENTIVA X CORRETIVA");
  QChart* chart = Current();
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->title().toStdString(), "ÍNDICE PREVENTIVA X CORRETIVA");
  auto* bars = qobject_cast<QBarSeries*>(chart->series().value(0));
  ASSERT_NE(bars, nullptr);
  EXPECT_EQ(bars->count(), 0) << "no series shown before \"serie\"";
  Serie("barra", "01", "ÍNDICE PREVENTIVA X CORRETIVA");
  Points("barra", "01");
  ASSERT_EQ(bars->count(), 1);
  QBarSet* set = bars->barSets()[0];
  EXPECT_EQ(set->objectName().toStdString(), "Series7");
  EXPECT_EQ(set->label().toStdString(), "ÍNDICE PREVENTIVA X CORRETIVA");
  EXPECT_EQ(set->color(), QColor(Qt::red));
  ASSERT_EQ(set->count(), 3);
  EXPECT_DOUBLE_EQ(set->at(0), 10.5);
  EXPECT_DOUBLE_EQ(set->at(1), 20.0);
  EXPECT_DOUBLE_EQ(set->at(2), 30.0);
  auto* axis = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Horizontal).value(0));
  ASSERT_NE(axis, nullptr);
  EXPECT_EQ(axis->categories(), QStringList({"JAN/2025", "FEV/2025", "DEZ/2024"}));
  EXPECT_FALSE(bars->isLabelsVisible());
  Screenshot("PLOTVIEW-barra.png");
}

TEST_F(Plotview, LineChartKeepsItsPointsInAscendingX) {
  Show("linha", "CONSUMO X KM|H");
  Serie("linha", "01", "CONSUMO X KM|H");
  Serie("linha", "02", "  SEGUNDA  ");
  Points("linha", "01");
  Value("linha", "02", "JAN/2025", "000000001,00", "000000005,00");
  QChart* chart = Current();
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->title().toStdString(), "CONSUMO X KM|H");
  EXPECT_THAT(Names(chart), ElementsAre("Series1 CONSUMO X KM|H", "Series2 SEGUNDA"));
  auto* first = qobject_cast<QLineSeries*>(chart->series()[0]);
  ASSERT_EQ(first->count(), 3);
  EXPECT_EQ(first->at(0), QPointF(1, 10.5));
  EXPECT_EQ(first->at(1), QPointF(2, 20));
  EXPECT_EQ(first->at(2), QPointF(12, 30));
  EXPECT_EQ(first->color(), QColor(Qt::red));
  EXPECT_EQ(qobject_cast<QLineSeries*>(chart->series()[1])->color(), QColor(Qt::green));
  EXPECT_FALSE(first->pointLabelsVisible());
  // Only the series switched on are in the legend.
  int shown = 0;
  for (QLegendMarker* m : chart->legend()->markers()) shown += m->isVisible() ? 1 : 0;
  EXPECT_EQ(shown, 2);
  auto* axis = qobject_cast<QCategoryAxis*>(chart->axes(Qt::Horizontal).value(0));
  ASSERT_NE(axis, nullptr);
  EXPECT_EQ(axis->categoriesLabels(), QStringList({"JAN/2025", "FEV/2025", "DEZ/2024"}));
  Screenshot("PLOTVIEW-linha.png");
}

// "PIZZA" and "Serie" as the chart window might write them; a pie has one
// series, whose points are its slices in the order sent.
TEST_F(Plotview, PieChartOfOneSeries) {
  Show("PIZZA", "RECEITA X DIA");
  Serie("PIZZA", "01", "RECEITA X DIA");
  Call("montargrafico", Record(handle_, "Pizza", "Valor", "01", "JAN/2025", "000000001,00",
                               "000000010,00"));
  Value("pizza", "01", "FEV/2025", "000000002,00", "000000030,00");
  Value("pizza", "02", "MAR/2025", "000000003,00", "000000099,00");  // no series 02
  QChart* chart = Current();
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->title().toStdString(), "RECEITA X DIA");
  auto* pie = qobject_cast<QPieSeries*>(chart->series().value(0));
  ASSERT_NE(pie, nullptr);
  EXPECT_EQ(pie->objectName().toStdString(), "Series13");
  EXPECT_TRUE(pie->isVisible());
  ASSERT_EQ(pie->count(), 2);
  EXPECT_EQ(pie->slices()[0]->label().toStdString(), "JAN/2025");
  EXPECT_DOUBLE_EQ(pie->slices()[0]->value(), 10);
  EXPECT_EQ(pie->slices()[1]->label().toStdString(), "FEV/2025");
  EXPECT_FALSE(pie->slices()[0]->isLabelVisible());
  Screenshot("PLOTVIEW-pizza.png");
}

// Two charts in a row leave two panels in the host; later calls act on the
// second one.
TEST_F(Plotview, LaterCallsActOnTheNewestChart) {
  Show("barra", "PRIMEIRO");
  Show("linha", "SEGUNDO");
  ASSERT_EQ(Panels().size(), 2u);
  Serie("linha", "01", "SEGUNDO");
  Points("linha", "01");
  QChart* first = ViewIn(Panels()[0])->chart();
  EXPECT_EQ(first->title().toStdString(), "PRIMEIRO");
  EXPECT_EQ(qobject_cast<QBarSeries*>(first->series()[0])->count(), 0);
  EXPECT_THAT(Names(Current()), ElementsAre("Series1 SEGUNDO"));
  // A type that selects no chart: an empty panel, and calls of that type do
  // nothing.
  Show("torta", "NADA");
  ASSERT_EQ(Panels().size(), 3u);
  EXPECT_EQ(ViewIn(Panels()[2]), nullptr);
  Serie("torta", "01", "NADA");
  Call("imprimirgrafico", Record(handle_, "torta", "", "00", "", "", ""));
}

// Calls before any chart, series outside their chart, and a handle that
// names no host area do nothing.
TEST_F(Plotview, CallsThatFindNothingDoNothing) {
  Call("refreshgrafico", "");
  Serie("barra", "01", "X");
  Call("imprimirgrafico", Record(handle_, "barra", "", "00", "", "000000000,00", "000000000,00"));
  EXPECT_THAT(Panels(), IsEmpty());
  Call("mostrargrafico", Record(99999999, "barra", "", "00", "X", "", ""));
  Call("mostrargrafico", std::string("ABCDEFGHbarra\0", 14));
  EXPECT_THAT(Panels(), IsEmpty());
  Show("barra", "T");
  for (const char* series : {"00", "07", "99", "A1"}) Serie("barra", series, "FORA");
  Show("pizza", "T");
  Serie("pizza", "02", "FORA");
  QChart* chart = Current();
  EXPECT_FALSE(qobject_cast<QPieSeries*>(chart->series()[0])->isVisible());
  EXPECT_THAT(std::filesystem::exists(home_.Host("C/QV/TMP/IMPRESSOS")), false);
}

// With no one at the screen a print writes a one-page landscape PDF and a
// PNG of the chart into the print folder.
TEST_F(Plotview, PrintWithNoOneAtTheScreenKeepsALandscapePdf) {
  const std::filesystem::path folder = home_.Host("C/QV/TMP/IMPRESSOS");
  Show("barra", "MANUTENÇÃO X DIA");
  Serie("barra", "01", "MANUTENÇÃO X DIA");
  Points("barra", "01");
  Call("imprimirgrafico", Record(handle_, "barra", "valor", "01", "", "000000000,00",
                                 "000000000,00"));
  Call("imprimirgrafico", Record(handle_, "barra", "", "00", "", "", ""));
  const std::string pdf = home_.Read("C/QV/TMP/IMPRESSOS/GRAFICO-000001.PDF");
  ASSERT_EQ(pdf.rfind("%PDF", 0), 0u);
  EXPECT_NE(pdf.find("/Count 1"), std::string::npos) << "one page";
  // Landscape A4 or letter: the media box is wider than high.
  const std::size_t box = pdf.find("/MediaBox");
  ASSERT_NE(box, std::string::npos);
  double x0, y0, x1, y1;
  ASSERT_EQ(std::sscanf(pdf.c_str() + box, "/MediaBox [%lf %lf %lf %lf]", &x0, &y0, &x1, &y1), 4);
  EXPECT_GT(x1 - x0, y1 - y0);
  EXPECT_TRUE(home_.Exists("C/QV/TMP/IMPRESSOS/GRAFICO-000001.PNG"));
  EXPECT_TRUE(home_.Exists("C/QV/TMP/IMPRESSOS/GRAFICO-000002.PDF"));
  if (!screenshot_dir.empty()) {
    std::filesystem::copy_file(folder / "GRAFICO-000001.PNG",
                               screenshot_dir + "/PLOTVIEW-impresso.png",
                               std::filesystem::copy_options::overwrite_existing);
  }
}

// The host goes first (the chart window closes), then the library is
// unloaded: nothing is left behind and nothing is destroyed twice.
TEST_F(Plotview, HostGoingFirstLeavesNothingBehind) {
  Show("barra", "T");
  Serie("barra", "01", "T");
  QPointer<QChartView> view = ViewIn(Panels()[0]);
  host_.reset();
  EXPECT_TRUE(view.isNull());
  qv::forms::UnregisterHostArea(handle_);
  Call("refreshgrafico", "");
  Serie("barra", "01", "T");
  Call("imprimirgrafico", Record(handle_, "barra", "", "00", "", "", ""));
  EXPECT_EQ(lib_.Unload(), 0);
}

}  // namespace
}  // namespace plotview::testing

namespace plotview::testing {
namespace {

// A double-click on a chart prints it; with no one at the screen there is
// no one to confirm, and the print keeps its copies at once.
TEST_F(Plotview, DoubleClickPrintsTheChart) {
  Show("linha", "RECEITA X KM|H");
  Serie("linha", "01", "RECEITA X KM|H");
  Points("linha", "01");
  QChartView* view = ViewIn(Panels().back());
  ASSERT_NE(view, nullptr);
  QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(100, 100), view->mapToGlobal(QPoint(100, 100)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view->viewport(), &click);
  EXPECT_TRUE(home_.Exists("C/QV/TMP/IMPRESSOS/GRAFICO-000001.PDF"));
  EXPECT_TRUE(home_.Exists("C/QV/TMP/IMPRESSOS/GRAFICO-000001.PNG"));
}

}  // namespace
}  // namespace plotview::testing
