// PLOTVIEW, the chart library: draws the chart window's charts inside the
// host area of the window, with Qt Charts. Entry points, each with the
// system's entry signature, item 1 the chart command record (refreshgrafico:
// no item):
//
//   mostrargrafico   a new host panel in the host area the record names,
//                    sized to the area's outer rectangle less 20 pixels, and a
//                    new chart form whose chart of the record's type it shows,
//                    titled with the record's text, every series empty and off
//   montargrafico    on the current form's chart of the record's type:
//                    "serie" switches series n on and names it, "valor" adds
//                    the point (X, Y) labelled with the text
//   imprimirgrafico  prints the current form's chart of the record's type
//   refreshgrafico   fits the current panel to its host area again
//
// No entry point returns anything the caller reads. Each does nothing without
// a current panel or form, for a type that selects no chart, for a series
// number outside its chart's series, for a handle that names no host area,
// and when the process has no Qt application or the call does not come from
// its thread (the library never makes an application or a thread of its
// own). Panels and forms of earlier charts are kept until the close-all; the
// later calls act on the newest. Panels are held through QPointer: the host
// area goes with its window when the chart window closes, and its panels
// with it. The close-all, run before the library is unloaded, destroys every
// panel and form still there, so that no Qt object outlives the library's
// code.
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QPointer>
#include <QThread>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>
#include <vector>

#include "charts/plotview/chart_form.h"
#include "charts/plotview/chart_print.h"
#include "charts/plotview/command.h"
#include "platform/forms/host_areas.h"

namespace plotview {
namespace {

struct Library {
  Command current;
  QPointer<QWidget> panel;
  QPointer<ChartForm> form;
  std::vector<QPointer<QWidget>> panels;
  std::vector<QPointer<ChartForm>> forms;
};

std::unique_ptr<Library>& The() {
  static std::unique_ptr<Library> library;
  return library;
}

bool Usable() {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  return app != nullptr && QThread::currentThread() == app->thread();
}

Library& State() {
  if (!The()) The() = std::make_unique<Library>();
  return *The();
}

Command Parse(int count, void* const* items, const int* lengths) {
  if (count < 1 || items == nullptr || lengths == nullptr) return Command{};
  return ParseCommand(static_cast<const char*>(items[0]), lengths[0]);
}

void Fit(QWidget* panel) {
  QWidget* host = panel->parentWidget();
  if (host == nullptr) return;
  const QRect outer = host->frameGeometry();
  panel->resize(std::max(0, outer.width() - 20), std::max(0, outer.height() - 20));
  panel->repaint();
}

// The chart of the record's type in the current form, or null.
QChartView* CurrentView(const Library& lib, const Command& c, ChartKind* kind) {
  if (lib.form == nullptr || !KindOfType(c.type, kind)) return nullptr;
  return lib.form->view(*kind);
}

}  // namespace
}  // namespace plotview

using namespace plotview;

#define QV_PLOTVIEW_ENTRY(NAME) \
  extern "C" __attribute__((visibility("default"))) int NAME(int count, void* const* items, \
                                                             const int* lengths)

QV_PLOTVIEW_ENTRY(mostrargrafico) {
  if (!Usable()) return 0;
  Library& lib = State();
  lib.current = Parse(count, items, lengths);
  auto* host = static_cast<QWidget*>(qv::forms::FindHostArea(lib.current.handle));
  if (host == nullptr) return 0;
  auto* panel = new QWidget(host);
  panel->setObjectName("PlotviewPanel");
  panel->setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  panel->move(0, 0);
  lib.panel = panel;
  lib.panels.push_back(panel);
  auto* form = new ChartForm;
  lib.form = form;
  lib.forms.push_back(form);
  ChartKind kind;
  if (KindOfType(lib.current.type, &kind) && form->view(kind) != nullptr) {
    form->Reset(kind, QString::fromStdString(lib.current.text));
    layout->addWidget(form->view(kind));
  }
  Fit(panel);
  panel->show();
  panel->raise();
  return 0;
}

QV_PLOTVIEW_ENTRY(montargrafico) {
  if (!Usable()) return 0;
  Library& lib = State();
  lib.current = Parse(count, items, lengths);
  const Command& c = lib.current;
  ChartKind kind;
  if (CurrentView(lib, c, &kind) == nullptr) return 0;
  if (c.series < 0 || c.series >= ChartForm::SeriesCount(kind)) return 0;
  if (c.command == "serie") {
    lib.form->SwitchOn(kind, c.series, QString::fromStdString(c.text));
  } else if (c.command == "valor") {
    lib.form->AddPoint(kind, c.series, c.x, c.y, QString::fromStdString(c.text));
  }
  return 0;
}

QV_PLOTVIEW_ENTRY(imprimirgrafico) {
  if (!Usable()) return 0;
  Library& lib = State();
  lib.current = Parse(count, items, lengths);
  ChartKind kind;
  if (QChartView* view = CurrentView(lib, lib.current, &kind)) PrintChart(view);
  return 0;
}

QV_PLOTVIEW_ENTRY(refreshgrafico) {
  (void)count;
  (void)items;
  (void)lengths;
  if (!Usable() || !The() || The()->panel == nullptr) return 0;
  Fit(The()->panel);
  return 0;
}

extern "C" __attribute__((visibility("default"))) int qv_cancel_cleanup(void) {
  std::unique_ptr<Library>& lib = The();
  if (!lib) return 0;
  for (QPointer<QWidget>& p : lib->panels) delete p.data();
  for (QPointer<ChartForm>& f : lib->forms) delete f.data();
  lib.reset();
  return 0;
}
