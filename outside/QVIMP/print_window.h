// The print preview of a listing: its pages as they will print, in a fixed-
// width font sized so that the listing's columns (80, or 132 and landscape)
// fill the page width, a page break wherever the spool has one. The user
// prints it through Qt's print dialog or saves it as PDF. The preview draws
// only the pages in sight, as they come into it, so that a listing of
// thousands of pages opens as fast as one of a few.
#pragma once

#include <QString>
#include <QWidget>

#include "outside/QVIMP/listing.h"

class QPrinter;

namespace qvimp {

class PageView;

class PrintWindow : public QWidget {
  Q_OBJECT

 public:
  PrintWindow(Listing listing, const QString& title);

  // The pages the preview shows.
  Q_INVOKABLE int pageCount() const;
  // Writes the listing as a PDF file; false when it cannot be written.
  Q_INVOKABLE bool savePdf(const QString& path);

  // Lays the listing out on any printer (the preview's, a real one, PDF).
  void Paint(QPrinter* printer) const;

 private:
  void SetUp(QPrinter* printer) const;
  void PrintIt();
  void AskPdf();

  Listing listing_;
  QPrinter* printer_;       // the preview's: its pages' size and layout
  PageView* view_;
};

}  // namespace qvimp
