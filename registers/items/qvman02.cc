// QVMAN02: the module program of the parts and supplies register. The main
// menu calls it with the signed-on user; it reads the data root, builds its
// paths, creates a missing item file, opens its screen and dispatches the
// user's actions until "Z".
#include <cstring>

#include "common/code_tables/code_tables.h"
#include "common/data_paths.h"
#include "common/dialog/dispatch.h"
#include "common/missing_files.h"
#include "common/records/item_ledger_record.h"
#include "common/records/item_record.h"
#include "common/records/tank_reading_record.h"
#include "platform/sys/fields.h"
#include "registers/items/item_register.h"

namespace qv::items {

namespace {

constexpr char kMovCsvPath[] = "C:\\QV\\TMP\\MOV.CSV";

// The record length of 500 leaves room for the 176-character ledger lines. With no status item, a
// failure on this file is not handed back for the operation to handle.
rf::FileDescriptor MovCsvDescriptor() {
  rf::FileDescriptor d;
  d.select_name = "MOV.CSV";
  d.organization = rf::Organization::kLineSequential;
  d.record_length = 500;
  d.has_status_item = false;
  return d;
}

// The two offsets tell the dialog where the action code and the message text lie in the block, so
// they must move together with the screen definition's layout.
dialog::DialogSpec Spec() {
  return {kScreenName, kBlockVersion, 'S', 'Z', blk::kAction, blk::kMessage, blk::kMessageWidth};
}

}  // namespace

// Members are built in the order the struct declares them, not the order written here. maintenance
// is declared last because it is given produto and dialog, which must exist by then.
ItemRegisterState::ItemRegisterState()
    : ini(common::DataRootDescriptor()),
      produto(records::ItemFileDescriptor()),
      tanque(records::TankReadingDescriptor()),
      tab{rf::RecordFile(common::CodeTableDescriptor("TAB1")),
          rf::RecordFile(common::CodeTableDescriptor("TAB2")),
          rf::RecordFile(common::CodeTableDescriptor("TAB3"))},
      razao(records::ItemLedgerDescriptor()),
      mov_csv(MovCsvDescriptor()),
      dialog(Spec(), block, kBlockSize),
      maintenance(kItemMaintenance, produto, dialog, return_code) {
  std::memset(user, ' ', sizeof user);
  common::InitialDataRoot(data_root);
  std::memset(item_path, ' ', sizeof item_path);
  std::memset(tank_path, ' ', sizeof tank_path);
  std::memset(table_path, ' ', sizeof table_path);
  InitialBlock(block);
  mov_csv.set_path(kMovCsvPath);
  // The close-all's order.
  files.Declare({&ini, &produto, &tanque, &tab[0], &tab[1], &tab[2], &razao, &mov_csv});
}

void InitialBlock(char* b) {
  // Blanking the whole block has to come first, since the steps below overwrite parts of it.
  // Whatever they do not set, such as the message and the search text, stays blank.
  std::memset(b, ' ', kBlockSize);
  records::InitNewItem(b + blk::kItemImage);
  std::memset(b + blk::kLastEntryDateShown, '0', 8);
  std::memset(b + blk::kPickListCount, '0', 3);
  ClearItemCodeLists(b);
  // Six positions of three digits each.
  std::memset(b + blk::kListPositions, '0', 18);
  std::memset(b + blk::kListEntryCount, '0', 3);
  std::memset(b + blk::kExportFromDate, '0', 8);
  std::memset(b + blk::kExportToDate, '0', 8);
  // "0" names no garage: the export accepts only "1" to "6", so the user has to choose one.
  b[blk::kExportGarage] = '0';
}

// The return code is stored before the error is tested, so a failed call leaves its code in the
// state too.
bool Screen(ItemRegisterState& s, std::string_view procedure) {
  s.return_code = s.dialog.CallDialog(procedure);
  return s.dialog.error_code() == 0;
}

// A caller that gets false must return without another screen call, as SearchItemStep does.
bool Message(ItemRegisterState& s, std::string_view utf8) {
  s.return_code = s.dialog.ShowMessage(utf8);
  return s.dialog.error_code() == 0;
}

// The maintenance routine forgets its item before the general screen appears, so a later change or
// delete cannot act on an item no longer shown.
void ShowGeneral(ItemRegisterState& s, char state) {
  s.maintenance.Forget();
  s.block[blk::kScreenState] = state;
  // The result can be dropped because nothing follows: after a failure the action code already
  // holds the leave code.
  Screen(s, "SHOW-GERAL");
}

namespace {

void ItemRegisterMain(ItemRegisterState& s, frame::Params& p) {
  // Copies ten bytes, the width kItems declares for the parameter; the two must change together.
  std::memcpy(s.user, p.item(1), sizeof s.user);

  common::ReadDataRoot(s.ini, s.data_root);
  common::BuildDataPaths(s.data_root, s.item_path, records::kItemFileSuffix);
  common::BuildDataPaths(s.data_root, s.tank_path, records::kTankFileSuffix);
  const char* tables[] = {"\\QV\\DTA\\TAB01.INI", "\\QV\\DTA\\TAB02.INI", "\\QV\\DTA\\TAB03.INI"};
  // Table t keeps its path in its own 100-byte row, so the three do not overwrite each other.
  for (int t = 0; t < 3; ++t) {
    common::BuildDataPaths(s.data_root, s.table_path[t], tables[t]);
    s.tab[t].set_path(std::string_view(s.table_path[t], 100));
  }
  s.produto.set_path(std::string_view(s.item_path, 100));
  s.tanque.set_path(std::string_view(s.tank_path, 100));

  // Only the item file is created when missing; the tank file and the tables are not in this list.
  common::CreateMissingFiles({&s.produto});

  if (!s.dialog.StartDialog(InitialBlock)) {
    s.return_code = s.dialog.return_code();
    return;
  }
  // Replaces whatever the first form call answered, so the loop begins with ShowGeneral in state
  // "1".
  s.dialog.set_action('D');
  // A code the dispatch does not know shows the screen again as it stands.
  qv::dialog::DispatchLoop(s.dialog,
                           {{'1', [&s] { SearchItemStep(s); }},
                            {'3', [&s] { ShowItem(s); }},
                            {'A', [&s] { InsertItem(s); }},
                            {'B', [&s] { ChangeItem(s); }},
                            {'C', [&s] { DeleteItem(s); }},
                            {'D', [&s] { ShowGeneral(s, kStateStart); }},
                            {'M', [&s] { ExportLedger(s); }},
                            {'N', [&s] { RecomputeLedger(s); }}},
                           [&s] { Screen(s, "SHOW-GERAL"); });
}

constexpr frame::ItemDecl kItems[] = {{10}};

}  // namespace
}  // namespace qv::items

QV_MODULE(QVMAN02, qv::items::ItemRegisterState, qv::items::ItemRegisterMain, qv::items::kItems)
