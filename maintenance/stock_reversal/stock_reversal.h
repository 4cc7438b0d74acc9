// QVMAN07, the manual entry reversal: its working storage and its routines.
//
// Files in the order of the close-all:
//   C:\QV\PRG\QVMAN.INI  the data root, read once at start
//   PRODUTO    items (QVMAN02.DTA): the search and the display for input,
//              the reversal for update with the item's lock from its read to
//              the release after the stock log
//   RAZAO      the item's ledger (\QV\RAZ\<code>.DTA): inside PostItemLedger
//
// Sources: main.cc (entry, start-up, dispatch), reversal.cc (the reversal
// "A"), rules.cc (checks, changes and line over records and values).
#pragma once

#include "common/dialog/dialog.h"
#include "common/frame.h"
#include "maintenance/stock_reversal/layout.h"
#include "platform/recfile/recfile.h"

namespace qvman07 {

struct ReversalState : qv::frame::ProgramState {
  ReversalState();

  char data[kSize];
  qv::dialog::Dialog dialog;

  char data_root[50];
  char item_path[100];

  qv::rf::RecordFile ini;
  qv::rf::RecordFile items;
  qv::rf::RecordFile ledger;
};

class StockReversal {
 public:
  StockReversal(ReversalState& s, qv::frame::Params& p) : s_(s), p_(p), d_(s.dialog) {}

  void Run();

 private:
  char* user() const { return p_.item(1); }
  char* db() { return s_.data; }
  void ResetReversalScreen();
  // reversal.cc
  void ReverseManualEntry();

  ReversalState& s_;
  qv::frame::Params& p_;
  qv::dialog::Dialog& d_;
};

void SetStartingValues(char* data);

}  // namespace qvman07
