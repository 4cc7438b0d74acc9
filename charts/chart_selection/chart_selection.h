// QVMAN20, the chart selection: its working storage and its routines.
//
// The working storage is created at the first entry after the library is
// loaded and destroyed by the close-all at the unload, so every call starts
// from the initial data block with no file open. Files, in the order the run
// uses them:
//   QVMAN.INI          the data root, read at start
//   ACUMULA, VEICULO   created empty when missing at start; read, without
//                      locks, by every accumulation and closed at its end
//   TAB01..TAB05.INI   the code tables, loaded into the form at start
//   GRAF1.DTA, GRAF2   the chart files, rewritten for every chart
// Sources:
//   main.cc            entry, start-up and ChartSelectionLoop
//   initial_block.cc   the data block at start
//   accumulation.cc    AccumulateMonthlyTotals and its per-vehicle passes
//   chart_output.cc    the twelve values, the chart files
//   month_table.cc     TABELA-MESES and the year of each month
#pragma once

#include <string_view>

#include "charts/chart_selection/layout.h"
#include "charts/chart_selection/month_table.h"
#include "common/dialog/dialog.h"
#include "common/frame.h"
#include "platform/recfile/recfile.h"

namespace qvman20 {

struct SelectionState : qv::frame::ProgramState {
  SelectionState();

  char data[kSize];
  qv::dialog::Dialog dialog;

  char data_root[50];
  char vehicle_path[100];
  char totals_path[100];
  char table_paths[kCodeTableCount][100];
  Today today;
  MonthTable months;

  // Declaration order, which is also the order of the close-all.
  qv::rf::RecordFile ini;
  qv::rf::RecordFile vehicles;
  qv::rf::RecordFile totals;
  qv::rf::RecordFile tables[kCodeTableCount];
  qv::rf::RecordFile title_file;
  qv::rf::RecordFile point_file;
};

// The data block at start: character fields blank, digit fields and flags
// "0", every code "000", the chart code "0".
void SetStartingValues(char* data);

class ChartSelection {
 public:
  explicit ChartSelection(SelectionState& s) : s_(s), d_(s.dialog) {}

  // The start-up, then ChartSelectionLoop until the chart code "0" or a
  // forms failure.
  void Run();

 private:
  // A form call; false when it failed (the loop then ends).
  bool Call(std::string_view procedure);
  bool Message(std::string_view utf8);
  bool LoadCodeTables();
  void ChartSelectionLoop();
  // Accumulation, chart files and the chart window for one chart code.
  // False when a forms failure ends the loop.
  bool Chart(char code);

  SelectionState& s_;
  qv::dialog::Dialog& d_;
};

}  // namespace qvman20
