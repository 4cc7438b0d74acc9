// QVMAN02's entry and ItemRegisterMain: the module skeleton, then the main
// dispatch until the leave code "Z".
#include <cstring>

#include "common/code_tables/code_tables.h"
#include "common/data_paths.h"
#include "common/dialog/dispatch.h"
#include "common/missing_files.h"
#include "common/records/item_ledger_record.h"
#include "common/records/export_file.h"
#include "common/records/item_record.h"
#include "common/records/tank_reading_record.h"
#include "registers/items/initial_block.h"
#include "registers/items/register.h"

namespace qvman02 {

namespace rec = qv::records;

namespace {

// ledger_export.cc hands its own constant with this path to the viewer, so the two must stay equal
// or the viewer is given a file the export did not write.
constexpr char kExportPath[] = "C:\\QV\\TMP\\MOV.CSV";
constexpr const char* kTableSuffixes[kTableCount] = {
    "\\QV\\DTA\\TAB01.INI", "\\QV\\DTA\\TAB02.INI", "\\QV\\DTA\\TAB03.INI"};

}  // namespace

RegisterState::RegisterState()
    : dialog({kDefinition, kVersion, 'S', kLeaveCode, kAction, kMessage, kMessageWidth}, data,
             kSize),
      ini(qv::common::DataRootDescriptor()),
      items(rec::ItemFileDescriptor()),
      tank_readings(rec::TankReadingDescriptor()),
      tables{qv::rf::RecordFile(qv::common::CodeTableDescriptor("TAB1")),
             qv::rf::RecordFile(qv::common::CodeTableDescriptor("TAB2")),
             qv::rf::RecordFile(qv::common::CodeTableDescriptor("TAB3"))},
      ledger(rec::ItemLedgerDescriptor()),
      export_file(rec::ExportFileDescriptor("MOV.CSV")),
      maintenance(kItemMaintenance, items, dialog, return_code) {
  // The block is filled here and again by StartDialog, which receives the same function.
  SetStartingValues(data);
  qv::common::InitialDataRoot(data_root);
  for (char* path : {item_path, tank_path}) std::memset(path, ' ', kPathWidth);
  for (char* path : table_paths) std::memset(path, ' ', kPathWidth);
  export_file.set_path(kExportPath);
  // All eight files of the state are registered, in this sequence: the three named here, the three
  // tables, the ledger and the export file.
  files.Declare({&ini, &items, &tank_readings});
  for (qv::rf::RecordFile& t : tables) files.Add(t);
  files.Add(ledger);
  files.Add(export_file);
}

// The order matters: the data root comes first because the paths are built from it, and the item
// file needs its path before it can be created. The ledger gets no path here, as the export and
// the recalculation each build it from the item code on the form.
void ItemRegister::Run() {
  // Data root and the shared paths, then the item file, created empty when
  // missing.
  qv::common::ReadDataRoot(s_.ini, s_.data_root);
  qv::common::BuildDataPaths(s_.data_root, s_.item_path, rec::kItemFileSuffix);
  qv::common::BuildDataPaths(s_.data_root, s_.tank_path, rec::kTankFileSuffix);
  for (int t = 0; t < kTableCount; ++t) {
    qv::common::BuildDataPaths(s_.data_root, s_.table_paths[t], kTableSuffixes[t]);
    // The path is passed at its full width, trailing blanks included.
    s_.tables[t].set_path(std::string_view(s_.table_paths[t], kPathWidth));
  }
  s_.items.set_path(std::string_view(s_.item_path, kPathWidth));
  s_.tank_readings.set_path(std::string_view(s_.tank_path, kPathWidth));
  qv::common::CreateMissingFiles({&s_.items});

  // The first form call's answer is not dispatched: the register always
  // opens on its general screen.
  const bool started = d_.StartDialog(SetStartingValues);
  // Copied before the test, so that a failed start also hands its return code to the caller.
  s_.return_code = d_.return_code();
  if (!started) return;
  d_.set_action('D');
  Dispatch();
}

// Each operation leaves the next action code in the block, and the loop picks its handler from
// that. ShowItem with a blank item code, for example, sets "D" and returns, so General runs next.
void ItemRegister::Dispatch() {
  qv::dialog::DispatchLoop(d_,
                           {{'1', [this] { SearchItem(); }},
                            {'3', [this] { ShowItem(); }},
                            {'A', [this] { InsertItem(); }},
                            {'B', [this] { ChangeItem(); }},
                            {'C', [this] { DeleteItem(); }},
                            {'D', [this] { General(); }},
                            {'M', [this] { ExportLedger(); }},
                            {'N', [this] { RecomputeLedger(); }}},
                           // An unknown code shows the screen again as it stands.
                           [this] { Call("SHOW-GERAL"); });
}

}  // namespace qvman02

namespace {

// The ItemRegister is a temporary that ends with this call; the files, the dialog and the data
// block it works on belong to the state.
void ItemRegisterMain(qvman02::RegisterState& s, qv::frame::Params& p) {
  qvman02::ItemRegister(s, p).Run();
}

// Item 1: the signed-on user (10 characters), never changed.
constexpr qv::frame::ItemDecl kItems[] = {{10}};

}  // namespace

QV_MODULE(QVMAN02, qvman02::RegisterState, ItemRegisterMain, kItems)
