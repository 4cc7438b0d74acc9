// Printing and saving a chart.
//
// At a workstation a print opens Qt's print dialog set to landscape (a
// printer, or a PDF file); the chart's context menu also saves it as a PNG
// image or a PDF. With no one at the screen (Qt's offscreen platform) a
// print asks nothing: it keeps a numbered landscape PDF of one page and a
// PNG of the chart in the folder that QV_PRINT_DIR names (default
// C:\QV\TMP\IMPRESSOS), as the print program keeps its copies:
// GRAFICO-000001.PDF with GRAFICO-000001.PNG, numbered on from the highest
// there.
#pragma once

#include <string>

class QChartView;

namespace plotview {

// True when no one is at the screen.
bool Unattended();

void PrintChart(QChartView* view);

// The double-click on a chart: "Imprimir o grafico" asked yes or no
// ("Confirmação", "&Sim", "&Não"), and on yes the chart is printed.
// Unattended it prints without asking.
void ConfirmAndPrint(QChartView* view);

void SaveImage(QChartView* view);
void SavePdf(QChartView* view);

// Unattended print: the two copies; the PDF's host path, "" when the folder
// cannot be written.
std::string KeepPrintCopies(QChartView* view);

}  // namespace plotview
