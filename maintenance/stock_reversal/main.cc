// QVMAN07's entry, start-up and dispatch.
#include <cstring>

#include "common/data_paths.h"
#include "common/dialog/dispatch.h"
#include "common/missing_files.h"
#include "common/records/item_ledger_record.h"
#include "common/records/item_record.h"
#include "common/stock/stock_screen.h"
#include "maintenance/stock_reversal/stock_reversal.h"

namespace qvman07 {

namespace rec = qv::records;

// The blanks must go in first: InitNewItem lays the item image over them and the digit fields
// follow, so whatever is not set here stays blank.
void SetStartingValues(char* d) {
  std::memset(d, ' ', kSize);
  rec::InitNewItem(d + kItem);
  std::memset(d + kPickCount, '0', 3);
  // The garage thus starts as "0", which CheckReversal refuses before it looks at the quantity.
  std::memset(d + kQuantity, '0', 11);  // quantity, garage
}

ReversalState::ReversalState()
    : dialog({kDefinition, kVersion, 'S', kLeaveCode, kAction, kMessage, kMessageWidth}, data,
             kSize),
      ini(qv::common::DataRootDescriptor()),
      items(rec::ItemFileDescriptor()),
      ledger(rec::ItemLedgerDescriptor()) {
  SetStartingValues(data);
  qv::common::InitialDataRoot(data_root);
  ini.set_path(qv::common::kDataRootPath);
  files.Declare({&ini, &items, &ledger});
}

// The data root is read first because the item path is built from it. The ledger gets no path
// here; StoreItemMovement is handed the root together with the item and the movement. When the
// dialog does not start, its return code is already stored and CreateMissingFiles is not reached.
void StockReversal::Run() {
  qv::common::ReadDataRoot(s_.ini, s_.data_root);
  qv::common::BuildDataPaths(s_.data_root, s_.item_path, rec::kItemFileSuffix);
  s_.items.set_path(std::string_view(s_.item_path, 100));
  const bool started = d_.StartDialog(SetStartingValues);
  s_.return_code = d_.return_code();
  if (!started) return;
  d_.set_action('D');
  qv::common::CreateMissingFiles({&s_.items});
  // The shared search and load routines get a pointer to the same return code that
  // ReverseManualEntry sets.
  int* rc = &s_.return_code;
  qv::dialog::DispatchLoop(
      d_,
      {{'1', [&] { qv::stock::SearchStockItem(s_.items, d_, rc); }},
       {'3', [&] { qv::stock::LoadStockItem(s_.items, d_, rc); }},
       {'A', [&] { ReverseManualEntry(); }},
       {'D', [&] { ResetReversalScreen(); }}},
      // An unknown code shows the general screen again.
      [&] { ResetReversalScreen(); });
}

void StockReversal::ResetReversalScreen() {
  qv::stock::ShowGeneral(d_, qv::stock::kModeGeneral, &s_.return_code);
}

}  // namespace qvman07

namespace {

void StockReversalMain(qvman07::ReversalState& s, qv::frame::Params& p) {
  qvman07::StockReversal(s, p).Run();
}

// Item 1: the signed-on user (10 characters), never changed.
constexpr qv::frame::ItemDecl kItems[] = {{10}};

}  // namespace

QV_MODULE(QVMAN07, qvman07::ReversalState, StockReversalMain, kItems)
