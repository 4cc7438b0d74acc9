#include "outside/QVIMP/print_window.h"

#include <QAbstractScrollArea>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QMessageBox>
#include <QPageLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace qvimp {
namespace {

// A page needs room for this many lines at least, so that a short listing is
// not printed in a giant font.
constexpr int kMinLinesPerPage = 66;

// How a listing lies on the pages of one printer, in its device pixels: the
// whole page, the part printed on (its origin is the painter's on that
// printer), and the font and line spacing of every line.
struct Sheet {
  QRectF page;
  QRectF area;
  QFont font;
  double ascent = 0;
  double spacing = 0;
  double dpi = 0;
};

Sheet LayOut(const Listing& listing, QPrinter* printer) {
  Sheet sheet;
  const int dpi = printer->resolution();
  sheet.dpi = dpi;
  sheet.page = printer->pageLayout().fullRectPixels(dpi);
  sheet.area = printer->pageLayout().paintRectPixels(dpi);
  std::size_t most = kMinLinesPerPage;
  for (const auto& page : listing.pages) most = std::max(most, page.size());

  // One font size for the whole listing: the largest at which both the
  // columns fit the width and the longest page fits the height.
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setStyleHint(QFont::Monospace);
  font.setPointSizeF(10);
  const QFontMetricsF ten(font, printer);
  const double by_width = 10 * sheet.area.width() / (listing.columns * ten.horizontalAdvance(u'M'));
  const double by_height = 10 * sheet.area.height() / (static_cast<double>(most) * ten.lineSpacing());
  font.setPointSizeF(std::max(1.0, std::min(by_width, by_height)));
  // A page taller than the lines need (132 columns across A4) widens the
  // letters instead, as on listing paper, so the columns span the page.
  if (by_width > by_height) {
    font.setStretch(std::min(200, static_cast<int>(100 * by_width / by_height)));
  }
  const QFontMetricsF fm(font, printer);
  sheet.font = font;
  sheet.ascent = fm.ascent();
  sheet.spacing = fm.lineSpacing();
  return sheet;
}

// One page's lines, from the painter's origin at the printed part's corner.
void DrawPage(QPainter& painter, const Sheet& sheet, const std::vector<std::string>& lines) {
  double y = sheet.ascent;
  for (const std::string& line : lines) {
    painter.drawText(QPointF(0, y), QString::fromStdString(line));
    y += sheet.spacing;
  }
}

constexpr int kGap = 12;  // screen pixels around and between the pages

}  // namespace

// The pages one under the other on a grey ground, each drawn when it comes
// into sight, at a zoom that fits the width, the whole page, or the user's.
class PageView : public QAbstractScrollArea {
 public:
  PageView(const Listing& listing, QPrinter* printer, QWidget* parent)
      : QAbstractScrollArea(parent), listing_(listing), sheet_(LayOut(listing, printer)) {
    verticalScrollBar()->setSingleStep(24);
    horizontalScrollBar()->setSingleStep(24);
  }

  void FitWidth() {
    fit_ = Fit::kWidth;
    Refit();
  }
  void FitPage() {
    fit_ = Fit::kPage;
    Refit();
  }
  void Zoom(double factor) {
    fit_ = Fit::kNone;
    SetZoom(std::clamp(zoom_ * factor, 0.01, 2.0));
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QAbstractScrollArea::resizeEvent(event);
    Refit();
  }

  void paintEvent(QPaintEvent* event) override {
    QPainter painter(viewport());
    painter.fillRect(event->rect(), palette().color(QPalette::Dark));
    if (listing_.pages.empty()) return;
    const double width = sheet_.page.width() * zoom_;
    const double height = sheet_.page.height() * zoom_;
    const double step = height + kGap;
    const int top = verticalScrollBar()->value();
    const double left =
        std::max<double>(kGap, (viewport()->width() - width) / 2) - horizontalScrollBar()->value();
    const auto last_page = static_cast<long>(listing_.pages.size()) - 1;
    const long first = std::clamp(static_cast<long>((top - kGap) / step), 0L, last_page);
    const long last = std::clamp(static_cast<long>((top + viewport()->height()) / step), 0L, last_page);
    // The font in the printer's pixels while the painter is scaled to them.
    QFont font = sheet_.font;
    font.setPointSizeF(font.pointSizeF() * sheet_.dpi / viewport()->logicalDpiY());
    for (long p = first; p <= last; ++p) {
      const QRectF page(left, kGap + p * step - top, width, height);
      painter.fillRect(page, Qt::white);
      painter.setPen(Qt::black);
      painter.drawRect(page);
      painter.save();
      painter.translate(page.topLeft());
      painter.scale(zoom_, zoom_);
      painter.translate(sheet_.area.topLeft() - sheet_.page.topLeft());
      painter.setFont(font);
      DrawPage(painter, sheet_, listing_.pages[static_cast<std::size_t>(p)]);
      painter.restore();
    }
  }

