// QVMAP06, the payables listings: its entry, start-up, form loop and one run
// (PayablesReportRun). The rules are in report_rules, the listings in
// listings and other_listings.
//
//   "LEITURA" (every pass): "F" the end, "C" the form again, any other
//   action runs the listing of the kind chosen, then the form again.
//
// A run locks no record and writes no shared file: it opens the titles and
// the four registers for input, creates the link-code work file empty, lets
// QVMAP06V fill it when a selection code is given, positions the titles on
// the ordering's key and writes the listing to the spool, which it hands to
// QVIMP also when no title is listed. The data block keeps the dates as the
// user typed them; the run works on converted copies of its own.
#include <cstring>

#include "common/data_paths.h"
#include "common/dialog/dialog.h"
#include "common/frame.h"
#include "common/missing_files.h"
#include "common/payables/payables_files.h"
#include "common/print_spool/print_spool.h"
#include "common/records/selected_code_record.h"
#include "common/viewer/viewer.h"
#include "finance/payables_listings/initial_block.h"
#include "finance/payables_listings/layout.h"
#include "finance/payables_listings/listings.h"
#include "platform/loader/loader.h"
#include "platform/sys/dates.h"

namespace qvmap06 {

namespace rf = qv::rf;
namespace rec = qv::records;

inline constexpr char kDefinition[] = "C:\\QV\\PRG\\QVMAP06";
inline constexpr char kSelectionLibrary[] = "C:\\QV\\PRG\\QVMAP06V.DLL";
inline constexpr char kNoSettingsText[] = "Arquivo de padrões não foi criado  ";
inline constexpr char kNoProgramText[] = "Padrão para arquivo CSV não criado ";
inline constexpr char kExportFailedText[] = "Erro na gravação do arquivo";

struct ListingsState : qv::frame::ProgramState {
  ListingsState()
      : dialog({kDefinition, block::kDataBlockVersion, 'S', block::kLeaveCode, block::kAction.offset,
                block::kMessage.offset, block::kMessage.width},
               data, block::kLength),
        ini(qv::common::DataRootDescriptor()),
        work(rec::SelectedCodeDescriptor()) {
    InitialBlock(data);
    qv::common::InitialDataRoot(data_root);
    ini.set_path(qv::common::kDataRootPath);
    work.set_path(rec::kSelectedCodePath);
    files.Declare({&ini, &payables.titles, &payables.persons, &payables.histories, &payables.links,
                   &payables.cost_centres, &work});
  }

  char data[block::kLength];
  qv::dialog::Dialog dialog;
  char data_root[qv::common::kDataRootWidth];
  char report_date[8];  // DDMMYYYY, at start-up
  rf::RecordFile ini;
  qv::common::PayablesFiles payables;
  rf::RecordFile work;
};

namespace {

void Run(ListingsState& s) {
  qv::common::PayablesFiles& p = s.payables;
  p.titles.Open(rf::OpenMode::kInput);
  // The work file exists and is empty, whatever an earlier run left.
  s.work.Open(rf::OpenMode::kOutput);
  s.work.Close();
  ListingRun run{{&p.titles, &p.persons, &p.histories, &p.links, &p.cost_centres, &s.work},
                 ReadOptions(s.data),
                 {}};
  std::memcpy(run.report_date, s.report_date, 8);
  if (run.options.selection_code != "0000") {
    // Its return code is not used: its contract is the work file.
    qv::loader::CallProgram(kSelectionLibrary, {{s.data + block::kSelectionCode.offset, 4},
                                                {s.data + block::kSelectionItem.offset, 4}});
  }
  s.work.Open(rf::OpenMode::kInput);
  for (rf::RecordFile* f : {&p.persons, &p.histories, &p.links, &p.cost_centres}) f->Open(rf::OpenMode::kInput);
  // The ordering a kind forces stays in the block.
  s.data[block::kReportOrder.offset] = run.options.order;
  const char kind = run.options.kind;
  if (kind == '4' || PositionTitles(run, p.titles)) {
    qv::common::PrintSpool spool;
    if (spool.Open() != qv::common::SpoolOpen::kOpen) {
      s.return_code = s.dialog.ShowMessage(qv::common::kSpoolBusyText);
    } else {
      ExportOutcome exported = ExportOutcome::kNone;
      switch (kind) {
        case '1': exported = ListingByPosting(run, spool); break;
        case '2': DetailedListing(run, spool); break;
        case '3': SupplierListing(run, spool); break;
        case '4': CostCentreListing(run, spool); break;
        default: ForecastListing(run, spool); break;
      }
      spool.HandOff();
      if (run.pass.failed()) {
        s.return_code = s.dialog.ShowMessage(run.pass.FailureText());
      } else if (exported == ExportOutcome::kFailed) {
        s.return_code = s.dialog.ShowMessage(kExportFailedText);
      } else if (exported == ExportOutcome::kWritten) {
        const std::string& typed = run.options.export_file;
        const std::string path = typed.substr(0, typed.find_last_not_of(' ') + 1);
        qv::common::OpenInViewer(s.dialog, {path, "CSV ", kNoProgramText, kNoSettingsText});
        s.return_code = s.dialog.return_code();
      }
    }
  }
  for (rf::RecordFile* f : {&p.titles, &p.persons, &p.histories, &p.links, &p.cost_centres, &s.work})
    f->CloseUnreported();
}

void ListingsMain(ListingsState& s, qv::frame::Params&) {
  const auto source = qv::common::ReadDataRoot(s.ini, s.data_root);
  if (source != qv::common::DataRootSource::kFromFile) return;
  s.payables.SetPaths(s.data_root);
  const bool started = s.dialog.StartDialog(InitialBlock);
  s.return_code = s.dialog.return_code();
  if (!started) return;
  qv::common::CreateMissingFiles({&s.payables.histories, &s.payables.links, &s.payables.cost_centres,
                                  &s.payables.persons, &s.payables.titles});
  const std::string today = qv::sys::Today();  // YYYYMMDD
  std::memcpy(s.report_date, today.data() + 6, 2);
  std::memcpy(s.report_date + 2, today.data() + 4, 2);
  std::memcpy(s.report_date + 4, today.data(), 4);
  for (;;) {
    s.return_code = s.dialog.CallDialog("LEITURA");
    if (s.dialog.leaving()) return;
    if (s.dialog.action() == block::kShowAgain) continue;
    Run(s);
    if (s.dialog.leaving()) return;
  }
}

}  // namespace
}  // namespace qvmap06

// No items: the report launcher passes none.
QV_MODULE(QVMAP06, qvmap06::ListingsState, qvmap06::ListingsMain, qv::frame::kNoItems)
