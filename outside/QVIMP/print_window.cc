#include "outside/QVIMP/print_window.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QMessageBox>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace qvimp {
namespace {

// A page needs room for this many lines at least, so that a short listing is
// not printed in a giant font.
constexpr int kMinLinesPerPage = 66;

}  // namespace

PrintWindow::PrintWindow(Listing listing, const QString& title) : listing_(std::move(listing)) {
  setObjectName(QStringLiteral("QVIMP"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Impressão - ") + title);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QToolBar(this);
  layout->addWidget(bar);

  auto* printer = new QPrinter(QPrinter::HighResolution);
  SetUp(printer);
  preview_ = new QPrintPreviewWidget(printer, this);
  // The preview's printer lives as long as the window.
  connect(this, &QObject::destroyed, [printer] { delete printer; });
  connect(preview_, &QPrintPreviewWidget::paintRequested, this,
          [this](QPrinter* p) { Paint(p); });
  layout->addWidget(preview_, 1);

  QAction* print = bar->addAction(QStringLiteral("Imprimir..."), this, [this] { PrintIt(); });
  print->setObjectName(QStringLiteral("print"));
  print->setShortcut(QKeySequence::Print);
  QAction* pdf = bar->addAction(QStringLiteral("Salvar PDF..."), this, [this] { AskPdf(); });
  pdf->setObjectName(QStringLiteral("save-pdf"));
  pdf->setShortcut(QKeySequence::Save);
  bar->addSeparator();
  bar->addAction(QStringLiteral("Ajustar à largura"), preview_, &QPrintPreviewWidget::fitToWidth);
  bar->addAction(QStringLiteral("Página inteira"), preview_, &QPrintPreviewWidget::fitInView);
  bar->addAction(QStringLiteral("Ampliar"), preview_, [this] { preview_->zoomIn(); });
  bar->addAction(QStringLiteral("Reduzir"), preview_, [this] { preview_->zoomOut(); });
  bar->addSeparator();
  QAction* close = bar->addAction(QStringLiteral("Fechar"), this, &QWidget::close);
  close->setShortcut(Qt::Key_Escape);
  resize(listing_.columns > 80 ? QSize(1100, 800) : QSize(800, 900));
  preview_->updatePreview();
}

int PrintWindow::pageCount() const { return preview_->pageCount(); }

void PrintWindow::SetUp(QPrinter* printer) const {
  printer->setPageOrientation(listing_.columns > 80 ? QPageLayout::Landscape
                                                    : QPageLayout::Portrait);
  printer->setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
  printer->setDocName(windowTitle());
}

void PrintWindow::Paint(QPrinter* printer) const {
  QPainter painter;
  if (!painter.begin(printer)) return;
  const QRectF area = printer->pageLayout().paintRectPixels(printer->resolution());
  std::size_t most = kMinLinesPerPage;
  for (const auto& page : listing_.pages) most = std::max(most, page.size());

  // One font size for the whole listing: the largest at which both the
  // columns fit the width and the longest page fits the height.
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setStyleHint(QFont::Monospace);
  font.setPointSizeF(10);
  const QFontMetricsF ten(font, printer);
  const double by_width = 10 * area.width() / (listing_.columns * ten.horizontalAdvance(u'M'));
  const double by_height = 10 * area.height() / (static_cast<double>(most) * ten.lineSpacing());
  font.setPointSizeF(std::max(1.0, std::min(by_width, by_height)));
  // A page taller than the lines need (132 columns across A4) widens the
  // letters instead, as on listing paper, so the columns span the page.
  if (by_width > by_height) {
    font.setStretch(std::min(200, static_cast<int>(100 * by_width / by_height)));
  }
  painter.setFont(font);
  const QFontMetricsF fm(font, printer);

  for (std::size_t p = 0; p < listing_.pages.size(); ++p) {
    if (p > 0) printer->newPage();
    double y = fm.ascent();
    for (const std::string& line : listing_.pages[p]) {
      painter.drawText(QPointF(0, y), QString::fromStdString(line));
      y += fm.lineSpacing();
    }
  }
  painter.end();
}

bool PrintWindow::savePdf(const QString& path) {
  QPrinter pdf(QPrinter::HighResolution);
  pdf.setOutputFormat(QPrinter::PdfFormat);
  pdf.setOutputFileName(path);
  SetUp(&pdf);
  Paint(&pdf);
  return QFileInfo(path).size() > 0;
}

void PrintWindow::PrintIt() {
  QPrinter printer(QPrinter::HighResolution);
  SetUp(&printer);
  QPrintDialog dialog(&printer, this);
  dialog.setWindowTitle(QStringLiteral("Imprimir"));
  if (dialog.exec() == QDialog::Accepted) Paint(&printer);
}

void PrintWindow::AskPdf() {
  const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar PDF"),
                                                    QStringLiteral("listagem.pdf"),
                                                    QStringLiteral("PDF (*.pdf)"));
  if (path.isEmpty()) return;
  if (!savePdf(path)) {
    QMessageBox::warning(this, QStringLiteral("Salvar PDF"),
                         QStringLiteral("Não foi possível gravar ") + path);
  }
}

}  // namespace qvimp