 private:
  enum class Fit { kWidth, kPage, kNone };

  void Refit() {
    const double room_w = std::max(1, viewport()->width() - 2 * kGap);
    const double room_h = std::max(1, viewport()->height() - 2 * kGap);
    const double by_width = room_w / sheet_.page.width();
    if (fit_ == Fit::kWidth) SetZoom(by_width);
    if (fit_ == Fit::kPage) SetZoom(std::min(by_width, room_h / sheet_.page.height()));
    if (fit_ == Fit::kNone) SetZoom(zoom_);
  }

  // Keeps the place in the listing that stood at the top of the view.
  void SetZoom(double zoom) {
    const double old_step = sheet_.page.height() * zoom_ + kGap;
    const double at = verticalScrollBar()->value() / old_step;
    zoom_ = zoom;
    const double step = sheet_.page.height() * zoom_ + kGap;
    const double total_h = kGap + static_cast<double>(listing_.pages.size()) * step;
    const double total_w = sheet_.page.width() * zoom_ + 2 * kGap;
    QScrollBar* v = verticalScrollBar();
    v->setRange(0, std::max(0, static_cast<int>(std::ceil(total_h)) - viewport()->height()));
    v->setPageStep(viewport()->height());
    v->setValue(static_cast<int>(at * step));
    QScrollBar* h = horizontalScrollBar();
    h->setRange(0, std::max(0, static_cast<int>(std::ceil(total_w)) - viewport()->width()));
    h->setPageStep(viewport()->width());
    viewport()->update();
  }

  const Listing& listing_;
  const Sheet sheet_;
  double zoom_ = 0.1;  // screen pixels a printer pixel
  Fit fit_ = Fit::kWidth;
};

PrintWindow::PrintWindow(Listing listing, const QString& title) : listing_(std::move(listing)) {
  setObjectName(QStringLiteral("QVIMP"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Impressão - ") + title);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QToolBar(this);
  layout->addWidget(bar);

  printer_ = new QPrinter(QPrinter::HighResolution);
  SetUp(printer_);
  // The preview's printer lives as long as the window.
  connect(this, &QObject::destroyed, [printer = printer_] { delete printer; });
  view_ = new PageView(listing_, printer_, this);
  layout->addWidget(view_, 1);

  QAction* print = bar->addAction(QStringLiteral("Imprimir..."), this, [this] { PrintIt(); });
  print->setObjectName(QStringLiteral("print"));
  print->setShortcut(QKeySequence::Print);
  QAction* pdf = bar->addAction(QStringLiteral("Salvar PDF..."), this, [this] { AskPdf(); });
  pdf->setObjectName(QStringLiteral("save-pdf"));
  pdf->setShortcut(QKeySequence::Save);
  bar->addSeparator();
  bar->addAction(QStringLiteral("Ajustar à largura"), this, [this] { view_->FitWidth(); });
  bar->addAction(QStringLiteral("Página inteira"), this, [this] { view_->FitPage(); });
  bar->addAction(QStringLiteral("Ampliar"), this, [this] { view_->Zoom(1.25); });
  bar->addAction(QStringLiteral("Reduzir"), this, [this] { view_->Zoom(0.8); });
  bar->addSeparator();
  QAction* close = bar->addAction(QStringLiteral("Fechar"), this, &QWidget::close);
  close->setShortcut(Qt::Key_Escape);
  resize(listing_.columns > 80 ? QSize(1100, 800) : QSize(800, 900));
}

int PrintWindow::pageCount() const { return static_cast<int>(listing_.pages.size()); }

void PrintWindow::SetUp(QPrinter* printer) const {
  printer->setPageOrientation(listing_.columns > 80 ? QPageLayout::Landscape
                                                    : QPageLayout::Portrait);
  printer->setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
  printer->setDocName(windowTitle());
}

void PrintWindow::Paint(QPrinter* printer) const {
  const Sheet sheet = LayOut(listing_, printer);
  QPainter painter;
  if (!painter.begin(printer)) return;
  painter.setFont(sheet.font);
  for (std::size_t p = 0; p < listing_.pages.size(); ++p) {
    if (p > 0) printer->newPage();
    DrawPage(painter, sheet, listing_.pages[p]);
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
