// QVMAN06's entry, start-up and dispatch, and the hand-over of the run's
// entry value to QVMAN18 when the user leaves.
#include <cstring>

#include "common/data_paths.h"
#include "common/dialog/dispatch.h"
#include "common/missing_files.h"
#include "common/records/item_ledger_record.h"
#include "common/records/item_record.h"
#include "common/stock/stock_screen.h"
#include "maintenance/stock_entry/stock_entry.h"
#include "platform/sys/dates.h"

namespace qvman06 {

namespace rec = qv::records;

constexpr char kPayablesPath[] = "C:\\QV\\PRG\\QVMAN18.DLL";

void SetStartingValues(char* d) {
  std::memset(d, ' ', kSize);
  rec::InitNewItem(d + kItem);
  std::memset(d + kPickCount, '0', 3);
  std::memset(d + kUnitCost, '0', 28);  // cost, quantity, date, garage
  std::memset(d + kInvoice, '0', 8);
}

EntryState::EntryState()
    : dialog({kDefinition, kVersion, 'S', kLeaveCode, kAction, kMessage, kMessageWidth}, data,
             kSize),
      ini(qv::common::DataRootDescriptor()),
      items(rec::ItemFileDescriptor()),
      ledger(rec::ItemLedgerDescriptor()) {
  SetStartingValues(data);
  qv::common::InitialDataRoot(data_root);
  ini.set_path(qv::common::kDataRootPath);
  files.Declare({&ini, &items, &ledger});
  std::memset(entry_value_total, '0', sizeof entry_value_total);
}

void StockEntry::Run() {
  qv::common::ReadDataRoot(s_.ini, s_.data_root);
  qv::common::BuildDataPaths(s_.data_root, s_.item_path, rec::kItemFileSuffix);
  s_.items.set_path(std::string_view(s_.item_path, 100));
  const bool started = d_.StartDialog(SetStartingValues);
  s_.return_code = d_.return_code();
  if (!started) return;
  d_.set_action('D');
  const std::string today = qv::sys::Today();  // YYYYMMDD
  qv::common::CreateMissingFiles({&s_.items});
  std::memset(s_.entry_value_total, '0', sizeof s_.entry_value_total);
  std::memcpy(db() + kDate, (today.substr(6, 2) + today.substr(4, 2) + today.substr(0, 4)).data(),
              8);

  s_.return_code = d_.CallDialog("INICIO");
  if (Failed()) return;
  if (!d_.leaving()) {
    int* rc = &s_.return_code;
    qv::dialog::DispatchLoop(
        d_,
        {{'1', [&] { qv::stock::SearchStockItem(s_.items, d_, rc); }},
         {'3', [&] { qv::stock::LoadStockItem(s_.items, d_, rc); }},
         {'A', [&] { PostStockEntry(); }},
         {'D', [&] { ResetEntryScreen(); }}},
        // An unknown code shows the empty screen again.
        [&] { ResetEntryScreen(); });
  }
  // Leaving, also after a failed form call: the entries made are handed
  // over; the closing procedure only while the form works.
  PayableHandover();
  if (!Failed()) s_.return_code = d_.CallDialog("TERMINAR");
}

void StockEntry::ResetEntryScreen() { qv::stock::ShowGeneral(d_, qv::stock::kModeGeneral, &s_.return_code); }

// The hand-over's four items as the screen and the total stand: the date,
// the total, the invoice number and a party of zeros.
qv::common::OutsideCall HandoverCall(char* data, char* total, char* party) {
  std::memset(party, '0', 6);
  return {kPayablesPath, {{data + kDate, 8}, {total, 11}, {data + kInvoice, 8}, {party, 6}}};
}

// The hand-over is owed from the first entry's run on, inside each entry's
// run with the total that entry leaves and the date and invoice number then
// on the screen, so that an entry killed before the user leaves still hands
// its total over at the next start; leaving makes it with the date and number
// the screen then shows.
void StockEntry::OweHandover(const qv::sys::Wide& total) {
  char amount[11];
  qv::sys::StoreLast(amount, sizeof amount, total);
  char party[6];
  s_.handover.Owe(HandoverCall(db(), amount, party));
}

void StockEntry::PayableHandover() {
  if (qv::sys::IsAllZeros(s_.entry_value_total, 11)) return;
  char party[6];
  s_.return_code = s_.handover.Make(HandoverCall(db(), s_.entry_value_total, party));
}

}  // namespace qvman06

namespace {

void StockEntryMain(qvman06::EntryState& s, qv::frame::Params& p) {
  qvman06::StockEntry(s, p).Run();
}

// Item 1: the signed-on user (10 characters); item 2: the value factor (10
// digits, 4 decimals). Neither is ever changed.
constexpr qv::frame::ItemDecl kItems[] = {{10}, {10}};

}  // namespace

QV_MODULE(QVMAN06, qvman06::EntryState, StockEntryMain, kItems)
