// QVMAN02, the parts and supplies register: its working storage and the
// operations its dispatch runs, one per action code. Each operation works on
// the screen data block and the program's files, and ends with a screen call
// that brings back the user's next choice (or sets the next code itself).
//
// A failed screen call ends the operation where it stands: nothing further is
// written, files opened by the operation are closed, and the leave code the
// form loop put into the action code ends the program.
#pragma once

#include <string_view>

#include "common/dialog/dialog.h"
#include "common/frame.h"
#include "common/maintenance/maintenance.h"
#include "platform/recfile/recfile.h"
#include "registers/items/item_screen_block.h"

namespace qv::items {

struct ItemRegisterState : frame::ProgramState {
  ItemRegisterState();

  char user[10];             // the signed-on user, as the caller passed it
  char data_root[50];
  char item_path[100];       // \QV\DTA\QVMAN02.DTA
  char tank_path[100];       // \QV\DTA\QVMAN24.DTA
  char table_path[3][100];   // \QV\DTA\TAB01.INI to TAB03.INI
  char block[kBlockSize];

  rf::RecordFile ini;
  rf::RecordFile produto;
  rf::RecordFile tanque;
  rf::RecordFile tab[3];
  rf::RecordFile razao;
  rf::RecordFile mov_csv;
  dialog::Dialog dialog;
  // Insert, change and delete of the item on the screen: told when the
  // screen shows an item, forgetting it at the general screen.
  common::Maintenance maintenance;
};

// The item register's record for the maintenance routine.
extern const common::MaintenanceSpec kItemMaintenance;

// The block's starting values: character fields blank, digit fields zero,
// the item image a new record, the code lists "000" with blank texts.
void InitialBlock(char* block);

// Runs a screen procedure and keeps its return code; false when the call
// failed (the action code is then the leave code).
bool Screen(ItemRegisterState& s, std::string_view procedure);
// A message through "MENSAGEM"; false when the call failed.
bool Message(ItemRegisterState& s, std::string_view utf8);
// screenState := state, then "SHOW-GERAL".
void ShowGeneral(ItemRegisterState& s, char state);

// The operations (action codes in brackets).
void SearchItemStep(ItemRegisterState& s);  // "1"
void ShowItem(ItemRegisterState& s);        // "3"
void InsertItem(ItemRegisterState& s);      // "A"
void ChangeItem(ItemRegisterState& s);      // "B"
void DeleteItem(ItemRegisterState& s);      // "C"
void ExportLedger(ItemRegisterState& s);    // "M", EXPORTA-RAZAO
void RecomputeLedger(ItemRegisterState& s); // "N", RECALCULA-SALDOS

// The code lists of the item display.
void ClearItemCodeLists(char* block);
// Loads the table that the image's applicability kind names ("1" to "3") into
// the six lists; false when its message call failed.
bool LoadApplicabilityList(ItemRegisterState& s, int table);
void LookUpApplicabilityCodes(ItemRegisterState& s, int table);

}  // namespace qv::items
