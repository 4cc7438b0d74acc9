// QVGRA's entry, its start, the event loop and the events.
#include <cstring>
#include <string_view>

#include "charts/chart_window/chart_command.h"
#include "charts/chart_window/chart_window.h"
#include "common/records/chart_point_record.h"
#include "common/records/chart_title_line.h"

namespace qvgra {

namespace rec = qv::records;
namespace cc = qv::records::chart_command;
namespace cp = qv::records::chart_point;

namespace {

// Puts the screen block into its first-turn state. The event must differ from 000000 here: the
// constructor leaves the closing event in the block, and with it the loop in Run would end before
// the form had opened.
void SetStartingValues(char* data) {
  std::memcpy(data + kEvent, kNothing, kEventWidth);
  data[kFormOnly6] = ' ';
  std::memcpy(data + kFormOnly7, "0000", 4);
  std::memcpy(data + kFormOnly11, "000000", 6);
  std::memset(data + kFormOnly17, ' ', 40);
  std::memcpy(data + kHandle, "00000000", kHandleWidth);
}

// Compares exactly six bytes, since the event field has no zero byte after it and the next field
// follows at once.
bool EventIs(const char* data, const char* event) {
  return std::memcmp(data + kEvent, event, kEventWidth) == 0;
}

}  // namespace

WindowState::WindowState()
    : dialog({kDefinition, kVersion, 'S', '0', kEvent, qv::dialog::kNoMessageField, 0}, data,
             kSize),
      title_file(rec::ChartTitleDescriptor()),
      point_file(rec::ChartPointDescriptor()) {
  std::memset(data, ' ', kSize);
  std::memcpy(data + kEvent, kClose, kEventWidth);
  std::memset(title, ' ', sizeof title);
  ClearCommand(command);
  command[rec::kChartCommandLength] = '\0';
  title_file.set_path(rec::kChartTitlePath);
  point_file.set_path(rec::kChartPointPath);
  files.Declare({&title_file, &point_file});
}

void ChartWindow::Run() {
  SetStartingValues(s_.data);
  // The title, once: line 1 of GRAF1.DTA, blanks when it has none.
  s_.title_file.Open(qv::rf::OpenMode::kInput, qv::rf::LockMode::kAutomatic);
  if (s_.title_file.ReadNext().ok()) std::memcpy(s_.title, s_.title_file.record(), 30);
  s_.title_file.Close();

  bool first = true;
  // An event is served one turn after the form returns it: 000200 ends the dialog call, the next
  // turn's Dispatch draws the pie, and only then is the form called again. The first turn carries
  // 999999, which Dispatch ignores, so the window opens with no chart.
  while (!EventIs(s_.data, kClose)) {
    Dispatch();
    // The first call opens the window; every later one serves it again.
    if (first) {
      d_.StartDialog([](char*) {});
      first = false;
    } else {
      d_.CallWithControl('S');
    }
    // Set after Dispatch, so the dialog's code replaces the one a library call left there.
    s_.return_code = d_.return_code();
    // A forms failure ends the loop as a close does.
    if (d_.error_code() != 0) {
      qv::dialog::WriteErrorLine(d_.error_code());
      break;
    }
  }
  // Reached after a close and after a failure alike; the code of this call is the one the run ends
  // with.
  s_.return_code = d_.CallWithControl('Q');
}

void ChartWindow::Dispatch() {
  if (EventIs(s_.data, kBar)) {
    BuildChart("barra", false);
  } else if (EventIs(s_.data, kPie)) {
    BuildChart("pizza", true);
  } else if (EventIs(s_.data, kLine)) {
    BuildChart("linha", false);
  } else if (EventIs(s_.data, kPrint)) {
    Print();
  } else if (EventIs(s_.data, kFit)) {
    Fit();
  }
  // Any other event changes nothing: the form comes again.
}

// A load that fails is not reported here. While loaded() stays false, CallLibrary and Fit skip
// their calls, the window goes on without a chart, and the next chart event tries the load again.
void ChartWindow::LoadLibrary() {
  if (!s_.plotview.loaded()) s_.plotview.Load(kLibraryPath);
}

void ChartWindow::CallLibrary(const char* entry) {
  if (!s_.plotview.loaded()) return;
  s_.return_code = s_.plotview.Call(entry, {{s_.command, rec::kChartCommandLength + 1}});
}

// The order matters: mostrargrafico makes a new form with every series off, and the later calls
// act on the newest form. Handle and type stay in the record throughout, because the library picks
// the chart by the type in each call.
void ChartWindow::BuildChart(const char* type, bool pie) {
  s_.pie = pie;
  LoadLibrary();
  ClearCommand(s_.command);
  std::memcpy(s_.command + cc::kHandle, s_.data + kHandle, kHandleWidth);
  std::memcpy(s_.command + cc::kType, type, cc::kTypeWidth);
  std::memcpy(s_.command + cc::kText, s_.title, cc::kTextWidth);
  CallLibrary("mostrargrafico");
  SendSeriesNames();
  SendPoints();
}

void ChartWindow::SendSeriesNames() {
  ClearKeepingHandleAndType(s_.command);
  std::memcpy(s_.command + cc::kCommand, "serie", cc::kCommandWidth);
  // The counter starts at zero for every chart: the points of series "01"
  // must find series "01" switched on, whichever chart came before.
  int counter = 0;
  s_.title_file.Open(qv::rf::OpenMode::kInput, qv::rf::LockMode::kAutomatic);
  while (s_.title_file.ReadNext().ok()) {
    const std::string_view line(s_.title_file.record(), rec::kChartTitleLineLength);
    if (IsBlankLine(line)) continue;
    // A chart has six series at most, so the seventh line that is not blank ends the reading. This
    // also keeps the number to one digit: the third name goes out as "03". Blank lines use up no
    // number.
    if (++counter > 6) break;
    s_.command[cc::kSeries] = '0';
    s_.command[cc::kSeries + 1] = static_cast<char>('0' + counter);
    std::memcpy(s_.command + cc::kText, line.data(), cc::kTextWidth);
    CallLibrary("montargrafico");
    if (s_.pie) break;
  }
  s_.title_file.Close();
}

void ChartWindow::SendPoints() {
  ClearKeepingHandleAndType(s_.command);
  std::memcpy(s_.command + cc::kCommand, "valor", cc::kCommandWidth);
  s_.point_file.Open(qv::rf::OpenMode::kInput, qv::rf::LockMode::kAutomatic);
  while (s_.point_file.ReadNext().ok()) {
    const char* point = s_.point_file.record();
    // A record without a valid series number ends the points, whereas a valid one of another
    // series is merely passed over for a pie, which has one series.
    if (!IsSeries(point + cp::kSeries)) break;
    if (s_.pie && std::memcmp(point + cp::kSeries, "01", 2) != 0) continue;
    std::memcpy(s_.command + cc::kSeries, point + cp::kSeries, cc::kSeriesWidth);
    std::memcpy(s_.command + cc::kText, point + cp::kLabel, cc::kTextWidth);
    ConvertNumber(point + cp::kX, s_.command + cc::kX);
    ConvertNumber(point + cp::kY, s_.command + cc::kY);
    CallLibrary("montargrafico");
  }
  s_.point_file.Close();
}

void ChartWindow::Print() {
  LoadLibrary();
  // Sends the record as the last chart left it; the type still in it tells the library which chart
  // to print. Before the first chart there is no form, and the call does nothing.
  CallLibrary("imprimirgrafico");
}

void ChartWindow::Fit() {
  LoadLibrary();
  // Called directly because this entry takes no item, while CallLibrary always passes the record.
  if (s_.plotview.loaded()) s_.return_code = s_.plotview.Call("refreshgrafico", {});
}

}  // namespace qvgra

namespace {

void ChartWindowMain(qvgra::WindowState& s, qv::frame::Params&) { qvgra::ChartWindow(s).Run(); }

}  // namespace

QV_MODULE(QVGRA, qvgra::WindowState, ChartWindowMain, qv::frame::kNoItems)
