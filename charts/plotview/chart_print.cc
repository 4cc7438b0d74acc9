#include "charts/plotview/chart_print.h"

#include <fcntl.h>
#include <unistd.h>

#include <QChartView>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/sys/paths.h"

namespace plotview {
namespace {

constexpr char kDefaultPrintFolder[] = "C:\\QV\\TMP\\IMPRESSOS";

std::string PrintFolder() {
  const char* setting = std::getenv("QV_PRINT_DIR");
  return qv::sys::MapPath(setting != nullptr && *setting != '\0' ? setting : kDefaultPrintFolder);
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
  namespace fs = std::filesystem;
  // The chart lays itself out when events are processed; a print that
  // follows the last point at once must see it laid out.
  QCoreApplication::processEvents();
  const fs::path folder = PrintFolder();
  std::error_code ec;
  fs::create_directories(folder, ec);
  long long highest = 0;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    highest = std::max(highest, NumberOf(entry.path().filename().string()));
  }
  if (ec) return "";
  // A number is taken by creating its PDF alone: two programs printing at
  // once never share one.
  for (long long n = highest + 1; n <= 999999; ++n) {
    char stem[32];
    std::snprintf(stem, sizeof stem, "GRAFICO-%06lld", n);
    const fs::path pdf = folder / (std::string(stem) + ".PDF");
    const int fd = ::open(pdf.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return "";
    }
    ::close(fd);
    WritePdf(view, QString::fromStdString(pdf.string()));
    view->grab().save(QString::fromStdString((folder / (std::string(stem) + ".PNG")).string()));
    return pdf.string();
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
