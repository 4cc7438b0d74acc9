// QVGRA, the chart window: shows the chart that the chart selection left in
// C:\QV\TMP\GRAF1.DTA and GRAF2.DTA through the chart library PLOTVIEW, as
// bars, a pie or lines, prints it and fits it to the window, until the user
// closes the window.
//
// The working storage is created at the first entry after the library is
// loaded and destroyed by the close-all at the unload; the chart library,
// loaded at the first event that needs it, is held for the whole run (a
// second load changes nothing, so what it drew and its current chart stay)
// and unloaded with the working storage, its own close-all first. The chart
// files are read, never written; the title once at start, the series names
// and the points again at every chart.
//
// The form runs on six-digit events: every turn of the loop calls it with
// control value "S", which serves the same window again; "000000" (also a
// window closed, and any forms failure) ends the loop with one "Q" call that
// closes it.
//   main.cc            entry, start, the event loop and the events
//   chart_command.cc   the command record's fields
#pragma once

#include "charts/chart_window/layout.h"
#include "common/dialog/dialog.h"
#include "common/frame.h"
#include "common/records/chart_command_record.h"
#include "platform/loader/loader.h"
#include "platform/recfile/recfile.h"

namespace qvgra {

struct WindowState : qv::frame::ProgramState {
  WindowState();

  char data[kSize];
  qv::dialog::Dialog dialog;
  char title[30];
  // The command record and the zero byte after it: the library reads its
  // argument as a zero-terminated string.
  char command[qv::records::kChartCommandLength + 1];
  bool pie = false;

  qv::rf::RecordFile title_file;
  qv::rf::RecordFile point_file;
  // Declared last, so it goes first when the storage is destroyed: the
  // library's close-all runs while the files are still declared.
  qv::loader::Library plotview;
};

class ChartWindow {
 public:
  explicit ChartWindow(WindowState& s) : s_(s), d_(s.dialog) {}
  void Run();

 private:
  void Dispatch();
  void BuildChart(const char* type, bool pie);
  void SendSeriesNames();
  void SendPoints();
  void Print();
  void Fit();
  void LoadLibrary();
  void CallLibrary(const char* entry);

  WindowState& s_;
  qv::dialog::Dialog& d_;
};

}  // namespace qvgra
