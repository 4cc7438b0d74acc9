// QVMAN02, the parts and supplies register: its working storage and its
// routines.
//
// The working storage (RegisterState) is created at the first entry after the
// library is loaded and destroyed by the close-all at the unload, so every
// call starts from the initial values. The routines work on it through
// ItemRegister, one source file per routine group, each keeping the steps in
// the order the behaviour runs:
//   main.cc              entry, start-up (data root, paths, missing file,
//                        first form call) and the main dispatch
//   initial_block.cc     the data block's starting values
//   general.cc           the general screen
//   search.cc            the search for the pick list
//   item_screen.cc       the read for the screen and its steps
//   code_lists.cc        the six applicability lists of the item screen
//   store.cc             insert, change and delete with their audit lines
//   ledger_export.cc     MOV.CSV, one garage's ledger days, and the viewer
//   ledger_recompute.cc  the recomputation of the ledger's balances
//   item_rules.cc        the rules: EAN check digit, a ledger day's balances,
//                        the export's day line
//
// A failed form call ends the routine where it stands: nothing further is
// written, files opened by the routine are closed, and the leave code the
// form loop put into the action code ends the program.
#pragma once

#include <string>
#include <string_view>

#include "common/data_paths.h"
#include "common/dialog/dialog.h"
#include "common/frame.h"
#include "common/maintenance/maintenance.h"
#include "common/maintenance/register_screen.h"
#include "platform/recfile/recfile.h"
#include "platform/sys/digits.h"
#include "registers/items/item_rules.h"
#include "registers/items/layout.h"

namespace qvman02 {

inline constexpr int kTableCount = 3;  // TAB01 to TAB03, by applicability kind
inline constexpr int kPathWidth = qv::common::kDataPathWidth;

struct RegisterState : qv::frame::ProgramState {
  RegisterState();

  char data[kSize];
  qv::dialog::Dialog dialog;

  char data_root[qv::common::kDataRootWidth];
  char item_path[kPathWidth];                 // \QV\DTA\QVMAN02.DTA
  char tank_path[kPathWidth];                 // \QV\DTA\QVMAN24.DTA
  char table_paths[kTableCount][kPathWidth];  // \QV\DTA\TAB01.INI to TAB03.INI

  // Declaration order, which is also the order of the close-all.
  qv::rf::RecordFile ini;
  qv::rf::RecordFile items;
  qv::rf::RecordFile tank_readings;
  qv::rf::RecordFile tables[kTableCount];
  qv::rf::RecordFile ledger;
  qv::rf::RecordFile export_file;

  // Insert, change and delete of the item on the screen. It is told when the
  // item screen shows an item, read from the file (state "4") or prepared for
  // a code not on file ("3"); a failed read, the general screen and every run
  // make it forget.
  qv::common::Maintenance maintenance;
};

// The item register's record for the maintenance routine (store.cc).
extern const qv::common::MaintainedRecord kItemMaintenance;

class ItemRegister : qv::common::RegisterScreen {
 public:
  ItemRegister(RegisterState& s, qv::frame::Params& p)
      : RegisterScreen(s.dialog, s.return_code, kScreenState), s_(s), p_(p) {}

  // ItemRegisterMain.
  void Run();

 private:
  // Item of the caller.
  char* user() const { return p_.item(1); }

  char* db() { return s_.data; }
  char* item() { return s_.data + kItem; }

  // main.cc
  void Dispatch();
  // general.cc: the screen in `state`, no item shown.
  void General(char state = kStateGeneral);
  // search.cc
  void SearchItem();
  // item_screen.cc
  void ShowItem();
  void RunSteps(char kind_read);
  // code_lists.cc
  bool LoadApplicabilityList(int table);
  void LookUpApplicabilityCodes(int table);
  // store.cc
  void InsertItem();
  void ChangeItem();
  void DeleteItem();
  // ledger_export.cc, in the order of its phases
  struct LedgerExport;
  void ExportLedger();
  bool OpenLedgerDays(LedgerExport& run);
  void WriteLedgerCsv(LedgerExport& run);
  LedgerTank ReadTank(const LedgerExport& run, std::string_view date);
  void WriteCsvLine(const std::string& bytes);
  // ledger_recompute.cc
  void RecomputeLedger();

  RegisterState& s_;
  qv::frame::Params& p_;
};

}  // namespace qvman02
