/*
 * Keeps the names and points of three charts in a model of its own and redraws a whole Qt chart
 * from that model after every change. Reset, SwitchOn and AddPoint each alter one kind's part of
 * the model and then call Render, which picks the line, bar or pie routine. A point may arrive
 * before its series is switched on: it waits in the model and shows once the series is on. Double
 * clicks and context menus on the views are caught by the event filter and lead to printing and
 * saving.
 */
#include "charts/plotview/chart_form.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QContextMenuEvent>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMenu>
#include <QMouseEvent>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>
#include <algorithm>
#include <map>

#include "charts/plotview/chart_print.h"

namespace plotview {
namespace {

const QColor kColours[6] = {Qt::red, Qt::green, Qt::yellow, Qt::blue, Qt::white, Qt::gray};

// The view takes the chart over, and the chart owns its series and axes, so all of them go when
// the view is deleted.
QChartView* NewView(QChart* chart, const QString& name) {
  auto* view = new QChartView(chart);
  view->setObjectName(name);
  view->setFrameShape(QFrame::NoFrame);
  view->setRenderHint(QPainter::Antialiasing);
  chart->setBackgroundRoundness(0);
  chart->setMargins(QMargins(4, 4, 4, 4));
  return view;
}

// Works both ways: the series' legend entries are shown when `shown` is true and hidden when it is
// false.
void HideMarkers(QChart* chart, QAbstractSeries* series, bool shown) {
  for (QLegendMarker* m : chart->legend()->markers(series)) m->setVisible(shown);
}

// Gives the top of a Y axis that starts at 0, with a tenth of headroom: values 20 and 50 give
// about 55. With no value above zero it gives 1, so the axis range is never empty.
double MaxY(const std::vector<double>& ys) {
  double top = 0;
  for (double y : ys) top = std::max(top, y);
  return top > 0 ? top * 1.1 : 1;
}

}  // namespace

// Matches lower-case words exactly; ParseCommand has already trimmed and lowered them. On false,
// `kind` is left unset.
bool KindOfType(const std::string& type, ChartKind* kind) {
  if (type == "linha") {
    *kind = ChartKind::kLine;
  } else if (type == "barra") {
    *kind = ChartKind::kBar;
  } else if (type == "pizza") {
    *kind = ChartKind::kPie;
  } else {
    return false;
  }
  return true;
}

ChartForm::ChartForm() {
  auto* line = new QChart;
  for (int i = 0; i < 6; ++i) {
    lines_[i] = new QLineSeries;
    lines_[i]->setObjectName(QString("Series%1").arg(i + 1));
    lines_[i]->setColor(kColours[i]);
    lines_[i]->setPointLabelsVisible(false);
    line->addSeries(lines_[i]);
  }
  // The axes are made once and kept: only their labels and ranges change.
  line_x_ = new QCategoryAxis;
  line_x_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  line_y_ = new QValueAxis;
  line->addAxis(line_x_, Qt::AlignBottom);
  line->addAxis(line_y_, Qt::AlignLeft);
  // A series can be attached only to an axis of the same chart, so this follows both addSeries and
  // addAxis.
  for (QLineSeries* s : lines_) {
    s->attachAxis(line_x_);
    s->attachAxis(line_y_);
  }
  views_[0] = NewView(line, "ChartLine");

  auto* bar = new QChart;
  bars_ = new QBarSeries;
  bars_->setObjectName("ChartBarraSeries");
  bars_->setLabelsVisible(false);
  bar->addSeries(bars_);
  bar_x_ = new QBarCategoryAxis;
  bar_y_ = new QValueAxis;
  bar->addAxis(bar_x_, Qt::AlignBottom);
  bar->addAxis(bar_y_, Qt::AlignLeft);
  bars_->attachAxis(bar_x_);
  bars_->attachAxis(bar_y_);
  views_[1] = NewView(bar, "ChartBarra");

  auto* pie = new QChart;
  pie_ = new QPieSeries;
  pie_->setObjectName("Series13");
  pie->addSeries(pie_);
  // A slice per month: the legend beside the pie has room for twelve names.
  pie->legend()->setAlignment(Qt::AlignRight);
  views_[2] = NewView(pie, "ChartPie");

  for (QPointer<QChartView>& v : views_) {
    v->viewport()->installEventFilter(this);
    v->installEventFilter(this);
  }
}

ChartForm::~ChartForm() {
  // A view still here was never placed, or its panel outlived the host; the
  // form made it, so the form takes it with it.
  for (QPointer<QChartView>& v : views_) delete v.data();
}

// Clears this kind's models only; the other two charts keep their contents.
void ChartForm::Reset(ChartKind kind, const QString& title) {
  const int k = static_cast<int>(kind);
  for (SeriesModel& m : models_[k]) m = SeriesModel{};
  if (QChartView* v = view(kind)) v->chart()->setTitle(title);
  Render(kind);
}

void ChartForm::SwitchOn(ChartKind kind, int index, const QString& name) {
  SeriesModel& m = models_[static_cast<int>(kind)][index];
  m.on = true;
  m.name = name;
  Render(kind);
}

// `index` is not checked here; the caller must keep it below SeriesCount(kind).
void ChartForm::AddPoint(ChartKind kind, int index, double x, double y, const QString& label) {
  std::vector<Point>& points = models_[static_cast<int>(kind)][index].points;
  if (kind == ChartKind::kPie) {
    points.push_back({x, y, label});
  } else {
    // Kept in ascending X; a point of an X already there goes after it.
    auto at = std::upper_bound(points.begin(), points.end(), x,
                               [](double v, const Point& p) { return v < p.x; });
    points.insert(at, {x, y, label});
  }
  Render(kind);
}

void ChartForm::Render(ChartKind kind) {
  // The series and axis pointers are plain ones and die with their view, so nothing below may run
  // once the view has gone.
  if (view(kind) == nullptr) return;
  switch (kind) {
    case ChartKind::kLine: RenderLine(); break;
    case ChartKind::kBar: RenderBar(); break;
    case ChartKind::kPie: RenderPie(); break;
  }
}

void ChartForm::RenderLine() {
  QChart* chart = view(ChartKind::kLine)->chart();
  std::map<double, QString> labels;
  std::vector<double> ys;
  for (int i = 0; i < 6; ++i) {
    const SeriesModel& m = models_[0][i];
    QLineSeries* s = lines_[i];
    s->clear();
    for (const Point& p : m.points) {
      s->append(p.x, p.y);
      // A series that is off adds no labels and does not stretch the axes. Where several points
      // share an X, emplace keeps the first label.
      if (m.on) {
        labels.emplace(p.x, p.label);
        ys.push_back(p.y);
      }
    }
    s->setName(m.name);
    s->setVisible(m.on);
  }
  // The loop walks a copy of the label list, so removing from the axis is harmless. The axis
  // accepts only values above its last one, and the map supplies them in ascending order.
  for (const QString& label : line_x_->categoriesLabels()) line_x_->remove(label);
  for (const auto& [value, label] : labels) {
    // Two points may carry one label; the axis needs each label once.
    QString shown = label.isEmpty() ? QString::number(value) : label;
    while (line_x_->categoriesLabels().contains(shown)) shown += ' ';
    line_x_->append(shown, value);
  }
  if (!labels.empty()) {
    // A margin on both sides, so that the first and last labels stay whole.
    const double lo = labels.begin()->first, hi = labels.rbegin()->first;
    // X from 1 to 12 gives a margin of 0.55 and a range of 0.45 to 12.55. A single X of 3 has no
    // width, so the fixed 0.5 gives 2.5 to 3.5.
    const double margin = hi > lo ? (hi - lo) * 0.05 : 0.5;
    line_x_->setRange(lo - margin, hi + margin);
  }
  QFont font = line_x_->labelsFont();
  font.setPointSizeF(labels.size() > 6 ? 6.5 : 9);
  line_x_->setLabelsFont(font);
  line_y_->setRange(0, MaxY(ys));
  for (int i = 0; i < 6; ++i) HideMarkers(chart, lines_[i], models_[0][i].on);
}

void ChartForm::RenderBar() {
  // One category per X of the series switched on, in ascending X.
  std::map<double, QString> categories;
  for (const SeriesModel& m : models_[1]) {
    if (!m.on) continue;
    for (const Point& p : m.points) categories.emplace(p.x, p.label);
  }
  // Also deletes the old bar sets, which is why new ones are made on each pass.
  bars_->clear();
  std::vector<double> ys;
  for (int i = 0; i < 6; ++i) {
    const SeriesModel& m = models_[1][i];
    if (!m.on) continue;
    auto* set = new QBarSet(m.name);
    set->setObjectName(QString("Series%1").arg(i + 7));
    // Colour goes by series number, not by position: series 3 stays yellow even when series 2 is
    // off.
    set->setColor(kColours[i]);
    for (const auto& [x, label] : categories) {
      double y = 0;
      for (const Point& p : m.points) {
        // Every set needs one value per category. Points sharing an X are added up, so 10 and 5 at
        // X 2 make a bar of 15, and a series with no point there gets 0.
        if (p.x == x) y += p.y;
      }
      set->append(y);
      ys.push_back(y);
    }
    bars_->append(set);
  }
  QStringList names;
  for (const auto& [value, label] : categories) {
    QString shown = label.isEmpty() ? QString::number(value) : label;
    while (names.contains(shown)) shown += ' ';
    names.append(shown);
  }
  bar_x_->setCategories(names);
  // Twelve month names side by side need a smaller type to stay whole.
  QFont font = bar_x_->labelsFont();
  font.setPointSizeF(names.size() > 6 ? 6.5 : 9);
  bar_x_->setLabelsFont(font);
  bar_y_->setRange(0, MaxY(ys));
}

void ChartForm::RenderPie() {
  QChart* chart = view(ChartKind::kPie)->chart();
  const SeriesModel& m = models_[2][0];
  pie_->clear();
  for (const Point& p : m.points) {
    QPieSlice* slice = pie_->append(p.label, p.y);
    slice->setLabelVisible(false);
  }
  pie_->setName(m.name);
  pie_->setVisible(m.on);
  // A pie has one legend entry per slice, made as the slices are appended, so this must come after
  // the loop.
  HideMarkers(chart, pie_, m.on);
}

// Both the view and its viewport are watched, as mouse events reach the viewport first. Returning
// true stops Qt from handling the event further.
bool ChartForm::eventFilter(QObject* watched, QEvent* event) {
  for (int k = 0; k < 3; ++k) {
    QChartView* v = views_[k];
    if (v == nullptr || (watched != v && watched != v->viewport())) continue;
    if (event->type() == QEvent::MouseButtonDblClick) {
      ConfirmAndPrint(v);
      return true;
    }
    if (event->type() == QEvent::ContextMenu && watched == v) {
      QMenu menu(v);
      menu.addAction("Imprimir...", [v] { PrintChart(v); });
      menu.addAction("Salvar imagem...", [v] { SaveImage(v); });
      menu.addAction("Salvar PDF...", [v] { SavePdf(v); });
      // exec returns only when the menu has closed, so the menu can live on the stack.
      menu.exec(static_cast<QContextMenuEvent*>(event)->globalPos());
      return true;
    }
  }
  return false;
}

}  // namespace plotview
