// QVMAN20's entry, its start-up and ChartSelectionLoop.
#include <cstring>

#include "charts/chart_selection/accumulation.h"
#include "charts/chart_selection/chart_output.h"
#include "charts/chart_selection/chart_selection.h"
#include "common/code_tables/code_tables.h"
#include "common/data_paths.h"
#include "common/file_status/file_status.h"
#include "common/missing_files.h"
#include "common/records/chart_point_record.h"
#include "common/records/chart_title_line.h"
#include "common/records/vehicle_monthly_totals_record.h"
#include "common/records/vehicle_record.h"
#include "platform/loader/loader.h"
#include "platform/sys/dates.h"

namespace qvman20 {

namespace rec = qv::records;

// The dialog is given the address of the data block here, before the body below fills it.
SelectionState::SelectionState()
    : dialog({kDefinition, kVersion, 'S', kLeaveCode, kChartCode, kMessage, kMessageWidth}, data,
             kSize),
      ini(qv::common::DataRootDescriptor()),
      vehicles(rec::VehicleFileDescriptor()),
      totals(rec::MonthlyTotalsDescriptor()),
      tables{qv::rf::RecordFile(qv::common::CodeTableDescriptor("TAB1")),
             qv::rf::RecordFile(qv::common::CodeTableDescriptor("TAB2")),
             qv::rf::RecordFile(qv::common::CodeTableDescriptor("TAB3")),
             qv::rf::RecordFile(qv::common::CodeTableDescriptor("TAB4")),
             qv::rf::RecordFile(qv::common::CodeTableDescriptor("TAB5"))},
      title_file(rec::ChartTitleDescriptor()),
      point_file(rec::ChartPointDescriptor()) {
  SetStartingValues(data);
  qv::common::InitialDataRoot(data_root);
  // Paths are padded with blanks to 100 characters and have no terminator, which is why Run passes
  // them on with an explicit length.
  for (char* path : {vehicle_path, totals_path}) std::memset(path, ' ', 100);
  for (char* path : table_paths) std::memset(path, ' ', 100);
  ini.set_path(qv::common::kDataRootPath);
  title_file.set_path(rec::kChartTitlePath);
  point_file.set_path(rec::kChartPointPath);
  // Files are registered in the order of their declaration, which the close-all follows; a new
  // file must take the same place in both.
  files.Declare({&ini, &vehicles, &totals});
  for (qv::rf::RecordFile& t : tables) files.Add(t);
  files.Add(title_file);
  files.Add(point_file);
}

// The return code is stored even when the call fails; only the dialog's error code decides the
// result.
bool ChartSelection::Call(std::string_view procedure) {
  s_.return_code = d_.CallDialog(procedure);
  return d_.error_code() == 0;
}

bool ChartSelection::Message(std::string_view utf8) {
  s_.return_code = d_.ShowMessage(utf8);
  return d_.error_code() == 0;
}

// The data root is read first because the paths of the vehicle, totals and code table files are
// built from it, and those paths must be set before CreateMissingFiles and LoadCodeTables use the
// files.
void ChartSelection::Run() {
  qv::common::ReadDataRoot(s_.ini, s_.data_root);
  qv::common::BuildDataPaths(s_.data_root, s_.vehicle_path, rec::kVehicleFileSuffix);
  qv::common::BuildDataPaths(s_.data_root, s_.totals_path, rec::kMonthlyTotalsFileSuffix);
  for (int t = 0; t < kCodeTableCount; ++t) {
    qv::common::BuildDataPaths(s_.data_root, s_.table_paths[t], kCodeTables[t].suffix);
    s_.tables[t].set_path(std::string_view(s_.table_paths[t], 100));
  }
  s_.vehicles.set_path(std::string_view(s_.vehicle_path, 100));
  s_.totals.set_path(std::string_view(s_.totals_path, 100));

  // A failed first call returns before any data file is touched.
  const bool started = d_.StartDialog(SetStartingValues);
  s_.return_code = d_.return_code();
  if (!started) return;
  // Done before the loop, so that the accumulation finds both files to open for input.
  qv::common::CreateMissingFiles({&s_.totals, &s_.vehicles});
  if (!LoadCodeTables()) return;
  // Taken once, so a run that goes on past midnight keeps the date it started with, and the
  // accumulation and the labels agree on each month's year.
  s_.today = Today::FromYyyymmdd(qv::sys::Today());
  ChartSelectionLoop();
}

// Stops at the first table that leaves a dialog error. When LoadCodeTable returns true without
// such an error, the return code is kept and the next table is loaded.
bool ChartSelection::LoadCodeTables() {
  for (const int t : {0, 1, 2, 3, 4}) {
    const CodeTablePlace& place = kCodeTables[t];
    if (qv::common::LoadCodeTable(d_, s_.tables[t], place.name, s_.data + place.list,
                                  s_.data + place.count)) {
      s_.return_code = d_.return_code();
      if (d_.error_code() != 0) return false;
    }
  }
  return true;
}

void ChartSelection::ChartSelectionLoop() {
  for (;;) {
    if (!Call("INICIA")) return;
    const char code = s_.data[kChartCode];
    // Must come before the title test: the leave code has no title either, and would bring the
    // form back for ever.
    if (code == kLeaveCode) return;
    // A code that is no chart draws nothing: the form comes again, and no
    // chart carries another chart's title.
    if (ChartTitle(code).empty()) continue;
    if (!Chart(code)) return;
  }
}

// A failed read does not return false by itself; only a message that could not be shown does.
bool ChartSelection::Chart(char code) {
  const qv::rf::Status s =
      AccumulateMonthlyTotals(s_.vehicles, s_.totals, s_.data, s_.data + kVehicleCode, s_.today,
                              &s_.months);
  // The scan stopped at a file failure: say why, then chart what was summed.
  if (!s.ok() && !Message(qv::common::FileFailureText(s, qv::common::FileStep::kRead))) {
    return false;
  }
  // Both files are closed again when this returns, so they are complete before the chart window,
  // which takes its commands from them, is called.
  WriteChartFiles(s_.title_file, s_.point_file, code, s_.months, s_.today);
  // The chart window runs its own screens and returns when it is closed; it
  // is unloaded at once, so every chart starts it afresh.
  s_.return_code = qv::loader::CallProgram(kChartWindowPath, {});
  return true;
}

}  // namespace qvman20

namespace {

void ChartSelectionMain(qvman20::SelectionState& s, qv::frame::Params&) {
  qvman20::ChartSelection(s).Run();
}

}  // namespace

QV_MODULE(QVMAN20, qvman20::SelectionState, ChartSelectionMain, qv::frame::kNoItems)
