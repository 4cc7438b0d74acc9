#include "charts/plotview/chart_print.h"

#include <QChartView>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/sys/env.h"
#include "platform/sys/paths.h"

namespace plotview {
namespace {

constexpr char kDefaultPrintFolder[] = "C:\\QV\\TMP\\IMPRESSOS";

std::string PrintFolder() {
  return qv::sys::MapPath(qv::sys::Setting("QV_PRINT_DIR").value_or(kDefaultPrintFolder));
}

// Paints the chart over the page, keeping its proportions.
void Paint(QChartView* view, QPagedPaintDevice* device) {
  QPainter painter(device);
  const QRect page = painter.viewport();
  QSize size = view->size();
  size.scale(page.size(), Qt::KeepAspectRatio);
  view->render(&painter, QRectF(QPointF(0, 0), size), view->rect());
}

void WritePdf(QChartView* view, const QString& path) {
  QPdfWriter pdf(path);
  pdf.setPageOrientation(QPageLayout::Landscape);
  pdf.setTitle(view->chart()->title());
  Paint(view, &pdf);
}

// Makes the host folder and any missing folder above it.
void MakeFolders(const std::string& folder) {
  for (std::size_t slash = folder.find('/', 1); ; slash = folder.find('/', slash + 1)) {
    qv::sys::CurrentEnv().MakeFolder(folder.substr(0, slash), 0777);
    if (slash == std::string::npos) return;
  }
}

long long NumberOf(const std::string& name) {
  // GRAFICO-000001.PDF
  if (name.size() != 18 || name.compare(0, 8, "GRAFICO-") != 0) return 0;
  return std::atoll(name.substr(8, 6).c_str());
}

}  // namespace

bool Unattended() {
  const QString platform = QGuiApplication::platformName();
  return platform == "offscreen" || platform == "minimal";
}

std::string KeepPrintCopies(QChartView* view) {
  qv::sys::Env& env = qv::sys::CurrentEnv();
  // The chart lays itself out when events are processed; a print that
  // follows the last point at once must see it laid out.
  QCoreApplication::processEvents();
  const std::string folder = PrintFolder();
  MakeFolders(folder);
  std::vector<std::string> names;
  if (env.ListFolder(folder, &names) != 0) return "";
  long long highest = 0;
  for (const std::string& name : names) highest = std::max(highest, NumberOf(name));
  // A number is taken by creating its PDF alone: two programs printing at
  // once never share one.
  for (long long n = highest + 1; n <= 999999; ++n) {
    char stem[32];
    std::snprintf(stem, sizeof stem, "GRAFICO-%06lld", n);
    const std::string pdf = folder + "/" + stem + ".PDF";
    std::unique_ptr<qv::sys::WritableFile> taken;
    const int err = env.NewWritableFile(pdf, qv::sys::WriteMode::kCreateNew, 0644, &taken);
    if (err == EEXIST) continue;
    if (err != 0 || taken->Close() != 0) return "";
    WritePdf(view, QString::fromStdString(pdf));
    view->grab().save(QString::fromStdString(folder + "/" + stem + ".PNG"));
    return pdf;
  }
  return "";
}

void PrintChart(QChartView* view) {
  if (view == nullptr) return;
  if (Unattended()) {
    KeepPrintCopies(view);
    return;
  }
  // A printer of our own, set to landscape for this print only: the
  // workstation's own settings are never changed.
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageOrientation(QPageLayout::Landscape);
  QPrintDialog dialog(&printer, view->window());
  dialog.setWindowTitle("Imprimir");
  if (dialog.exec() == QDialog::Accepted) Paint(view, &printer);
}

void ConfirmAndPrint(QChartView* view) {
  if (view == nullptr) return;
  if (Unattended()) {
    PrintChart(view);
    return;
  }
  QMessageBox box(QMessageBox::Question, QString::fromUtf8("Confirmação"), "Imprimir o grafico");
  QPushButton* yes = box.addButton(QString::fromUtf8("&Sim"), QMessageBox::YesRole);
  box.addButton(QString::fromUtf8("&Não"), QMessageBox::NoRole);
  box.exec();
  if (box.clickedButton() == yes) PrintChart(view);
}

void SaveImage(QChartView* view) {
  const QString path = QFileDialog::getSaveFileName(view, "Salvar imagem", "grafico.png",
                                                    "PNG (*.png)");
  if (!path.isEmpty()) view->grab().save(path, "PNG");
}

void SavePdf(QChartView* view) {
  const QString path =
      QFileDialog::getSaveFileName(view, "Salvar PDF", "grafico.pdf", "PDF (*.pdf)");
  if (!path.isEmpty()) WritePdf(view, path);
}

}  // namespace plotview
