// The chart form: three ready charts, one per chart kind, each in a chart
// view that the library moves into its host panel. The form is never shown
// itself; a chart lives in the panel while the form keeps it.
//
//   kind  series (index 0 first)           shown as
//   line  Series1 to Series6, lines        the points in ascending X, the X axis
//                                          labelled with the points' labels
//   bar   Series7 to Series12, bar sets    one category per X, in ascending X,
//                                          named by the first label sent for it
//   pie   Series13, slices                 one slice per point, in the order sent
//
// Line and bar series are red, green, yellow, blue, white and gray. No value
// marks are shown. A series is off and out of the legend until it is
// switched on.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

class QChart;
class QChartView;
class QLineSeries;
class QBarSeries;
class QPieSeries;
class QCategoryAxis;
class QBarCategoryAxis;
class QValueAxis;

namespace plotview {

enum class ChartKind { kLine = 0, kBar = 1, kPie = 2 };

// The chart a type word selects ("linha", "barra", "pizza"); false for any
// other word.
bool KindOfType(const std::string& type, ChartKind* kind);

class ChartForm : public QObject {
 public:
  ChartForm();
  ~ChartForm() override;

  // The chart view of a kind; null once the view has gone with its panel.
  QChartView* view(ChartKind kind) const { return views_[static_cast<int>(kind)]; }
  static int SeriesCount(ChartKind kind) { return kind == ChartKind::kPie ? 1 : 6; }

  // Titles the chart and empties, switches off and hides every series.
  void Reset(ChartKind kind, const QString& title);
  // Switches series `index` on, in the legend, named `name`.
  void SwitchOn(ChartKind kind, int index, const QString& name);
  // Adds a point to series `index`.
  void AddPoint(ChartKind kind, int index, double x, double y, const QString& label);

 private:
  struct Point {
    double x;
    double y;
    QString label;
  };
  struct SeriesModel {
    bool on = false;
    QString name;
    std::vector<Point> points;  // ascending X for lines and bars
  };

  void RenderLine();
  void RenderBar();
  void RenderPie();
  void Render(ChartKind kind);
  bool eventFilter(QObject* watched, QEvent* event) override;

  QPointer<QChartView> views_[3];
  QLineSeries* lines_[6] = {};
  QCategoryAxis* line_x_ = nullptr;
  QValueAxis* line_y_ = nullptr;
  QBarSeries* bars_ = nullptr;
  QBarCategoryAxis* bar_x_ = nullptr;
  QValueAxis* bar_y_ = nullptr;
  QPieSeries* pie_ = nullptr;
  SeriesModel models_[3][6];
};

}  // namespace plotview
